#pragma once

#include "LinkTransport.h"
#include "Settings.h"

#include <array>
#include <filesystem>
#include <optional>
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

// Reads the file into the settings in effect; a line it does not understand changes nothing.
void LoadAdapterFile(const std::filesystem::path& path, SettingsInEffect& settings);
bool SaveAdapterFile(const std::filesystem::path& path, const SettingsInEffect& settings);

} // namespace velmotra
