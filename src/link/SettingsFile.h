#pragma once

#include "Settings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmotra {

class Notifier;

inline constexpr const char* SettingsFileName = "option.cfg";

enum class LoadResult { Loaded, Missing, ReadFailed };

// The saved record with the state of its last file operation; a record is valid once its file was opened.
class SettingsFile {
public:
    Settings Record = Settings::Defaults();
    bool Valid = false;
    bool LastOk = false;

    // Reads option.cfg. A field that is missing or outside its range takes its default, so a damaged file
    // never puts a value into effect that would break the protocol; the user is told which. Nothing is
    // applied after a read error, nor when the name is no plain file (a FIFO is not waited on).
    LoadResult Load(const std::filesystem::path& path, SettingsInEffect& inEffect, Notifier& notifier);
    // Writes the record as ten 32-bit little-endian integers; failures are reported through the notifier.
    bool Save(const std::filesystem::path& path, Notifier& notifier);
};

// How both front ends hear of a settings file: one error box for a file that could not be read, one warning
// box naming the file with a line for each value that was left out or replaced by its default.
void ReportUnreadFile(Notifier& notifier, const std::string& reason);
void ReportSkippedValues(Notifier& notifier, const std::filesystem::path& path,
                         const std::vector<std::string>& problems);

} // namespace velmotra
