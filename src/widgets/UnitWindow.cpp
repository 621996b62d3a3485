#include "UnitWindow.h"

#include "LogSaver.h"
#include "StatusPanels.h"
#include "ThreadWait.h"

#include <QAbstractButton>

namespace velmotra {

UnitRun::UnitRun(QWidget* window, Notifier& notifier) : window_(window), notifier_(notifier) {}

UnitRun::~UnitRun() {
    EndAndWait();
}

void UnitRun::SetButtons(QAbstractButton* start, QAbstractButton* stop) {
    start_ = start;
    stop_ = stop;
    stop_->setEnabled(false);
}

StatusPanels& UnitRun::MakePanels(QStatusBar* bar, std::initializer_list<int> widths, bool withInterval) {
    panels_ = std::make_unique<StatusPanels>(bar, widths);
    ReserveRunTexts(*panels_, withInterval);
    return *panels_;
}

void UnitRun::Start(const MakeThread& make) {
    // One client thread of the link at a time.
    WaitForEndingThreads();
    if (running_) return;
    // The run before has run its end step: nothing of it is left but the join.
    StopAndWait(thread_.get());
    thread_.reset();
    thread_ = make();
    if (!thread_) return;
    running_ = true;
    start_->setEnabled(false);
    thread_->Start();
}

void UnitRun::Stop() {
    if (thread_) thread_->Terminate();
}

void UnitRun::LetEnd() {
    velmotra::LetEnd(thread_.get());
}

void UnitRun::EndAndWait() {
    // The thread may be waiting for the window's thread in a synchronous call: a plain join would hang.
    StopAndWait(thread_.get());
}

void UnitRun::SaveLog(const QString& logPath) {
    velmotra::SaveLog(window_, notifier_, running_, logPath);
}

void UnitRun::ShowStarted(const std::string& portStatus) {
    stop_->setEnabled(true);
    start_->setEnabled(false);
    panels_->Set(0, QString::fromStdString(portStatus));
    panels_->Set(1, QStringLiteral("Соединение с блоком ..."));
}

void UnitRun::ShowEnded(const std::string& portStatus, const std::string& exchangeStatus) {
    panels_->Set(0, QString::fromStdString(portStatus));
    panels_->Set(1, QString::fromStdString(exchangeStatus));
    stop_->setEnabled(false);
    start_->setEnabled(true);
    running_ = false;
}

void UnitRun::ShowStatus(int panel, const std::string& text) {
    panels_->Set(panel, QString::fromStdString(text));
}

} // namespace velmotra
