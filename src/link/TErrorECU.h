#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace velmotra {

// The display text of a negative-response code.
const std::string& ResponseCodeText(std::uint8_t code);

// Keeps the text of the last response code looked up, for the windows' status bars.
class TErrorECU {
public:
    std::string Lookup(std::uint8_t code);
    std::string Text() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
};

} // namespace velmotra
