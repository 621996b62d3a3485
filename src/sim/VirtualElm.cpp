#include "VirtualElm.h"

#include "VirtualAdapter.h"

#include "link/Frame.h"
#include "link/Hex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace velmotra {

namespace {

using namespace std::chrono_literals;

// How long a reset takes before the adapter names itself.
constexpr auto ResetTime = 100ms;
// The fast initialisation: 25 ms low, 25 ms high, then StartCommunication.
constexpr auto WakePattern = 50ms;
// With adaptive timing the adapter stops listening this long after a frame when no further one begins.
constexpr auto AfterFrameWait = 30ms;
// After "response pending" the adapter listens for the real answer this long.
constexpr auto PendingWait = 5000ms;
// The adapter takes at most this many data bytes for a K-line message.
constexpr std::size_t MaxDataBytes = 7;
constexpr std::size_t MaxTyped = 64;

using Handler = std::function<std::optional<std::string>(std::string_view arg)>;

struct AtEntry {
    std::string_view Name;
    // The argument's allowed lengths: an exact command takes none.
    std::size_t MinArg;
    std::size_t MaxArg;
};

bool AllHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

std::optional<bool> Switch(std::string_view arg) {
    if (arg == "0") return false;
    if (arg == "1") return true;
    return std::nullopt;
}

} // namespace

VirtualElm::VirtualElm(std::shared_ptr<VirtualCar> car, LineQueue& line, int baud)
    : car_(std::move(car)), line_(line), baud_(baud) {}

void VirtualElm::Say(const std::string& text, Clock::time_point at) {
    const auto charTime = VirtualAdapter::ByteTime(baud_);
    const auto start = std::max(at, lastText_);
    line_.Push(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), start, charTime);
    lastText_ = start + charTime * static_cast<int>(text.size());
}

