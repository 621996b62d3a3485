#pragma once

#include "AnswerTemplate.h"
#include "VirtualUnit.h"

#include <map>

namespace velmotra {

// A unit that answers from recorded entries: several answers to one request are given in turn, starting
// over after the last, so a recorded drive replays with its values moving.
class ScriptedUnit : public VirtualUnit {
public:
    // Answers that move with time count from created.
    explicit ScriptedUnit(std::uint8_t address, Clock::time_point created = Clock::now())
        : VirtualUnit(address), created_(created) {}

    void Add(Bytes request, AnswerTemplate answer);
    void Add(Bytes request, const Bytes& answer) { Add(std::move(request), AnswerTemplate(answer)); }

protected:
    std::optional<Bytes> Lookup(std::span<const std::uint8_t> request, Clock::time_point now) override;

private:
    struct Entry {
        std::vector<AnswerTemplate> Answers;
        std::size_t Next = 0;
    };
    Clock::time_point created_;
    std::map<Bytes, Entry> entries_;
};

} // namespace velmotra
