#pragma once

#include "shell/window/Application.h"
#include "shell/window/TMainForm.h"

#include "sim/SimPortFactory.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace velmotra::test {

// Waits for a condition while the window's events are served; false if it did not come true in time.
template <typename Condition> bool Eventually(Condition condition, int timeoutMs = 60000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// The program's windows on the built-in car, in a folder of their own, with the application set up as the
// program sets it up (its title and interface font, so that texts are measured as they are shown).
class WindowsTest : public testing::Test {
protected:
    WindowsTest() {
        SetUpApplication(*qApp);
        app_.ProgramDir = dir_.Path();
        app_.Link.SetPortFactory(MakeSimPortFactory());
        app_.Link.SetPortOverride("sim");
        app_.Settings.Set(SettingId::ConnectAttempts, 1);
    }
    ~WindowsTest() override { windows_.reset(); }

    // Shows the main window as at a start that finds option.cfg.
    TMainForm& ShowMain(bool withSettingsFile = true) {
        if (withSettingsFile) {
            SettingsFile file;
            file.Record[SettingId::ConnectAttempts] = 1;
            file.Save(dir_ / SettingsFileName, notifier_);
        }
        windows_ = std::make_unique<Windows>(app_);
        windows_->Main->show();
        return *windows_->Main;
    }
    std::vector<std::uint8_t> SettingsBytes() const {
        std::ifstream in(dir_ / SettingsFileName, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static int Field(const std::vector<std::uint8_t>& bytes, int index) {
        return bytes.size() >= static_cast<std::size_t>(index * 4 + 4)
                   ? bytes[static_cast<std::size_t>(index * 4)]
                   : -1;
    }

    TempDir dir_;
    RecordingNotifier notifier_;
    AppContext app_{notifier_};
    std::unique_ptr<Windows> windows_;
};

} // namespace velmotra::test