void VirtualElm::Written(std::span<const std::uint8_t> bytes, int baud, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (!car_->AdapterPresent() || baud != baud_) return;
    const auto charTime = VirtualAdapter::ByteTime(baud);
    for (std::uint8_t byte : bytes) {
        at += charTime;
        if (at < busyUntil_) {
            // A character while a reply is still going out stops it; the character itself is lost.
            line_.DropFrom(at);
            lastText_ = at;
            Say("STOPPED\r\r>", at);
            busyUntil_ = lastText_;
            typed_.clear();
            continue;
        }
        const char c = static_cast<char>(byte);
        if (state_.Echo) Say(std::string(1, c), at);
        if (c == '\r') {
            const std::string command = typed_.empty() ? last_ : typed_;
            typed_.clear();
            last_ = command;
            Execute(command, at);
            busyUntil_ = lastText_;
        } else if (!std::isspace(static_cast<unsigned char>(c)) && typed_.size() < MaxTyped) {
            typed_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
}

void VirtualElm::Execute(const std::string& command, Clock::time_point at) {
    std::string reply;
    if (command.starts_with("AT")) {
        const auto text = AtCommand(command.substr(2), at);
        reply = (text ? *text : "?") + LineEnd();
    } else if (!command.empty()) {
        // A request prints its own lines as the frames come.
        reply = Request(command, at);
    }
    Say(reply + LineEnd() + ">", at);
}

std::optional<std::string> VirtualElm::AtCommand(const std::string& command, Clock::time_point& at) {
    State& s = state_;
    const auto setFlag = [](bool& flag) {
        return [&flag](std::string_view arg) -> std::optional<std::string> {
            const auto on = Switch(arg);
            if (!on) return std::nullopt;
            flag = *on;
            return "OK";
        };
    };
    const auto ok = [](std::string_view) -> std::optional<std::string> { return "OK"; };
    const auto reset = [this, &at](std::string_view) -> std::optional<std::string> {
        state_ = State{};
        at += ResetTime;
        return std::string("\r") + Version;
    };
    struct Command {
        AtEntry Entry;
        Handler Run;
    };
    const Command commands[] = {
        {{"Z", 0, 0}, reset},
        {{"WS", 0, 0}, reset},
        {{"D", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             const bool echo = s.Echo;
             s = State{};
             s.Echo = echo;
             return "OK";
         }},
        {{"I", 0, 0}, [](std::string_view) -> std::optional<std::string> { return Version; }},
        {{"@1", 0, 0},
         [](std::string_view) -> std::optional<std::string> { return "OBDII to RS232 Interpreter"; }},
        {{"RV", 0, 0}, [](std::string_view) -> std::optional<std::string> { return "12.6V"; }},
        {{"DPN", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> { return std::string(1, s.Protocol); }},
        {{"DP", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             return s.Protocol == '5' ? "ISO 14230-4 (KWP FAST)" : "AUTO";
         }},
        {{"E", 1, 1}, setFlag(s.Echo)},
        {{"L", 1, 1}, setFlag(s.Linefeeds)},
        {{"S", 1, 1}, setFlag(s.Spaces)},
        {{"H", 1, 1}, setFlag(s.Headers)},
        {{"AT", 1, 1},
         [](std::string_view arg) -> std::optional<std::string> {
             if (arg != "0" && arg != "1" && arg != "2") return std::nullopt;
             return "OK";
         }},
        {{"KW", 1, 1}, [&ok](std::string_view arg) { return Switch(arg) ? ok(arg) : std::nullopt; }},
        {{"SW", 2, 2}, [&ok](std::string_view arg) { return AllHex(arg) ? ok(arg) : std::nullopt; }},
        {{"ST", 2, 2},
         [&s](std::string_view arg) -> std::optional<std::string> {
             if (!AllHex(arg)) return std::nullopt;
             const auto value = HexToBytes(arg);
             s.Timeout = value.empty() || value[0] == 0 ? 200ms : std::chrono::milliseconds(value[0] * 4);
             return "OK";
         }},
        {{"SP", 1, 2},
         [&s](std::string_view arg) -> std::optional<std::string> {
             if (arg.size() == 2 && arg[0] == 'A') arg.remove_prefix(1);
             if (arg.size() != 1 || HexDigitValue(arg[0]) < 0 || HexDigitValue(arg[0]) > 0xC)
                 return std::nullopt;
             s.Protocol = arg[0];
             s.Connected = false;
             return "OK";
         }},
        {{"PC", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             s.Connected = false;
             return "OK";
         }},
        {{"SH", 6, 6},
         [&s](std::string_view arg) -> std::optional<std::string> {
             if (!AllHex(arg)) return std::nullopt;
             const auto bytes = HexToBytes(arg);
             std::copy_n(bytes.begin(), 3, s.Header.begin());
             return "OK";
         }},
        {{"FI", 0, 0},
         [this, &s, &at](std::string_view) -> std::optional<std::string> {
             if (s.Protocol != '5') return std::nullopt;
             return BusInit(at) ? "BUS INIT: OK" : "BUS INIT: ERROR";
         }},
    };
    // Longer names first, so that "DPN" is not read as "DP" with an argument.
    for (const auto& entry : commands) {
        const auto name = entry.Entry.Name;
        if (!command.starts_with(name)) continue;
        const std::string_view arg = std::string_view(command).substr(name.size());
        if (arg.size() < entry.Entry.MinArg || arg.size() > entry.Entry.MaxArg) continue;
        return entry.Run(arg);
    }
    return std::nullopt;
}

bool VirtualElm::BusInit(Clock::time_point& at) {
    const std::uint8_t format = static_cast<std::uint8_t>((state_.Header[0] & 0xC0) | 1);
    std::vector<std::uint8_t> frame{format, state_.Header[1], state_.Header[2], SidStartCommunication, 0};
    frame.back() = Checksum(std::span(frame).first(4));
    const auto byteTime = VirtualAdapter::ByteTime(VirtualAdapter::LineBaud);
    at += WakePattern + byteTime * static_cast<int>(frame.size());
    bool woken = false;
    auto end = at;
    for (const auto& burst : car_->Request(frame, true, at)) {
        end += burst.Gap + byteTime * static_cast<int>(burst.Data.size());
        if (burst.Data.size() > 3 && burst.Data[3] == 0xC1) woken = true;
    }
    at = woken ? end + AfterFrameWait : at + state_.Timeout;
    state_.Connected = woken;
    return woken;
}

std::string VirtualElm::FrameLine(std::span<const std::uint8_t> frame) const {
    std::span<const std::uint8_t> shown = frame;
    if (!state_.Headers && frame.size() > 4) {
        const std::size_t head = frame[0] == 0x80 ? 4 : 3;
        shown = frame.size() > head + 1 ? frame.subspan(head, frame.size() - head - 1) : frame.subspan(0, 0);
    }
    std::string text;
    for (std::uint8_t b : shown) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        if (!text.empty() && state_.Spaces) text += ' ';
        text += hex;
    }
    const auto size = FrameSize(frame);
    const bool whole = size && *size == frame.size();
    if (!whole || Checksum(frame.first(frame.size() - 1)) != frame.back()) text += " <DATA ERROR";
    return text + LineEnd();
}

std::string VirtualElm::Request(const std::string& hex, Clock::time_point& at) {
    if (!AllHex(hex) || hex.size() % 2 != 0 || hex.size() / 2 > MaxDataBytes) return "?" + LineEnd();
    if (state_.Protocol != '5') return "UNABLE TO CONNECT" + LineEnd();
    const auto data = HexToBytes(hex);

    bool woken = false;
    if (!state_.Connected) {
        Say("BUS INIT: ...", at);
        if (!BusInit(at)) return "ERROR" + LineEnd();
        Say("OK" + LineEnd(), at);
        woken = true;
    }
    std::vector<std::uint8_t> frame{static_cast<std::uint8_t>((state_.Header[0] & 0xC0) | data.size()),
                                    state_.Header[1], state_.Header[2]};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Checksum(frame));
    const auto byteTime = VirtualAdapter::ByteTime(VirtualAdapter::LineBaud);
    at += byteTime * static_cast<int>(frame.size());

    // Walk the bursts as the adapter hears them: each frame is printed when its last byte is in, and the
    // adapter stops listening once the line has been quiet for its wait.
    std::vector<std::uint8_t> heard;
    auto lineEnd = at;
    auto wait = std::chrono::duration_cast<Clock::duration>(state_.Timeout);
    bool any = false;
    for (const auto& burst : car_->Request(frame, woken, at)) {
        if (burst.Gap > wait) break;
        auto byteAt = lineEnd + burst.Gap;
        for (std::uint8_t b : burst.Data) {
            byteAt += byteTime;
            heard.push_back(b);
            const auto size = FrameSize(heard);
            if (!size || heard.size() < *size) continue;
            Say(FrameLine(heard), byteAt);
            wait = IsPendingFrame(heard) ? Clock::duration(PendingWait) : Clock::duration(AfterFrameWait);
            heard.clear();
            any = true;
        }
        lineEnd = byteAt;
    }
    if (!heard.empty()) {
        Say(FrameLine(heard), lineEnd);
        any = true;
    }
    at = any ? lineEnd + AfterFrameWait : lineEnd + state_.Timeout;
    return any ? std::string{} : "NO DATA" + LineEnd();
}

} // namespace velmotra
