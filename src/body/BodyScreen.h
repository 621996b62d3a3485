#pragma once

#include "BodyTables.h"
#include "BodyView.h"

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmotra {

// Everything the body windows show, kept in memory rather than drawn: the console's view of a run, and the
// tests'. Calls may come from any thread; the decoding step runs in the caller's thread.
class BodyScreen : public BodyView {
public:
    struct State {
        // nullopt: never shown nor hidden since the start.
        std::array<std::optional<bool>, BodyIndicatorCount> Indicators{};
        std::array<std::string, StateLabelCount> Labels;
        std::array<std::string, ParamRowCount> Params;
        std::array<std::string, SoftwareRowCount> Software;
        ConfigValues Config;
        bool WriteEnabled = false;
        std::array<std::vector<FaultRow>, BodyFaultListCount> Faults;
        std::array<std::string, 3> Status;
        bool Started = false;
        bool Ended = false;
        int ConfigWrites = 0;
        int FaultListsEmptied = 0;

        std::optional<bool> Indicator(BodyIndicator i) const {
            return Indicators[static_cast<std::size_t>(i)];
        }
        const std::vector<FaultRow>& List(BodyFaultList list) const {
            return Faults[static_cast<std::size_t>(list)];
        }
    };

    BodyScreen();

    State Snapshot() const;
    // The user's choice in the configuration list.
    void Choose(int item, const std::string& value) { SetConfig(item, value); }

    void Started(const std::string& portStatus) override;
    void Ended(const std::string& portStatus, const std::string& exchangeStatus) override;
    void SetStatus(int panel, const std::string& text) override;
    void InWindowThread(const std::function<void()>& step) override;
    void ShowIndicator(BodyIndicator indicator, bool shown) override;
    void SetStateLabel(int row, const std::string& text) override;
    void SetParam(int row, const std::string& text) override;
    void SetSoftware(int row, const std::string& text) override;
    void SetConfig(int item, const std::string& text) override;
    ConfigValues Config() override;
    void ConfigWritten() override;
    void ShowFaults(BodyFaultList list, std::span<const FaultRow> rows) override;
    void SetFaultCell(BodyFaultList list, int row, int column, const std::string& text) override;
    void EmptyFaultLists() override;

private:
    mutable std::mutex mutex_;
    // One decoding step at a time, as in a window's one thread.
    std::mutex stepMutex_;
    State state_;
};

// The rows a fault list shows when the window is created and after it has been emptied.
std::vector<FaultRow> EmptyFaultList(BodyFaultList list, bool created);

} // namespace velmotra
