/*
 * Drives the APS-6 immobilizer through ImmoThread: identification and key records are read once at
 * start. Each pass then sends any posted switch-on or clear command, any posted switch-off, a
 * query of the chosen input's state, the fault record and the state byte. Switch-on and switch-off
 * are posted separately, in ImmoCommand and ImmoOffCommand, and each is reset to 0 once sent.
 */
#include "APS6_Thread.h"

#include <algorithm>

namespace velmotra {

namespace {
constexpr std::uint8_t IdentificationLids[] = {0x53, 0x54, 0x55, 0x70, 0x71, 0x72, 0x73, 0x74, 0x93, 0x94};
constexpr std::uint8_t ControlOption = 0x06;
constexpr std::uint8_t StateQuery = 0x01;
} // namespace

APS6_Thread::APS6_Thread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                         std::filesystem::path programDir)
    : ImmoThread(link, view, requests, errors, std::move(programDir), Aps6Profile()) {}

APS6_Thread::~APS6_Thread() {
    StopAndJoin();
}

bool APS6_Thread::AfterStart() {
    Step(ImmoAddress, {0x1A, 0x80}, {ImmoRead::Data}, ShownRequest);
    for (const std::uint8_t lid : IdentificationLids) {
        // A stop between reads ends start-up with false.
        if (Terminated()) return false;
        Step(ImmoAddress, {0x21, lid}, {ImmoRead::Data}, ShownRequest);
    }
    return true;
}

// A command number 1 to N switches that actuator to its OnState quietly. Clear is marked
// ResetsFaultLists, so once its answer is read ImmoAnswerCheck empties both fault lists.
void APS6_Thread::SwitchOn() {
    const int command = requests_.ImmoCommand;
    const auto& actuators = profile_.Actuators;
    if (command >= 1 && command <= static_cast<int>(actuators.size())) {
        const Actuator& actuator = actuators[static_cast<std::size_t>(command - 1)];
        Step(ImmoAddress, {0x30, actuator.Id, ControlOption, actuator.OnState}, {ImmoRead::Data},
             QuietRequest);
        requests_.ImmoCommand = 0;
    } else if (command == profile_.ClearCommand) {
        Step(ImmoAddress, {0x14, 0x00}, {.Read = ImmoRead::Data, .ResetsFaultLists = true}, ShownRequest);
        requests_.ImmoCommand = 0;
    }
}

void APS6_Thread::SwitchOff() {
    const int command = requests_.ImmoOffCommand;
    const auto& actuators = profile_.Actuators;
    // Off commands outside 1 to N are ignored and left posted.
    if (command < 1 || command > static_cast<int>(actuators.size())) return;
    const Actuator& actuator = actuators[static_cast<std::size_t>(command - 1)];
    // ShortOff actuators get the shorter request, and its answer is handled even if none came.
    if (actuator.ShortOff)
        Step(ImmoAddress, {0x30, actuator.Id, 0x00}, {.Read = ImmoRead::Data, .EvenUnanswered = true},
             QuietRequest);
    else
        Step(ImmoAddress, {0x30, actuator.Id, ControlOption, 0x00}, {ImmoRead::Data}, QuietRequest);
    requests_.ImmoOffCommand = 0;
}

UnitPolling::PassOutcome APS6_Thread::Pass() {
    // Switch-on goes before switch-off, so both commands posted in one pass are sent in that
    // order.
    SwitchOn();
    SwitchOff();
    const auto& inputs = profile_.Inputs;
    // The chosen input is clamped into range (7 with four inputs gives 3, -1 gives 0), which needs
    // at least one input.
    const auto selected =
        static_cast<std::size_t>(std::clamp(requests_.SelectedInput.load(), 0, int(inputs.size()) - 1));
    Step(ImmoAddress, {0x30, inputs[selected].Lid, StateQuery}, {ImmoRead::InputState}, QuietRequest);
    Step(ImmoAddress, {0x18, 0x00}, {ImmoRead::Faults}, ShownRequest);
    // The state byte is read even when unanswered, so a missing reply does not stop the pass.
    Step(ImmoAddress, {0x21, 0x23}, {.Read = ImmoRead::Data, .EvenUnanswered = true}, QuietRequest);
    return PassOutcome::Polled;
}

} // namespace velmotra
