#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmotra {

// An answer of a unit, taken from the front of the link's buffer once: where it came from and its data.
// Its bytes belong to the accept step that took it and stay as they are until that step takes the next one.
struct Answer {
    std::uint8_t Format = 0; // the frame's format byte: a unit may tell its record's layout by it
    std::uint8_t Source = 0;
    std::uint8_t Sid = 0;
    // The service id and what follows it, as many bytes as the answer holds.
    std::span<const std::uint8_t> Data;
    // Data followed by zeros to the size of the link's buffers, for decoders that read fixed positions: a
    // position the answer does not reach reads zero.
    std::span<const std::uint8_t> Work;

    // Byte pos of the data; zero where the answer does not reach.
    std::uint8_t At(std::size_t pos) const { return pos < Data.size() ? Data[pos] : 0; }
    // Up to length characters from byte pos, ending at the first zero, in the unit's code page.
    std::string Text(std::size_t pos, std::size_t length) const;
};

// What the accept step made of the answer in the link's buffers.
enum class AnswerVerdict {
    Accepted, // the unit's answer, for its decoder
    Foreign,  // not addressed to the tester, or from none of the unit's addresses: not even traced
    Cut,      // a frame cut short: traced as it came, never decoded (its missing bytes are not zeros)
    Empty,    // traced; it holds no service id
    Negative, // traced, its code's text shown
    Confirms, // traced; the link's own answer that tells the unit is there
};

struct Acceptance {
    AnswerVerdict Verdict = AnswerVerdict::Foreign;
    // The answer, for every verdict that traced a whole frame.
    velmotra::Answer Answer;

    explicit operator bool() const { return Verdict == AnswerVerdict::Accepted; }
    bool Negative() const { return Verdict == AnswerVerdict::Negative; }
    // A negative answer's refused service id, and its code where the answer holds one.
    std::uint8_t RefusedService() const { return Answer.At(1); }
    std::optional<std::uint8_t> Code() const;
};

} // namespace velmotra
