#pragma once

#include "VirtualUnit.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmotra {

// An answer line of a car file: bytes as they stand, checksums ("cs"), and bytes computed when the answer
// is sent: a copy of a request byte ("r2") or a value that moves with time ("sin(0,255,10)", "saw16(…)").
// A checksum counts every byte of its frame before it, computed ones included.
class AnswerTemplate {
public:
    using Clock = std::chrono::steady_clock;

    AnswerTemplate() = default;
    // Bytes sent as they stand.
    explicit AnswerTemplate(const Bytes& bytes);

    // The tokens of an answer line (blank-separated, up to a tab). requestSize is the number of data bytes
    // of the entry's request, the bytes "rN" may copy. Nothing, and the reason in error, for a malformed
    // token.
    static std::optional<AnswerTemplate> Parse(std::string_view text, std::size_t requestSize,
                                               std::string& error);

    // The answer to request (its data bytes, service id first), sinceCreated after the car was created.
    Bytes Render(std::span<const std::uint8_t> request, Clock::duration sinceCreated) const;

private:
    struct Literal {
        std::uint8_t Value;
    };
    struct Sum {};
    struct RequestByte {
        std::size_t Index;
    };
    struct Wave {
        bool Sine; // else a ramp up that starts over
        int Width; // bytes: 1, or 2 high byte first unless LowFirst
        bool LowFirst;
        double Low, High, PeriodS;
        unsigned Value(double seconds) const;
    };
    using Token = std::variant<Literal, Sum, RequestByte, Wave>;

    void RestoreLoggedChecksum();
    static std::optional<Token> ParseToken(const std::string& text, std::size_t requestSize,
                                           std::string& error);

    std::vector<Token> tokens_;
};

} // namespace velmotra
