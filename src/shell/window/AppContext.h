#pragma once

#include "link/SettingsFile.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"
#include "widgets/QtNotifier.h"

#include <filesystem>

namespace velmotra {

// What the whole program shares: its folder, the settings (saved and in effect), the link and the
// response-code holder.
struct AppContext {
    std::filesystem::path ProgramDir;
    SettingsInEffect Settings;
    SettingsFile SavedSettings;
    QtNotifier Notifier;
    TErrorECU Errors;
    TCOMPortFunc Link{Settings, Notifier};

    std::filesystem::path SettingsPath() const { return ProgramDir / SettingsFileName; }
};

} // namespace velmotra
