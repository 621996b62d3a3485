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
// Without "ATAL" the adapter takes at most this many data bytes for a K-line message, both ways; with it,
// one more to send and any number to receive.
constexpr std::size_t ShortDataBytes = 7;
// "ATSW" counts in these.
constexpr auto WakeupUnit = 20ms;
// "ATWM" takes one to six bytes.
constexpr std::size_t MaxWakeupBytes = 6;
// "ATBD" shows the length and this many bytes of the last message.
constexpr std::size_t DumpBytes = 12;
constexpr std::size_t MaxTyped = 64;
constexpr int FastInit = 5;

// What "ATDP" says for each protocol number.
constexpr std::string_view ProtocolNames[] = {
    "AUTO",
    "SAE J1850 PWM",
    "SAE J1850 VPW",
    "ISO 9141-2",
    "ISO 14230-4 (KWP 5BAUD)",
    "ISO 14230-4 (KWP FAST)",
    "ISO 15765-4 (CAN 11/500)",
    "ISO 15765-4 (CAN 29/500)",
    "ISO 15765-4 (CAN 11/250)",
    "ISO 15765-4 (CAN 29/250)",
    "SAE J1939 (CAN 29/250)",
    "USER1 (CAN 11/125)",
    "USER2 (CAN 11/50)",
};
constexpr int ProtocolCount = static_cast<int>(std::size(ProtocolNames));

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

std::string Hex2(std::uint8_t byte) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    return hex;
}

// The header's size in a K-line frame: format, target, source, and the length byte when the format byte
// holds no length.
std::size_t HeaderSize(std::span<const std::uint8_t> frame) {
    return !frame.empty() && (frame[0] & 0x3F) == 0 ? 4 : 3;
}

} // namespace

VirtualElm::VirtualElm(std::shared_ptr<VirtualCar> car, LineQueue& line, int baud)
    : car_(std::move(car)), line_(line), baud_(baud) {}

VirtualElm::State VirtualElm::Defaults() const {
    State state;
    state.Current = stored_;
    return state;
}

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
        // The chip ignores control characters other than the carriage return (a line feed after it, a NUL):
        // they neither stop a reply nor join a command.
        if (byte < 0x20 && byte != '\r') continue;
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

void VirtualElm::KeepAlive(Clock::time_point until) {
    const auto period = state_.WakeupPeriod;
    if (!state_.Connected || period <= 0ms || state_.WakeupMessage.empty()) return;
    std::vector<std::uint8_t> frame = state_.WakeupMessage;
    frame.push_back(Checksum(frame));
    while (busIdleSince_ + period <= until) {
        busIdleSince_ += period;
        // The units' answers to it are of no interest to the adapter.
        car_->Request(frame, false, busIdleSince_);
        lastSent_ = frame;
    }
}

