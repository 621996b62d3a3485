/*
 * Turns one answer line of a car file into tokens and renders those tokens into bytes for each
 * request. Parse splits the text before the first tab into words. ParseToken turns each word into
 * a literal byte, a checksum, a copy of a request byte or a wave. RestoreLoggedChecksum then
 * appends a checksum when a plain-byte line ends in a frame that lacks only its checksum. Render
 * walks the tokens and uses FrameSize to track where the current frame starts, so that each
 * checksum covers only its own frame; waves are evaluated at the seconds since the car was
 * created.
 */
#include "AnswerTemplate.h"

#include "CarFileTokens.h"

#include "link/Frame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace velmotra {

namespace {

// The word before the parenthesis selects the shape, the byte count and the byte order; Width also
// sets the largest allowed Low and High (0xFF or 0xFFFF).
struct WaveForm {
    std::string_view Name;
    bool Sine;
    int Width;
    bool LowFirst;
};

// A "16" suffix gives two bytes, high byte first; an added "le" puts the low byte first.
constexpr WaveForm WaveForms[] = {
    {"sin", true, 1, false},    {"saw", false, 1, false},   {"sin16", true, 2, false},
    {"saw16", false, 2, false}, {"sin16le", true, 2, true}, {"saw16le", false, 2, true},
};

// Periods outside this range make no sense for a value on a diagnostic screen, and a tiny one would
// overflow the phase.
constexpr double ShortestPeriodS = 0.001;
constexpr double LongestPeriodS = 1e6;

// Succeeds only if the whole text is consumed, so "12a" fails, and so does a value too large for
// int; a leading '-' is accepted, which leaves negative values to the caller's range checks.
bool ParseWhole(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Fixed notation only: "1e3" stops at the 'e' and fails the end check; "0.5" passes, while
// "0.0001" is rejected as shorter than ShortestPeriodS.
bool ParsePeriod(std::string_view text, double& seconds) {
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) &&
           seconds >= ShortestPeriodS && seconds <= LongestPeriodS;
}

// Keeps empty parts: "" gives one empty part and "1,,2" gives three, so "sin()" fails the caller's
// count of three.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

} // namespace

// Every byte becomes a Literal; no checksum is restored here.
AnswerTemplate::AnswerTemplate(const Bytes& bytes) {
    for (std::uint8_t byte : bytes)
        tokens_.push_back(Literal{byte});
}

// Phase is the fraction of the current period, in [0,1). Worked example, sin(0,255,10) at 2.5 s:
// phase 0.25, sin(pi/2) = 1, value 255. saw(0,255,10) at 2.5 s gives 63.75, which rounds to 64. A
// Low above High gives a falling value.
unsigned AnswerTemplate::Wave::Value(double seconds) const {
    double phase = std::fmod(seconds / PeriodS, 1.0);
    // fmod keeps the sign of a negative time, so the phase is shifted back into [0,1).
    if (phase < 0) phase += 1.0;
    const double level = Sine ? 0.5 + 0.5 * std::sin(2 * std::numbers::pi * phase) : phase;
    const double top = Width == 1 ? 0xFF : 0xFFFF;
    return static_cast<unsigned>(std::clamp(std::round(Low + (High - Low) * level), 0.0, top));
}

std::optional<AnswerTemplate::Token> AnswerTemplate::ParseToken(const std::string& text,
                                                                std::size_t requestSize, std::string& error) {
    // The tests run in this order: checksum, hex byte, request copy, then computed form.
    if (text == "cs" || text == "CS") return Sum{};
    if (const auto byte = HexByte(text)) return Literal{*byte};
    // A lone "r" falls through to the not-hex error; digits too large for int fail ParseWhole and
    // get the same out-of-range message.
    if (text.size() > 1 && text[0] == 'r' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int index = 0;
        if (!ParseWhole(std::string_view(text).substr(1), index) ||
            static_cast<std::size_t>(index) >= requestSize) {
            error = "байт запроса за концом его данных: " + text;
            return std::nullopt;
        }
        return RequestByte{static_cast<std::size_t>(index)};
    }
    const auto open = text.find('(');
    if (open == std::string::npos) {
        error = "не шестнадцатеричный байт: " + text;
        return std::nullopt;
    }
    // Set in advance so that every early nullopt below carries it; it is cleared only on success.
    error = "неверный вычисляемый байт: " + text;
    const auto form = std::find_if(std::begin(WaveForms), std::end(WaveForms), [&](const WaveForm& f) {
        return f.Name == std::string_view(text).substr(0, open);
    });
    if (form == std::end(WaveForms) || text.back() != ')') return std::nullopt;
    // Takes the text between the parentheses without the ')': for "sin(0,255,10)", open is 3, the
    // size is 13 and the length is 13-3-2 = 8, giving "0,255,10".
    const auto args = SplitCommas(std::string_view(text).substr(open + 1, text.size() - open - 2));
    const int top = form->Width == 1 ? 0xFF : 0xFFFF;
    int low = 0;
    int high = 0;
    double period = 0;
    // sin(0,300,1) fails because 300 > 0xFF, while sin16(0,300,1) is accepted.
    if (args.size() != 3 || !ParseWhole(args[0], low) || !ParseWhole(args[1], high) ||
        !ParsePeriod(args[2], period) || low < 0 || low > top || high < 0 || high > top)
        return std::nullopt;
    error.clear();
    return Wave{form->Sine, form->Width, form->LowFirst, double(low), double(high), period};
}

