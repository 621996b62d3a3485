/*
 * Tells the user about a trace log that could not be created or written, through a notifier
 * warning and the run's final status text.
 */
#include "RunLog.h"

#include "Notifier.h"
#include "PlatformFile.h"

namespace velmotra {

namespace {
constexpr const char* WarningTitle = "ВНИМАНИЕ";

std::string LogText(const char* failure, const TraceLog& log) {
    return std::string(failure) + " " + Utf8FromPath(log.Path()) + "\nЛог диагностики не записывается";
}
} // namespace

// Returns false without a warning when the log was created; WarnLogLost repeats the panel status
// only when this returns true.
bool TellLogLost(const TraceLog& log, Notifier& notifier) {
    if (!log.CreateFailed()) return false;
    notifier.Show(MessageKind::Warning, WarningTitle, LogText(LogOpenFailedText, log));
    return true;
}

// A log that was never created adds only its text here, with no second box; a write failure is
// both shown and added.
std::string EndStatusWithLog(const TraceLog& log, Notifier& notifier, std::string status) {
    if (log.CreateFailed()) return status + ". " + LogOpenFailedText;
    if (!log.WriteFailed()) return status;
    notifier.Show(MessageKind::Warning, WarningTitle, LogText(LogWriteFailedText, log));
    return status + ". " + LogWriteFailedText;
}

} // namespace velmotra
