#pragma once

#include "Settings.h"

#include <filesystem>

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
    // never puts a value into effect that would break the protocol. Nothing is applied after a read error.
    LoadResult Load(const std::filesystem::path& path, SettingsInEffect& inEffect);
    // Writes the record as ten 32-bit little-endian integers; failures are reported through the notifier.
    bool Save(const std::filesystem::path& path, Notifier& notifier);
};

} // namespace velmotra
