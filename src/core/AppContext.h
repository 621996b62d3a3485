#pragma once

#include "link/Notifier.h"
#include "link/SettingsFile.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"

#include <filesystem>

namespace velmotra {

// What the whole program shares: its folder, the settings (saved and in effect), the message boxes, the
// link and the response-code holder.
struct AppContext {
    explicit AppContext(velmotra::Notifier& notifier, std::filesystem::path programDir = {})
        : ProgramDir(std::move(programDir)), Notifier(notifier) {}

    std::filesystem::path ProgramDir;
    SettingsInEffect Settings;
    SettingsFile SavedSettings;
    velmotra::Notifier& Notifier;
    TErrorECU Errors;
    TCOMPortFunc Link{Settings, Notifier};

    std::filesystem::path SettingsPath() const { return ProgramDir / SettingsFileName; }
};

} // namespace velmotra
