/*
 * Holds the virtual units by address and decides whether, and how, a request frame is answered.
 * Request runs its checks under one mutex in a fixed order: adapter presence and frame size,
 * observer, the dead-after limit, functional TesterPresent, then unit lookup, silence and session
 * state. Sessions are tracked per session key, which Group shares among units behind one another.
 * Spoil and the pending bursts then shape the answer with the configured faults.
 */
#include "VirtualCar.h"

#include "link/Frame.h"

namespace velmotra {

void VirtualCar::Add(std::unique_ptr<VirtualUnit> unit) {
    std::lock_guard lock(mutex_);
    const std::uint8_t address = unit->Address();
    // A second unit with the same address replaces the first.
    units_[address] = std::move(unit);
}

bool VirtualCar::HasUnit(std::uint8_t address) const {
    std::lock_guard lock(mutex_);
    return units_.count(address) > 0;
}

void VirtualCar::Group(const std::vector<std::uint8_t>& addresses) {
    if (addresses.empty()) return;
    std::lock_guard lock(mutex_);
    for (const auto address : addresses)
        groupOf_[address] = addresses.front();
}

std::uint8_t VirtualCar::SessionKey(std::uint8_t address) const {
    const auto group = groupOf_.find(address);
    return group == groupOf_.end() ? address : group->second;
}

bool VirtualCar::Wakes(Clock::duration low) const {
    // Whole milliseconds: a pulse timed by spinning is always a little longer than asked for.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(low).count();
    // A 25.9 ms pulse truncates to 25 and is judged as 25.
    return ms >= faults_.WakeMinMs && ms <= faults_.WakeMaxMs;
}

void VirtualCar::SetObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<Burst> VirtualCar::Request(std::span<const std::uint8_t> frame, bool woken,
                                       Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Frames shorter than four bytes are dropped before the observer sees them.
    if (faults_.NoAdapter || frame.size() < 4) return {};
    if (observer_) observer_(frame[1], frame);
    // answered_ counts only non-empty answers; a negative DeadAfter disables the limit.
    if (faults_.DeadAfter >= 0 && answered_ >= faults_.DeadAfter) return {};
    const std::uint8_t address = frame[1];
    // Checked before the unit lookup because the functional address has no unit of its own.
    if (KeepsSessions(frame, now)) return {};
    const auto unit = units_.find(address);
    const UnitFaults& faults = faults_.For(address);
    const auto data = RequestData(frame);
    if (unit == units_.end() || faults.Silent || data.empty()) return {};

    const std::uint8_t sid = data[0];
    const std::uint8_t key = SessionKey(address);
    const auto session = sessions_.find(key);
    const bool inSession = session != sessions_.end() && now - session->second <= SessionTimeout;
    // StartCommunication needs a wake-up; anything else needs a session used within
    // SessionTimeout.
    if (sid == SidStartCommunication ? !woken : !inSession) return {};

    Bytes answer = unit->second->Answer(data, now);
    if (answer.empty()) return {};
    ++answered_;
    if (sid == SidStopCommunication)
        sessions_.erase(key);
    else if (sid != SidStartCommunication || (answer.size() > 3 && answer[3] == 0xC1))
        sessions_[key] = now;

    Spoil(answer, faults);
    std::vector<Burst> bursts;
    const Bytes pending = AnswerFrame(address, Bytes{SidNegative, sid, CodeResponsePending});
    std::chrono::milliseconds gap{faults.P2Ms};
    // With Pending 2, the car sends "pending" after P2Ms, again after PendingGapMs, then the
    // answer after PendingGapMs.
    for (int i = 0; i < faults.Pending; ++i) {
        bursts.push_back({gap, pending});
        gap = std::chrono::milliseconds(faults.PendingGapMs);
    }
    bursts.push_back({gap, std::move(answer)});
    return bursts;
}

bool VirtualCar::KeepsSessions(std::span<const std::uint8_t> frame, Clock::time_point now) {
    const auto data = RequestData(frame);
    // Both top format bits set means a functional target, here the FunctionalAddress.
    const bool functional = (frame[0] & 0xC0) == 0xC0 && frame[1] == FunctionalAddress;
    if (!functional || data.empty() || data[0] != SidTesterPresent) return false;
    for (auto& [key, since] : sessions_)
        if (now - since <= SessionTimeout) since = now;
    return true;
}

void VirtualCar::Spoil(Bytes& answer, const UnitFaults& faults) {
    // The increment wraps 0xFF to 0x00; Truncate can empty the answer but never underflows.
    if (faults.BadChecksum && !answer.empty()) ++answer.back();
    answer.resize(answer.size() -
                  std::min<std::size_t>(answer.size(), static_cast<std::size_t>(faults.Truncate)));
    for (int i = 0; i < faults.Garbage; ++i) {
        // A small xorshift: noise that differs from byte to byte but repeats from run to run.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        answer.push_back(static_cast<std::uint8_t>(noise_));
    }
}

} // namespace velmotra
