#pragma once

#include "link/Frame.h"
#include "link/Hex.h"
#include "sim/VirtualUnit.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra::test {

// Writes a car file entry by entry: a request's data and the answer's data, framed and summed as a unit
// frames them, so a test states only what the unit says.
class CarText {
public:
    using Bytes = std::vector<std::uint8_t>;

    CarText& Entry(std::uint8_t address, const Bytes& request, const Bytes& answer) {
        Bytes frame(request.size() + 5);
        frame.resize(static_cast<std::size_t>(BuildFrame(frame, address, request)));
        text_ += "Запрос:\t" + BytesToHexSpaced(frame) + "\n";
        text_ += "Ответ:\t" + BytesToHexSpaced(AnswerFrame(address, answer)) + "\n";
        return *this;
    }
    // An identification answer 5A <option> and the text.
    CarText& Ident(std::uint8_t address, std::uint8_t option, std::string_view text) {
        Bytes answer{0x5A, option};
        answer.insert(answer.end(), text.begin(), text.end());
        return Entry(address, {0x1A, option}, answer);
    }
    CarText& Line(std::string_view line) {
        text_ += std::string(line) + "\n";
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace velmotra::test
