#pragma once

#include "sim/VirtualUnit.h"

#include <memory>
#include <mutex>
#include <vector>

namespace velmotra {

// The Kalina's airbag unit: its records are written through the decoder's own field table run backwards.
// Locking the system and the passenger airbag switch change what it reports, the squib resistances wander
// within their tolerance, and its stored faults clear (a controller reset leaves them as they are).
class VirtualAirbag : public VirtualUnit {
public:
    explicit VirtualAirbag(Clock::time_point created);

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override;

private:
    Bytes Record(std::uint8_t id, Clock::time_point now) const;
    Bytes FaultList() const;

    const Clock::time_point created_;
    std::mutex mutex_;
    bool locked_ = false;
    bool passengerOff_ = false;
    std::vector<std::uint16_t> faults_;
};

std::unique_ptr<VirtualUnit> MakeKalinaAirbag(VirtualUnit::Clock::time_point created);

} // namespace velmotra