void VirtualElm::Execute(const std::string& command, Clock::time_point at) {
    KeepAlive(at);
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
    const auto set = [](bool& flag, bool value) {
        return [&flag, value](std::string_view) -> std::optional<std::string> {
            flag = value;
            return "OK";
        };
    };
    const auto ok = [](std::string_view) -> std::optional<std::string> { return "OK"; };
    const auto reset = [this, &at](std::string_view) -> std::optional<std::string> {
        state_ = Defaults();
        at += ResetTime;
        return std::string("\r") + Version;
    };
    // "5" or "A5": the protocol, and whether the adapter may search others when it fails.
    const auto protocolOf = [](std::string_view arg) -> std::optional<Protocol> {
        const bool automatic = arg.size() == 2 && arg[0] == 'A';
        if (automatic) arg.remove_prefix(1);
        if (arg.size() != 1) return std::nullopt;
        const int number = HexDigitValue(arg[0]);
        if (number < 0 || number >= ProtocolCount) return std::nullopt;
        return Protocol{number, automatic || number == 0};
    };
    const auto useProtocol = [this, &s, protocolOf](bool store) {
        return [this, &s, protocolOf, store](std::string_view arg) -> std::optional<std::string> {
            const auto protocol = protocolOf(arg);
            if (!protocol) return std::nullopt;
            s.Current = *protocol;
            if (store) stored_ = *protocol;
            s.Connected = false;
            return "OK";
        };
    };
    struct Command {
        AtEntry Entry;
        Handler Run;
    };
    const Command commands[] = {
        {{"Z", 0, 0}, reset},
        {{"WS", 0, 0}, reset},
        {{"D", 0, 0},
         [this, &s](std::string_view) -> std::optional<std::string> {
             const bool echo = s.Echo;
             s = Defaults();
             s.Echo = echo;
             return "OK";
         }},
        {{"I", 0, 0}, [](std::string_view) -> std::optional<std::string> { return Version; }},
        {{"@1", 0, 0},
         [](std::string_view) -> std::optional<std::string> { return "OBDII to RS232 Interpreter"; }},
        {{"RV", 0, 0}, [](std::string_view) -> std::optional<std::string> { return "12.6V"; }},
        {{"DPN", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             const char digit = "0123456789ABC"[s.Current.Number];
             return (s.Current.Automatic ? "A" : "") + std::string(1, digit);
         }},
        {{"DP", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             const std::string name(ProtocolNames[s.Current.Number]);
             if (s.Current.Number == 0 || !s.Current.Automatic) return name;
             return "AUTO, " + name;
         }},
        {{"E", 1, 1}, setFlag(s.Echo)},
        {{"L", 1, 1}, setFlag(s.Linefeeds)},
        {{"S", 1, 1}, setFlag(s.Spaces)},
        {{"H", 1, 1}, setFlag(s.Headers)},
        // The memory keeps the last protocol over a power cut; there is no power to cut here.
        {{"M", 1, 1}, [&ok](std::string_view arg) { return Switch(arg) ? ok(arg) : std::nullopt; }},
        {{"AL", 0, 0}, set(s.LongMessages, true)},
        {{"NL", 0, 0}, set(s.LongMessages, false)},
        {{"AR", 0, 0}, ok},
        {{"AT", 1, 1},
         [](std::string_view arg) -> std::optional<std::string> {
             if (arg != "0" && arg != "1" && arg != "2") return std::nullopt;
             return "OK";
         }},
        {{"KW", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             return "1:" + Hex2(s.KeyBytes[0]) + " 2:" + Hex2(s.KeyBytes[1]);
         }},
        {{"KW", 1, 1}, [&ok](std::string_view arg) { return Switch(arg) ? ok(arg) : std::nullopt; }},
        {{"SW", 2, 2},
         [&s](std::string_view arg) -> std::optional<std::string> {
             if (!AllHex(arg)) return std::nullopt;
             s.WakeupPeriod = WakeupUnit * HexToBytes(arg).front();
             return "OK";
         }},
        {{"WM", 2, 2 * MaxWakeupBytes},
         [&s](std::string_view arg) -> std::optional<std::string> {
             if (!AllHex(arg) || arg.size() % 2 != 0) return std::nullopt;
             s.WakeupMessage = HexToBytes(arg);
             return "OK";
         }},
        {{"ST", 2, 2},
         [&s](std::string_view arg) -> std::optional<std::string> {
             if (!AllHex(arg)) return std::nullopt;
             const auto value = HexToBytes(arg);
             s.Timeout = value.empty() || value[0] == 0 ? 200ms : std::chrono::milliseconds(value[0] * 4);
             return "OK";
         }},
        {{"SP", 1, 2}, useProtocol(true)},
        {{"TP", 1, 2}, useProtocol(false)},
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
             if (s.Current.Number != FastInit) return std::nullopt;
             return BusInit(at) ? "BUS INIT: OK" : "BUS INIT: ERROR";
         }},
        // The next request goes out without waking the bus.
        {{"BI", 0, 0},
         [&s](std::string_view) -> std::optional<std::string> {
             s.Connected = true;
             return "OK";
         }},
        {{"CS", 0, 0}, [](std::string_view) -> std::optional<std::string> { return "T:00 R:00"; }},
        {{"BD", 0, 0},
         [this](std::string_view) -> std::
                                      optional<std::string> {
                                          // The length, then the message's first bytes, the rest of the dump
                                          // zeros.
                                          std::vector<std::uint8_t> dump(DumpBytes + 1, 0);
                                          const std::size_t count = std::min(lastSent_.size(), DumpBytes);
                                          dump[0] = static_cast<std::uint8_t>(count);
                                          for (std::size_t i = 0; i < count; ++i)
                                              dump[i + 1] = lastSent_[i];
                                          return HexText(dump);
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
    lastSent_ = frame;
    const auto byteTime = VirtualAdapter::ByteTime(VirtualAdapter::LineBaud);
    at += WakePattern + byteTime * static_cast<int>(frame.size());
    bool woken = false;
    auto end = at;
    for (const auto& burst : car_->Request(frame, true, at)) {
        end += burst.Gap + byteTime * static_cast<int>(burst.Data.size());
        if (burst.Data.size() > 5 && burst.Data[3] == 0xC1) {
            woken = true;
            state_.KeyBytes = {burst.Data[4], burst.Data[5]};
        }
    }
    at = woken ? end + AfterFrameWait : at + state_.Timeout;
    state_.Connected = woken;
    busIdleSince_ = at;
    return woken;
}

std::string VirtualElm::HexText(std::span<const std::uint8_t> bytes) const {
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty() && state_.Spaces) text += ' ';
        text += Hex2(b);
    }
    return text;
}

