#pragma once

#include "VirtualUnit.h"

#include <map>

namespace velmotra {

// A unit that answers from recorded entries: several answers to one request are given in turn, starting
// over after the last, so a recorded drive replays with its values moving.
class ScriptedUnit : public VirtualUnit {
public:
    using VirtualUnit::VirtualUnit;

    void Add(Bytes request, Bytes answer);

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override;

private:
    struct Entry {
        std::vector<Bytes> Answers;
        std::size_t Next = 0;
    };
    std::map<Bytes, Entry> entries_;
};

} // namespace velmotra
