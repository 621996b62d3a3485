#pragma once

#include "GuiThread.h"
#include "KeyPreview.h"

#include "core/AppContext.h"
#include "core/UnitTable.h"
#include "link/LinkThread.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class QAbstractButton;
class QScrollArea;
class QStatusBar;
class QWidget;

namespace velmotra {

class Notifier;
class StatusPanels;

// The trace log a unit kind's polling writes, in the program folder's LOG.
QString UnitLogPath(const std::filesystem::path& programDir, UnitKind kind);
// The decimal separator of the numbers a unit window shows and records: the user's locale's.
std::string DecimalSeparator();

// A unit window's hold on its polling thread: it owns the thread, starts one run at a time, stops it, lets
// it end when the window closes, saves the unit's log, and shows the run's state on the start and stop
// buttons and the status panels. The window builds the buttons and the bar in its own layout and hands
// them over.
class PollingControl {
public:
    using MakeThread = std::function<std::unique_ptr<LinkThread>()>;

    PollingControl(QWidget* window, Notifier& notifier, QString logPath);
    ~PollingControl();
    PollingControl(const PollingControl&) = delete;
    PollingControl& operator=(const PollingControl&) = delete;

    // The tool row's buttons; the save button is what Alt+S clicks.
    void SetButtons(QAbstractButton* start, QAbstractButton* stop, QAbstractButton* save);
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
    const QString& LogPath() const { return logPath_; }
    // Asks where to and copies the unit's log there, unless a run is going.
    void SaveLog();

    // The keys every unit window shares, around the window's own: F1 clicks the start button while it is
    // on, Esc stops the run, Alt+S clicks the save button, Alt with an arrow scrolls the area `scrolled`
    // gives (none: nothing) a step. A window's own binding of one of these chords stands instead.
    void BindKeys(KeyPreview::Bindings own, KeyPreview::PassThrough passThrough,
                  std::function<QScrollArea*()> scrolled);

    // The start and end steps and the panels, in the window's thread.
    void ShowStarted(const std::string& portStatus);
    void ShowEnded(const std::string& portStatus, const std::string& exchangeStatus);
    void ShowStatus(int panel, const std::string& text);

private:
    QWidget* window_;
    Notifier& notifier_;
    const QString logPath_;
    std::unique_ptr<LinkThread> thread_;
    bool running_ = false;
    QAbstractButton* start_ = nullptr;
    QAbstractButton* stop_ = nullptr;
    QAbstractButton* save_ = nullptr;
    std::unique_ptr<StatusPanels> panels_;
};

// The base of the unit windows: the run view's steps carried out by the window's PollingControl, in the
// window's thread, and the keys every unit window shares. A window adds what it does besides at the start
// and end of a run, its own keys, and the area its Alt+arrows scroll.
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
    UnitWindow(QWidget* window, AppContext& app, UnitKind kind)
        : window_(window), run_(window, app.Notifier, UnitLogPath(app.ProgramDir, kind)) {}

    // Before the run's start step and its end step show; after the end step.
    virtual void RunStarting() {}
    virtual void RunEnding() {}
    virtual void RunEnded() {}
    // What Alt with an arrow scrolls: the page in view; none where the window has nothing to scroll.
    virtual QScrollArea* ScrolledArea() const { return nullptr; }

    // The window's keyboard: its own keys besides the shared ones. Once, when the window is built.
    void BindKeys(KeyPreview::Bindings own, KeyPreview::PassThrough passThrough = {}) {
        run_.BindKeys(std::move(own), std::move(passThrough), [this] { return ScrolledArea(); });
    }

    QWidget* window_;
    PollingControl run_;
};

} // namespace velmotra