std::optional<AnswerTemplate> AnswerTemplate::Parse(std::string_view text, std::size_t requestSize,
                                                    std::string& error) {
    AnswerTemplate answer;
    // With no tab, find returns npos and the whole text is used; the first bad word stops parsing,
    // and error holds its reason.
    for (const auto& word : Tokens(text.substr(0, text.find('\t')))) {
        auto token = ParseToken(word, requestSize, error);
        if (!token) return std::nullopt;
        answer.tokens_.push_back(*token);
    }
    answer.RestoreLoggedChecksum();
    return answer;
}

// The trace log writes an answer as its header's length plus four bytes, which for a frame with a separate
// length byte leaves out the checksum. A line of plain bytes whose last frame is such a frame lacking just
// its checksum is a logged answer, and gets the checksum back, so that a recorded car replays whole.
void AnswerTemplate::RestoreLoggedChecksum() {
    // Any computed token ends the check, so only plain-byte lines are changed.
    Bytes bytes;
    for (const auto& token : tokens_) {
        const auto* literal = std::get_if<Literal>(&token);
        if (!literal) return;
        bytes.push_back(literal->Value);
    }
    std::size_t start = 0;
    // Steps frame by frame; a frame whose size FrameSize cannot tell stops the check.
    while (start < bytes.size()) {
        const auto rest = std::span<const std::uint8_t>(bytes).subspan(start);
        const auto size = FrameSize(rest);
        if (!size) return;
        if (rest.size() < *size) {
            // Only a final frame that starts with 0x80 and is exactly one byte short gets a Sum;
            // any other short frame is left as it is.
            if (rest[0] == 0x80 && rest.size() + 1 == *size) tokens_.push_back(Sum{});
            return;
        }
        start += *size;
    }
}

Bytes AnswerTemplate::Render(std::span<const std::uint8_t> request, Clock::duration sinceCreated) const {
    const double seconds = std::chrono::duration<double>(sinceCreated).count();
    Bytes bytes;
    // A frame starts at the start of the line and after each checksum or complete frame.
    std::size_t frameStart = 0;
    // Once the current frame reaches the length its header gives, a new frame begins, so a later
    // checksum does not count earlier frames.
    const auto put = [&](unsigned value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        const auto size = FrameSize(std::span(bytes).subspan(frameStart));
        if (size && bytes.size() - frameStart == *size) frameStart = bytes.size();
    };
    for (const auto& token : tokens_) {
        if (std::holds_alternative<Sum>(token)) {
            // The checksum covers the bytes since frameStart and always closes the frame.
            bytes.push_back(Checksum(std::span(bytes).subspan(frameStart)));
            frameStart = bytes.size();
        } else if (const auto* literal = std::get_if<Literal>(&token)) {
            put(literal->Value);
        } else if (const auto* copy = std::get_if<RequestByte>(&token)) {
            // A request shorter than the index gives 0.
            put(copy->Index < request.size() ? request[copy->Index] : 0);
        } else if (const auto* wave = std::get_if<Wave>(&token)) {
            const unsigned value = wave->Value(seconds);
            if (wave->Width == 1) {
                put(value);
            } else {
                // For the value 0x1234, high-first puts 0x12 then 0x34; LowFirst puts 0x34 then
                // 0x12.
                put(wave->LowFirst ? value & 0xFF : value >> 8);
                put(wave->LowFirst ? value >> 8 : value & 0xFF);
            }
        }
    }
    return bytes;
}

} // namespace velmotra
