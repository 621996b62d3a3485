/*
 * Builds the Mando window by filling a SteeringFormSetup for SteeringForm. It sets the Mando unit
 * kind, no passport page and the fault page as the first page. It passes the Mando captions and
 * identification labels, five graph rows for values 1 to 5, one indicator for value 0, no mode
 * lamps, and a factory that makes an EMUR2Thread.
 */
#include "TEMUR2Form.h"

#include "steering/EMUR2Thread.h"
#include "steering/SteeringLayouts.h"

namespace velmotra {

namespace {

// Has the exact signature of SteeringFormSetup::MakeThread, so the setup can hold it as a plain
// function pointer.
std::unique_ptr<SteeringThread> MakeThread(TCOMPortFunc& link, SteeringView& view, SteeringRequests& requests,
                                           TErrorECU& errors, const std::filesystem::path& dir,
                                           const std::string& separator) {
    return std::make_unique<EMUR2Thread>(link, view, requests, errors, dir, separator);
}

SteeringFormSetup Setup() {
    // M2..M6 feed the graphs, M1 the indicator.
    std::vector<SteeringGraph> graphs{{1, {-36, 36, 10, 1}},
                                      {2, {0, 60, 10, 1}},
                                      {3, {0, 256, 50, 0}},
                                      {4, {0, 5000, 1000, 0}},
                                      {5, {0, 60, 10, 1}}};
    // The braces fill the fields in their declared order: Kind, Passport, FirstPage, Captions,
    // Graphs, Indicators, ModeLamps, IdentificationLabels, Make.
    return {UnitKind::Mando,
            false,
            SteeringPageFaults,
            MandoValueCaptions(),
            std::move(graphs),
            {0},
            false,
            MandoIdentificationCaptions(),
            MakeThread};
}

} // namespace

TEMUR2Form::TEMUR2Form(AppContext& app, QWidget* parent) : SteeringForm(Setup(), app, parent) {}

} // namespace velmotra
