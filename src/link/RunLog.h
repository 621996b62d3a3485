#pragma once

#include "TraceLog.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace velmotra {

class Notifier;

inline constexpr const char* LogOpenedText = "Файл открыт успешно";
inline constexpr const char* LogOpenFailedText = "Ошибка открытия файла";
inline constexpr const char* LogWriteFailedText = "Ошибка записи в файл";

// Creates a run's trace file under programDir/LOG and shows in panel 1 of any unit's view whether it was
// created.
template <class View>
bool OpenRunLog(TraceLog& log, const std::filesystem::path& programDir, std::string_view name, View& view) {
    const bool created = log.CreateIn(programDir, name);
    view.SetStatus(1, created ? LogOpenedText : LogOpenFailedText);
    return created;
}

// Tells the user once that the log could not be created; false when it was.
bool TellLogLost(const TraceLog& log, Notifier& notifier);

// After the start step, which covers panel 1: a log that could not be created is shown there again and told
// to the user once; the run goes on without it.
template <class View> void WarnLogLost(const TraceLog& log, View& view, Notifier& notifier) {
    if (TellLogLost(log, notifier)) view.SetStatus(1, LogOpenFailedText);
}

// The completion step's exchange text. A run whose log could not be created, or lost lines to a failed
// write, says so beside it, and a failed write is told to the user once, here.
std::string EndStatusWithLog(const TraceLog& log, Notifier& notifier, std::string status);

} // namespace velmotra
