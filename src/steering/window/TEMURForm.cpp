/*
 * Builds the EMUR window's SteeringFormSetup for SteeringForm. It sets the EMUR unit kind, the
 * passport page and the parameter page as the first page. It adds one graph row per entry of
 * EmurGraphValues, indicators copied from EmurIndicatorValues, mode lamps and no identification
 * labels, with a factory that makes an EMURThread.
 */
#include "TEMURForm.h"

#include "steering/EMURThread.h"
#include "steering/SteeringLayouts.h"

namespace velmotra {

namespace {

std::unique_ptr<SteeringThread> MakeThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests,
                                           TErrorECU& errors, const std::filesystem::path& dir,
                                           const std::string& separator) {
    return std::make_unique<EMURThread>(link, view, requests, errors, dir, separator);
}

SteeringFormSetup Setup() {
    constexpr ChartScale Position1{0, 36, 10, 1};
    constexpr ChartScale Position0{0, 36, 10, 0};
    constexpr ChartScale Current{0, 60, 10, 1};
    std::vector<SteeringGraph> graphs;
    // Matched to EmurGraphValues by index: the first two rows get Position1, the next two
    // Position0, the last three Current. The loop needs EmurGraphValues to have no more than these
    // seven entries.
    const ChartScale scales[] = {Position1, Position1, Position0, Position0, Current, Current, Current};
    for (std::size_t i = 0; i < EmurGraphValues.size(); ++i)
        graphs.push_back({EmurGraphValues[i], scales[i]});
    return {UnitKind::Emur,
            true,
            SteeringPageParams,
            EmurValueCaptions(),
            std::move(graphs),
            {EmurIndicatorValues.begin(), EmurIndicatorValues.end()},
            true,
            {},
            MakeThread};
}

} // namespace

TEMURForm::TEMURForm(AppContext& app, QWidget* parent) : SteeringForm(Setup(), app, parent) {}

} // namespace velmotra
