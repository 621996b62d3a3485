/*
 * Drives the APS-6.1 immobilizer through the polling base ImmoThread. AfterStart reads the
 * identification and key records once; each key record is read from both the immobilizer and the
 * door module. Each Pass sends a posted command if there is one, then reads the status record.
 * Commands arrive through requests_.ImmoCommand, which is reset to 0 once sent.
 */
#include "APS61_Thread.h"

#include <vector>

namespace velmotra {

namespace {
constexpr std::uint8_t OwnLids[] = {0x53, 0x54, 0x55, 0x70};
// The black keys, which the door module keeps too.
constexpr std::uint8_t KeyLids[] = {0x71, 0x72, 0x73, 0x74};
} // namespace

APS61_Thread::APS61_Thread(TCOMPortFunc& link, ImmoView& view, ImmoRequests& requests, TErrorECU& errors,
                           std::filesystem::path programDir)
    : ImmoThread(link, view, requests, errors, std::move(programDir), Aps61Profile()) {}

// Stops the polling here, while this class's overrides are still in place.
APS61_Thread::~APS61_Thread() {
    StopAndJoin();
}

bool APS61_Thread::AfterStart() {
    // Every start-up read expects a data answer and is shown.
    const auto read = [this](std::uint8_t target, std::initializer_list<std::uint8_t> data) {
        Step(target, data, {ImmoRead::Data}, ShownRequest);
    };
    read(ImmoAddress, {0x1A, 0x80});
    for (const std::uint8_t lid : OwnLids) {
        // Checked before each request, so a stop during start-up returns false without sending the
        // rest.
        if (Terminated()) return false;
        read(ImmoAddress, {0x21, lid});
    }
    for (const std::uint8_t lid : KeyLids) {
        if (Terminated()) return false;
        read(ImmoAddress, {0x21, lid});
        read(DoorModuleAddress, {0x21, lid});
    }
    if (Terminated()) return false;
    read(ImmoAddress, {0x21, 0x93});
    if (Terminated()) return false;
    read(ImmoAddress, {0x21, 0x94});
    return true;
}

UnitPolling::PassOutcome APS61_Thread::Pass() {
    const int command = requests_.ImmoCommand;
    const auto& actuators = profile_.Actuators;
    // Commands 1 to N pick an actuator by position (2 sends actuators[1]). Any other value besides
    // ClearCommand stays posted.
    if (command >= 1 && command <= static_cast<int>(actuators.size())) {
        Step(ImmoAddress, {0x31, actuators[static_cast<std::size_t>(command - 1)].Id}, {ImmoRead::Data},
             ShownRequest);
        requests_.ImmoCommand = 0;
    } else if (command == profile_.ClearCommand) {
        Step(ImmoAddress, {0x14, 0x00}, {ImmoRead::Data}, ShownRequest);
        // The fault list is emptied to one blank row right after the clear request, without
        // waiting for a status answer.
        const std::vector<ListRow> empty(1);
        view_.ShowList(ImmoList::Faults, empty);
        requests_.ImmoCommand = 0;
    }
    // The status record is read on every pass, with or without a command.
    Step(ImmoAddress, {0x21, 0x23}, {ImmoRead::Status}, ShownRequest);
    return PassOutcome::Polled;
}

} // namespace velmotra
