#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QLabel;
class QStatusBar;

namespace velmotra {

// A status bar of fixed-width panels, as every window of the program has.
class StatusPanels {
public:
    StatusPanels(QStatusBar* bar, std::initializer_list<int> widths);
    void Set(int panel, const QString& text);
    QString Text(int panel) const;

private:
    std::vector<QLabel*> panels_;
};

} // namespace velmotra