std::string VirtualElm::FrameLine(std::span<const std::uint8_t> frame) const {
    std::span<const std::uint8_t> shown = frame;
    if (!state_.Headers && frame.size() > 4) {
        const std::size_t head = HeaderSize(frame);
        shown = frame.size() > head + 1 ? frame.subspan(head, frame.size() - head - 1) : frame.subspan(0, 0);
    }
    std::string text = HexText(shown);
    const auto size = FrameSize(frame);
    const bool whole = size && *size == frame.size();
    if (!whole || Checksum(frame.first(frame.size() - 1)) != frame.back()) text += " <DATA ERROR";
    return text + LineEnd();
}

std::string VirtualElm::Request(const std::string& hex, Clock::time_point& at) {
    const std::size_t maxData = state_.LongMessages ? ShortDataBytes + 1 : ShortDataBytes;
    if (!AllHex(hex) || hex.size() % 2 != 0 || hex.size() / 2 > maxData) return "?" + LineEnd();
    if (state_.Current.Number != FastInit) return "UNABLE TO CONNECT" + LineEnd();
    const auto data = HexToBytes(hex);

    bool woken = false;
    if (!state_.Connected) {
        // No dots: those mark the seconds of a slow initialisation, while its address goes out at 5 baud.
        Say("BUS INIT: ", at);
        if (!BusInit(at)) return "ERROR" + LineEnd();
        Say("OK" + LineEnd(), at);
        woken = true;
    }
    std::vector<std::uint8_t> frame{static_cast<std::uint8_t>((state_.Header[0] & 0xC0) | data.size()),
                                    state_.Header[1], state_.Header[2]};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Checksum(frame));
    lastSent_ = frame;
    const auto byteTime = VirtualAdapter::ByteTime(VirtualAdapter::LineBaud);
    at += byteTime * static_cast<int>(frame.size());

    // Walk the bursts as the adapter hears them: each frame is printed when its last byte is in, and the
    // adapter stops listening once the line has been quiet for its wait. Without "ATAL" it keeps no more of
    // a frame than the header, seven data bytes and one byte in the checksum's place, and the rest of that
    // frame goes unheard: what it prints does not add up, and is marked so.
    std::vector<std::uint8_t> heard;
    std::size_t unheard = 0;
    auto lineEnd = at;
    auto wait = std::chrono::duration_cast<Clock::duration>(state_.Timeout);
    bool any = false;
    const auto print = [&](Clock::time_point when) {
        Say(FrameLine(heard), when);
        wait = IsPendingFrame(heard) ? Clock::duration(PendingWait) : Clock::duration(AfterFrameWait);
        heard.clear();
        any = true;
    };
    for (const auto& burst : car_->Request(frame, woken, at)) {
        if (burst.Gap > wait) break;
        auto byteAt = lineEnd + burst.Gap;
        for (std::uint8_t b : burst.Data) {
            byteAt += byteTime;
            if (unheard > 0) {
                --unheard;
                continue;
            }
            heard.push_back(b);
            const auto size = FrameSize(heard);
            if (!size) continue;
            const std::size_t kept = HeaderSize(heard) + ShortDataBytes + 1;
            if (!state_.LongMessages && *size > kept && heard.size() == kept) {
                unheard = *size - kept;
                print(byteAt);
            } else if (heard.size() >= *size) {
                print(byteAt);
            }
        }
        lineEnd = byteAt;
    }
    if (!heard.empty()) print(lineEnd);
    at = any ? lineEnd + AfterFrameWait : lineEnd + state_.Timeout;
    busIdleSince_ = at;
    return any ? std::string{} : "NO DATA" + LineEnd();
}

} // namespace velmotra
