#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QLabel;
class QStatusBar;

namespace velmotra {

// A status bar of fixed-width panels, as every window of the program has. A text wider than its panel is
// shortened in the middle, so that both its start (the state) and its end (a port name, a reason) stay
// readable; the panel's tool-tip holds the whole text.
class StatusPanels {
public:
    StatusPanels(QStatusBar* bar, std::initializer_list<int> widths);
    void Set(int panel, const QString& text);
    // The whole text, however the panel shows it.
    QString Text(int panel) const;
    QLabel* Panel(int panel) const;

private:
    struct Entry {
        QLabel* Label;
        QString Text;
    };
    std::vector<Entry> panels_;
};

} // namespace velmotra
