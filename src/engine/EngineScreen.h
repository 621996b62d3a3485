#pragma once

#include "EngineView.h"
#include "core/RunScreen.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmotra {

// Everything the engine window shows, kept in memory rather than drawn: the console's view of a run, and the
// tests'. Calls may come from any thread.
class EngineScreen : public RunScreen<EngineView> {
public:
    void RefreshLive(std::span<const Value> params) override;
    void FillGrid(EngineGrid grid, std::span<const std::string> texts) override;
    void SetPassport(PassportGrid grid, int row, const std::string& text) override;
    void ShowFaults(std::span<const FaultRow> rows) override;
    void ShowActuator(int page, const std::string& label, int sliderValue, bool hasValue) override;

    // The parameters of the last live record, by number; none before the first.
    std::vector<Value> Params() const;
    std::string Param(int number) const;
    std::optional<double> ParamNumber(int number) const;
    // Column 1 of a grid from row 0, as far as a record filled it.
    std::vector<std::string> Grid(EngineGrid grid) const;
    // A passport row's text; nothing when no answer filled it.
    std::optional<std::string> PassportRow(PassportGrid grid, int row) const;
    std::string Passport(PassportGrid grid, int row) const { return PassportRow(grid, row).value_or(""); }
    std::vector<FaultRow> Faults() const;
    // A page's actuator label, and the last label shown on any page.
    std::string Actuator(int page) const;
    std::optional<std::string> LastActuator() const;
    // A page's slider as the last actuator answer with a value set it.
    std::optional<int> Slider(int page) const;
    int Refreshes() const;
    // How often the fault grid was emptied for a clear command.
    int Clears() const;

    // Called in the caller's thread after each live record, outside the lock.
    std::function<void()> OnRefresh;

private:
    std::vector<Value> params_;
    std::map<EngineGrid, std::vector<std::string>> grids_;
    std::map<std::pair<PassportGrid, int>, std::string> passport_;
    std::vector<FaultRow> faults_;
    std::map<int, std::string> actuator_;
    std::map<int, int> slider_;
    std::optional<std::string> lastActuator_;
    int refreshes_ = 0;
    int clears_ = 0;
};

} // namespace velmotra
