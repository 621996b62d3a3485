#pragma once

#include "GuiThread.h"

#include "link/LinkThread.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class QAbstractButton;
class QStatusBar;
class QWidget;

namespace velmotra {

class Notifier;
class StatusPanels;

// What every unit window does around its polling thread: it owns the thread, starts one run at a time,
// stops it, lets it end when the window closes, saves the unit's log, and shows the run's state on its
// start and stop buttons and its status panels. The window builds the buttons and the bar in its own
// layout and hands them over.
class UnitRun {
public:
    using MakeThread = std::function<std::unique_ptr<LinkThread>()>;

    UnitRun(QWidget* window, Notifier& notifier);
    ~UnitRun();
    UnitRun(const UnitRun&) = delete;
    UnitRun& operator=(const UnitRun&) = delete;

    void SetButtons(QAbstractButton* start, QAbstractButton* stop);
    // The window's status panels: their least widths, and room reserved for the run's texts.
    StatusPanels& MakePanels(QStatusBar* bar, std::initializer_list<int> widths, bool withInterval);
    StatusPanels& Panels() const { return *panels_; }

    // From the start until the run's end step.
    bool Running() const { return running_; }
    // A new run, after the one before and those of closed windows have ended; a maker that gives no
    // thread starts nothing.
    void Start(const MakeThread& make);
    void Stop();
    // Asks the run to end without waiting for it: the window closes, the end step runs on it hidden.
    void LetEnd();
    // Waits for the run to end; the window's destructor calls it before its parts go.
    void EndAndWait();
    void SaveLog(const QString& logPath);

    // The start and end steps and the panels, in the window's thread.
    void ShowStarted(const std::string& portStatus);
    void ShowEnded(const std::string& portStatus, const std::string& exchangeStatus);
    void ShowStatus(int panel, const std::string& text);

private:
    QWidget* window_;
    Notifier& notifier_;
    std::unique_ptr<LinkThread> thread_;
    bool running_ = false;
    QAbstractButton* start_ = nullptr;
    QAbstractButton* stop_ = nullptr;
    std::unique_ptr<StatusPanels> panels_;
};

// The base of the unit windows: the run view's steps carried out by the window's UnitRun, in the window's
// thread. A window adds what it does besides at the start and end of a run.
template <class View> class UnitWindow : public View {
public:
    void Started(const std::string& portStatus) override {
        RunInGui(window_, [this, &portStatus] {
            RunStarting();
            run_.ShowStarted(portStatus);
        });
    }
    void Ended(const std::string& portStatus, const std::string& exchangeStatus) override {
        RunInGui(window_, [this, &portStatus, &exchangeStatus] {
            RunEnding();
            run_.ShowEnded(portStatus, exchangeStatus);
            RunEnded();
        });
    }
    void SetStatus(int panel, const std::string& text) override {
        RunInGui(window_, [this, panel, &text] { run_.ShowStatus(panel, text); });
    }

protected:
    UnitWindow(QWidget* window, Notifier& notifier) : window_(window), run_(window, notifier) {}

    // Before the run's start step and its end step show; after the end step.
    virtual void RunStarting() {}
    virtual void RunEnding() {}
    virtual void RunEnded() {}

    QWidget* window_;
    UnitRun run_;
};

} // namespace velmotra
