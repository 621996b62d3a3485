/*
 * Holds a unit window's polling run. SetButtons and MakePanels must come first, because Start and
 * the Show steps use the buttons and panels without checks. Start waits for the threads of closed
 * windows, joins the previous run and makes a new thread. The thread's start and end steps reach
 * ShowStarted and ShowEnded through UnitWindow, and these flip the buttons and clear running_.
 * Stop and LetEnd only ask the thread to end, while EndAndWait and the destructor wait for it.
 */
#include "UnitWindow.h"

#include "LogSaver.h"
#include "StatusPanels.h"
#include "ThreadWait.h"

#include <QAbstractButton>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>

namespace velmotra {

QString UnitLogPath(const std::filesystem::path& programDir, UnitKind kind) {
    return QString::fromStdString((programDir / "LOG" / KindEntry(kind).LogName).string());
}

std::string DecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

PollingControl::PollingControl(QWidget* window, Notifier& notifier, QString logPath)
    : window_(window), notifier_(notifier), logPath_(std::move(logPath)) {}

PollingControl::~PollingControl() {
    // Waits while serving events, so thread_ is destroyed only after its thread has ended; with no
    // thread, StopAndWait returns at once.
    EndAndWait();
}

void PollingControl::SetButtons(QAbstractButton* start, QAbstractButton* stop, QAbstractButton* save) {
    start_ = start;
    stop_ = stop;
    save_ = save;
    // No run can be going when the buttons arrive, so stop starts disabled and stays that way
    // until ShowStarted.
    stop_->setEnabled(false);
}

StatusPanels& PollingControl::MakePanels(QStatusBar* bar, std::initializer_list<int> widths,
                                         bool withInterval) {
    panels_ = std::make_unique<StatusPanels>(bar, widths);
    ReserveRunTexts(*panels_, withInterval);
    return *panels_;
}

void PollingControl::Start(const MakeThread& make) {
    // One client thread of the link at a time.
    WaitForEndingThreads();
    // running_ holds from Start until ShowEnded, so a Start during a run returns here, after it
    // has still waited for ending threads.
    if (running_) return;
    // The run before has run its end step: nothing of it is left but the join.
    StopAndWait(thread_.get());
    thread_.reset();
    thread_ = make();
    // A maker that gives nothing leaves running_ false and the start button enabled, so the user
    // can try again.
    if (!thread_) return;
    running_ = true;
    // Disabled here, not only in ShowStarted, so F1 or a second click cannot start another run
    // before the start step comes.
    start_->setEnabled(false);
    thread_->Start();
}

void PollingControl::Stop() {
    // Only asks the thread to end: running_ and the buttons change when the end step reaches
    // ShowEnded.
    if (thread_) thread_->Terminate();
}

void PollingControl::LetEnd() {
    // thread_ keeps owning the thread, and a later EndAndWait or the destructor joins it.
    velmotra::LetEnd(thread_.get());
}

void PollingControl::EndAndWait() {
    // The thread may be waiting for the window's thread in a synchronous call: a plain join would hang.
    StopAndWait(thread_.get());
}

void PollingControl::SaveLog() {
    velmotra::SaveLog(window_, notifier_, running_, logPath_);
}

void PollingControl::BindKeys(KeyPreview::Bindings own, KeyPreview::PassThrough passThrough,
                              std::function<QScrollArea*()> scrolled) {
    constexpr int None = Qt::NoModifier;
    constexpr int Alt = Qt::AltModifier;
    KeyPreview::Bindings keys = std::move(own);
    // try_emplace keeps any binding the window already gave for this chord.
    keys.try_emplace({None, Qt::Key_F1}, KeyPreview::Binding::Pressing([this] {
                         if (start_->isEnabled()) start_->click();
                     }));
    keys.try_emplace({None, Qt::Key_Escape}, KeyPreview::Binding::Pressing([this] { Stop(); }));
    keys.try_emplace({Alt, Qt::Key_S}, KeyPreview::Binding::Pressing([this] { save_->click(); }));
    struct Step {
        int Key;
        Qt::Orientation Along;
        QAbstractSlider::SliderAction Action;
    };
    constexpr Step Steps[] = {{Qt::Key_Left, Qt::Horizontal, QAbstractSlider::SliderSingleStepSub},
                              {Qt::Key_Right, Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd},
                              {Qt::Key_Up, Qt::Vertical, QAbstractSlider::SliderSingleStepSub},
                              {Qt::Key_Down, Qt::Vertical, QAbstractSlider::SliderSingleStepAdd}};
    for (const Step& step : Steps)
        keys.try_emplace({Alt, step.Key}, KeyPreview::Binding::Pressing([scrolled, step] {
                             QScrollArea* area = scrolled();
                             if (!area) return;
                             QScrollBar* bar = step.Along == Qt::Horizontal ? area->horizontalScrollBar()
                                                                            : area->verticalScrollBar();
                             bar->triggerAction(step.Action);
                         }));
    new KeyPreview(window_, std::move(keys), std::move(passThrough));
}

void PollingControl::ShowStarted(const std::string& portStatus) {
    stop_->setEnabled(true);
    start_->setEnabled(false);
    panels_->Set(0, QString::fromStdString(portStatus));
    panels_->Set(1, QStringLiteral("Соединение с блоком ..."));
}

void PollingControl::ShowEnded(const std::string& portStatus, const std::string& exchangeStatus) {
    panels_->Set(0, QString::fromStdString(portStatus));
    panels_->Set(1, QString::fromStdString(exchangeStatus));
    stop_->setEnabled(false);
    start_->setEnabled(true);
    // running_ clears only here, so Start is refused until the end step has run.
    running_ = false;
}

void PollingControl::ShowStatus(int panel, const std::string& text) {
    panels_->Set(panel, QString::fromStdString(text));
}

} // namespace velmotra
