/*
 * Turns the engine window's actuator actions into writes on the shared EngineRequests fields that
 * the polling thread reads. Configure fills the fixed actuator slots from the profile. Shown and
 * Started clear the command state. Select, Command and PageChanged mark what to ask for, drive or
 * release.
 */
#include "ActuatorControl.h"

#include "engine/EngineProfile.h"

namespace velmotra {

namespace {

// Only the table and graph pages carry actuator controls.
bool IsActuatorPage(int page) {
    return page == PageTable || page == PageGraph;
}

} // namespace

void ActuatorControl::Configure(const EngineProfile& profile) {
    // Slots past the end of the profile's list get id 0. A list longer than ActuatorSlots loses
    // its extra ids.
    for (std::size_t i = 0; i < ActuatorSlots; ++i)
        requests_.ActuatorIds[i] = i < profile.ActuatorIds.size() ? profile.ActuatorIds[i] : 0;
}

// What the window's show and a run's start both forget: no command, nothing driven, nothing to hand back.
void ActuatorControl::ForgetCommands() {
    requests_.ActuatorAction = None;
    requests_.ActuatorActive = 0;
    requests_.ActuatorRelease = 0;
    requests_.SliderValueTable = 0;
    requests_.SliderValueGraph = 0;
    requests_.ReleaseIdTable = 0;
    requests_.ReleaseIdGraph = 0;
}

void ActuatorControl::Shown() {
    requests_.FaultCommand = 0;
    ForgetCommands();
    // Unlike Started, showing the window asks for nothing and clears both selections.
    requests_.ActuatorQuery = 0;
    requests_.SelectedIdTable = 0;
    requests_.SelectedIdGraph = 0;
    requests_.ActuatorPending = 1;
}

void ActuatorControl::Started(int page) {
    // A run started on any other page leaves the actuator fields untouched.
    if (!IsActuatorPage(page)) return;
    ForgetCommands();
    requests_.ActuatorQuery = 1;
    requests_.ActuatorPending = 1;
}

void ActuatorControl::Select(int page, int item) {
    const bool table = page == PageTable;
    // An item outside the slots, such as -1, selects id 0.
    const std::uint8_t id = item >= 0 && static_cast<std::size_t>(item) < ActuatorSlots
                                ? requests_.ActuatorIds[static_cast<std::size_t>(item)].load()
                                : 0;
    (table ? requests_.SelectedIdTable : requests_.SelectedIdGraph) = id;
    (table ? requests_.ActuatorItemTable : requests_.ActuatorItemGraph) = item;
    requests_.ActuatorQuery = 1;
    // An actuator still driven is marked for release along with the new query.
    if (requests_.ActuatorActive == 1) requests_.ActuatorRelease = 1;
    requests_.ActuatorPending = 1;
}

void ActuatorControl::Command(int page, Action action, int sliderValue) {
    const bool table = page == PageTable;
    // Only Value stores a slider value. On and Off leave the page's old value in place.
    if (action == Value) (table ? requests_.SliderValueTable : requests_.SliderValueGraph) = sliderValue;
    requests_.ActuatorAction = action;
    if (table) {
        // The hand-back id is captured when the command is given, so a later Select does not
        // change what gets released.
        requests_.ReleaseIdTable = requests_.SelectedIdTable.load();
        requests_.ReleaseIdGraph = 0;
    } else {
        requests_.ReleaseIdGraph = requests_.SelectedIdGraph.load();
        requests_.ReleaseIdTable = 0;
    }
    requests_.ActuatorActive = 1;
    requests_.ActuatorPending = 1;
}

void ActuatorControl::PageChanged(int page) {
    if (IsActuatorPage(page)) requests_.ActuatorQuery = 1;
    // Leaving the page releases a driven actuator even when the new page has no actuator controls.
    if (requests_.ActuatorActive == 1) requests_.ActuatorRelease = 1;
    requests_.ActuatorPending = 1;
}

int ActuatorControl::SliderValue(int page) const {
    return page == PageTable ? requests_.SliderValueTable.load() : requests_.SliderValueGraph.load();
}

} // namespace velmotra
