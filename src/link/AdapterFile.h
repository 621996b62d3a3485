#pragma once

#include "LinkTransport.h"
#include "Settings.h"
#include "SettingsFile.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmotra {

// option.cfg is ten fields with no room for more, so the adapter kind and the ELM327's speed are kept in a
// small text file beside it ("Adapter=elm327", "ElmBaud=38400"). A missing file means the K-line adapter.
inline constexpr const char* AdapterFileName = "adapter.cfg";

// The speeds an ELM327's serial side is set to (38400 out of the box; some clones 9600 or 115200).
inline constexpr std::array<std::int32_t, 7> ElmBauds{9600, 19200, 38400, 57600, 115200, 230400, 500000};

std::optional<AdapterKind> AdapterKindByName(std::string_view name);
std::string_view AdapterKindName(AdapterKind kind);
bool IsElmBaud(std::int32_t baud);

// The file is a few short lines; anything much larger is not one and is not read.
inline constexpr std::size_t AdapterFileLimit = 4096;

// Sets Adapter or ElmBaud from its value's text: nullopt when name is neither, "" when it was set, otherwise
// why the value was refused. The command line's settings and the file's lines go through it alike.
std::optional<std::string> ApplyAdapterSetting(SettingsInEffect& settings, std::string_view name,
                                               std::string_view value);

// Reads the file into the settings in effect. A line it does not understand changes nothing and is
// reported with its number, as is a file that could not be read, when a notifier is given (the settings
// dialog reads the file again on every cancel, and says nothing then).
LoadResult LoadAdapterFile(const std::filesystem::path& path, SettingsInEffect& settings,
                           Notifier* notifier = nullptr);
bool SaveAdapterFile(const std::filesystem::path& path, const SettingsInEffect& settings);

} // namespace velmotra
