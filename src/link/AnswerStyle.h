#pragma once

#include <array>

namespace velmotra {

// A byte of an answer as a style rule names it: any value, or none (the rule's place is unused).
inline constexpr int AnyByte = -1;
inline constexpr int NoByte = -2;

// The answers of one service id whose trace line carries their readable text part: those whose byte after
// the service id is one of Seconds.
struct AnswerTextRule {
    int Sid = NoByte;
    std::array<int, 3> Seconds{NoByte, NoByte, NoByte};
};

// How the answer lines of one trace log look: which answers carry their readable text part, and how a line
// ends. Whoever opens the log gives it; the link knows no more of the one that talks to it.
struct AnswerStyle {
    std::array<AnswerTextRule, 2> Rules{};
    const char* LineEnd = "\n\n";
};

// The readable part of every answer, and a blank line after each.
inline constexpr AnswerStyle TextOfEveryAnswer{{AnswerTextRule{AnyByte, {AnyByte, NoByte, NoByte}}}, "\n\n"};

} // namespace velmotra
