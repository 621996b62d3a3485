/*
 * Reads text from an answer's data and the code from a negative answer.
 */
#include "Answer.h"

#include "Cp1251.h"

namespace velmotra {

std::string Answer::Text(std::size_t pos, std::size_t length) const {
    std::string text;
    for (std::size_t i = pos; i - pos < length && At(i) != 0; ++i)
        text += static_cast<char>(At(i));
    return Cp1251ToUtf8(text);
}

std::optional<std::uint8_t> Acceptance::Code() const {
    // The code is the third data byte, after the negative id and the refused service, so a shorter
    // answer has none.
    if (!Negative() || Answer.Data.size() < 3) return std::nullopt;
    return Answer.Data[2];
}

} // namespace velmotra
