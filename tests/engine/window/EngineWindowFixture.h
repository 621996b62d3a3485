#pragma once

#include "engine/window/TECU.h"

#include "core/AppContext.h"
#include "engine/EngineCatalogue.h"
#include "sim/VirtualPort.h"
#include "sim/car/NamedCars.h"
#include "support/CarJournal.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velmotra::test {

// Waits for a condition while the window's events are served; false if it did not come true in time.
template <typename Condition> bool Eventually(Condition condition, int timeoutMs = 30000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// The engine window on a virtual car with an engine of the type under test, in a folder of its own; every
// request the car gets is kept.
class EngineWindowTest : public testing::Test {
protected:
    EngineWindowTest() {
        app_.ProgramDir = dir_.Path();
        app_.Settings.Set(SettingId::ConnectAttempts, 1);
        app_.Settings.Set(SettingId::RequestInterval, 30);
        app_.Link.SetPortFactory([this](const std::string&) { return std::make_shared<VirtualPort>(car_); });
        app_.Link.SetPortOverride("sim");
    }
    ~EngineWindowTest() override { window_.reset(); }

    TECU& Open(int unitType) {
        if (!car_) {
            for (const NamedCar& named : NamedCars())
                if (named.EngineType == unitType) car_ = MakeNamedCar(named.Name, VirtualCar::Clock::now());
            if (!car_) car_ = MakeNamedCar("", VirtualCar::Clock::now());
            journal_ = std::make_unique<CarJournal>(*car_);
        }
        window_ = std::make_unique<TECU>(app_);
        window_->Open(unitType);
        return *window_;
    }
    // The window closed and made anew, as at the next start of the program.
    TECU& Reopen() {
        const int type = window_->UnitType();
        window_->close();
        window_.reset();
        return Open(type);
    }

    // Runs until the table shows decoded values.
    void StartAndWaitForData() {
        QTest::keyClick(window_.get(), Qt::Key_F1);
        ASSERT_TRUE(Eventually([&] { return Requests().size() > 3 && window_->Running(); }));
    }
    void StopAndWait() {
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        ASSERT_TRUE(Eventually([&] { return !window_->Running(); }));
    }

    // The data of every request the engine got, as hex text ("30 01 00").
    std::vector<std::string> Requests() const {
        std::vector<std::string> texts;
        if (!journal_) return texts;
        for (const auto& [address, data] : journal_->Requests()) {
            std::string text;
            for (const std::uint8_t byte : data) {
                char hex[4];
                std::snprintf(hex, sizeof hex, text.empty() ? "%02X" : " %02X", byte);
                text += hex;
            }
            texts.push_back(text);
        }
        return texts;
    }
    std::size_t Count(const std::string& request) const {
        const auto all = Requests();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), request));
    }
    // Waits until two more live records have been read, so that what was sent before has been answered and
    // decoded, as a person's next click would.
    void Settle() {
        const std::size_t reads = Count("21 01");
        ASSERT_TRUE(Eventually([&] { return Count("21 01") >= reads + 2; }));
    }
    // Waits until `request` has been sent after the first `from` requests; its index, or -1.
    long WaitFor(const std::string& request, std::size_t from = 0) {
        long found = -1;
        Eventually([&] {
            const auto all = Requests();
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i] == request) {
                    found = static_cast<long>(i);
                    return true;
                }
            return false;
        });
        return found;
    }

    TempDir dir_;
    RecordingNotifier notifier_;
    AppContext app_{notifier_};
    std::shared_ptr<VirtualCar> car_;
    std::unique_ptr<CarJournal> journal_;
    std::unique_ptr<TECU> window_;
};

} // namespace velmotra::test
