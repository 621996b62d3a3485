#pragma once

#include <QPointer>
#include <QString>

#include <initializer_list>
#include <vector>

class QLabel;
class QObject;
class QStatusBar;

namespace velmotra {

// A status bar of panels, as every window of the program has. Each panel is at least its given width and as
// wide as the longest text it has shown or was told to expect, measured in the panel's font; only when the
// bar is too narrow for all of them do the widest give way, and a text that no longer fits is shortened in
// the middle, so that both its start (the state) and its end (a port name, a reason) stay readable. The
// panel's tool-tip always holds the whole text.
class StatusPanels {
public:
    StatusPanels(QStatusBar* bar, std::initializer_list<int> widths);
    ~StatusPanels();
    StatusPanels(const StatusPanels&) = delete;
    StatusPanels& operator=(const StatusPanels&) = delete;

    void Set(int panel, const QString& text);
    // Makes room for a text the panel will show, so that the bar does not shift when it comes.
    void Reserve(int panel, const QString& text);
    // The whole text, however the panel shows it.
    QString Text(int panel) const;
    QLabel* Panel(int panel) const;
    // The width a panel needs to show text whole.
    int WidthFor(int panel, const QString& text) const;

private:
    struct Entry {
        QLabel* Label;
        QString Text;
        int Least;
        int Wanted;
    };
    bool Valid(int panel) const { return panel >= 0 && panel < static_cast<int>(panels_.size()); }
    void Fit();
    void Show(Entry& entry) const;

    QStatusBar* bar_;
    std::vector<Entry> panels_;
    QPointer<QObject> watcher_;
};

// The longest texts of a unit's run in the panels every unit window shares: the port's state in panel 0 and,
// when withInterval, the polling cycle's length in panel 3.
void ReserveRunTexts(StatusPanels& panels, bool withInterval);

} // namespace velmotra
