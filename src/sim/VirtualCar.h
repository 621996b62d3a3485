#pragma once

#include "Faults.h"
#include "VirtualUnit.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace velmotra {

// Bytes a unit puts on the line after a pause: the first burst Gap after the request's last byte, each
// further one Gap after the end of the burst before it.
struct Burst {
    std::chrono::milliseconds Gap;
    Bytes Data;
};

// The units behind the K-line, with their sessions and the faults the car was given.
class VirtualCar {
public:
    using Clock = std::chrono::steady_clock;
    // A unit leaves communication when the tester is silent for longer than this.
    static constexpr std::chrono::seconds SessionTimeout{5};
    // The address every unit listens to besides its own.
    static constexpr std::uint8_t FunctionalAddress = 0x33;
    static constexpr std::uint8_t SidTesterPresent = 0x3E;

    explicit VirtualCar(FaultPlan faults = {}) : faults_(std::move(faults)) {}

    void Add(std::unique_ptr<VirtualUnit> unit);
    bool HasUnit(std::uint8_t address) const;
    // Units that sit behind one another share one session: starting communication with any of them opens
    // it for all, and stopping it with any of them closes it for all.
    void Group(const std::vector<std::uint8_t>& addresses);
    bool AdapterPresent() const { return !faults_.NoAdapter; }
    // Whether the units take a low pulse of the line this long as a wake-up; they are built for 25 ms and
    // ignore pulses far off it, so that a pulse width has to be found.
    bool Wakes(Clock::duration low) const;

    // Sees every request frame the car is given, answered or not (for traces of the car's side).
    using Observer = std::function<void(std::uint8_t address, std::span<const std::uint8_t> frame)>;
    void SetObserver(Observer observer);

    // A whole request frame with a good checksum; woken tells whether a wake-up pattern came just before.
    // Only a woken unit answers StartCommunication, and only a unit in communication answers anything else.
    std::vector<Burst> Request(std::span<const std::uint8_t> frame, bool woken, Clock::time_point now);

private:
    std::uint8_t SessionKey(std::uint8_t address) const;
    // A TesterPresent to all units at once (an ELM327 sends one on its own while the bus is idle) keeps
    // every open session; the units answer it, but nobody listens, so no answer is modelled.
    bool KeepsSessions(std::span<const std::uint8_t> frame, Clock::time_point now);
    void Spoil(Bytes& answer, const UnitFaults& faults);

    mutable std::mutex mutex_;
    std::map<std::uint8_t, std::unique_ptr<VirtualUnit>> units_;
    std::map<std::uint8_t, Clock::time_point> sessions_; // by session key
    std::map<std::uint8_t, std::uint8_t> groupOf_;       // address -> session key of its group
    FaultPlan faults_;
    Observer observer_;
    int answered_ = 0;
    std::uint32_t noise_ = 0x2545F491;
};

} // namespace velmotra
