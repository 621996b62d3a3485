#include "ElmReply.h"

#include "Frame.h"
#include "Hex.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velmotra {

namespace {

constexpr char Prompt = '>';

struct KnownLine {
    std::string_view Start;
    ElmOutcome Outcome;
};

// Lines the adapter writes in place of an answer. Progress messages ("SEARCHING...", "BUS INIT: OK") are not
// in the table: they precede the answer and say nothing about it.
constexpr std::array<KnownLine, 16> KnownLines{{
    {"NO DATA", ElmOutcome::NoData},
    {"?", ElmOutcome::Unknown},
    {"STOPPED", ElmOutcome::Stopped},
    {"BUFFER FULL", ElmOutcome::Error},
    {"BUS BUSY", ElmOutcome::Error},
    {"BUS ERROR", ElmOutcome::Error},
    {"CAN ERROR", ElmOutcome::Error},
    {"DATA ERROR", ElmOutcome::Error},
    {"<DATA ERROR", ElmOutcome::Error},
    {"<RX ERROR", ElmOutcome::Error},
    {"FB ERROR", ElmOutcome::Error},
    {"UNABLE TO CONNECT", ElmOutcome::Error},
    {"LV RESET", ElmOutcome::Error},
    {"LP ALERT", ElmOutcome::Error},
    {"ACT ALERT", ElmOutcome::Error},
    {"ERR", ElmOutcome::Error},
}};

// Marks the adapter puts right after the bytes of a frame it received badly, with or without a blank.
constexpr std::array<std::string_view, 2> FrameMarks{"<DATA ERROR", "<RX ERROR"};

constexpr std::string_view ResetLine = "LV RESET";
constexpr std::string_view AdapterName = "ELM327";

std::string_view Trim(std::string_view line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
        line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    return line;
}

bool SameCommand(std::string_view line, std::string_view command) {
    auto squeeze = [](std::string_view text) {
        std::string out;
        for (char c : text)
            if (!std::isspace(static_cast<unsigned char>(c)))
                out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    return !command.empty() && squeeze(line) == squeeze(command);
}

// A line of hex bytes, with or without blanks between them (ATS1 or ATS0).
bool IsHexLine(std::string_view line) {
    std::size_t digits = 0;
    for (char c : line) {
        if (c == ' ') continue;
        if (HexDigitValue(c) < 0) return false;
        ++digits;
    }
    return digits >= 2 && digits % 2 == 0;
}

int Rank(ElmOutcome outcome) {
    // When a reply holds several kinds of lines, the one that tells the most about the failure wins.
    switch (outcome) {
    case ElmOutcome::Nothing:
        return 0;
    case ElmOutcome::Text:
        return 1;
    case ElmOutcome::Frames:
        return 2;
    default:
        return 3;
    }
}

} // namespace

bool ElmReplyComplete(std::string_view text) {
    return text.find(Prompt) != std::string_view::npos;
}

ElmReply ParseElmReply(std::string_view text, std::string_view command, std::size_t maxBytes) {
    ElmReply reply;
    const std::size_t end = text.find(Prompt);
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::size_t kept = 0;
    bool echoSeen = false;
    auto note = [&reply](ElmOutcome outcome) {
        if (Rank(outcome) > Rank(reply.Outcome)) reply.Outcome = outcome;
    };

    while (!text.empty()) {
        const std::size_t cut = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        if (line.empty()) continue;
        if (!echoSeen && SameCommand(line, command)) {
            echoSeen = true;
            continue;
        }
        if (line.starts_with("SEARCHING")) continue;
        if (line.starts_with(AdapterName) || line.starts_with(ResetLine)) reply.AdapterReset = true;
        if (line.starts_with("BUS INIT")) {
            // "BUS INIT: OK" (or with the dots of the slow initialisation) is progress; "ERROR" means no unit
            // woke; anything else is a reason of the adapter's own, kept for the user.
            std::string_view result = line.substr(std::string_view("BUS INIT").size());
            while (!result.empty() &&
                   (result.front() == ':' || result.front() == '.' || result.front() == ' '))
                result.remove_prefix(1);
            if (result.empty() || result == "OK") continue;
            note(result == "ERROR" ? ElmOutcome::BusInitError : ElmOutcome::Error);
            reply.Lines.emplace_back(line);
            continue;
        }
        const auto known = std::find_if(KnownLines.begin(), KnownLines.end(),
                                        [line](const KnownLine& k) { return line.starts_with(k.Start); });
        // "?" only as a line of its own: a version text may hold a question mark too.
        if (known != KnownLines.end() && (known->Start != "?" || line == "?")) {
            note(known->Outcome);
            reply.Lines.emplace_back(line);
            continue;
        }
        // A frame received badly keeps its bytes, with the adapter's mark after them.
        for (const std::string_view mark : FrameMarks) {
            if (const auto at = line.find(mark); at != std::string_view::npos && at > 0) {
                note(ElmOutcome::Error);
                reply.Lines.emplace_back(line.substr(at));
                line = Trim(line.substr(0, at));
                break;
            }
        }
        if (IsHexLine(line)) {
            auto bytes = HexToBytes(line);
            const std::size_t room = maxBytes - std::min(kept, maxBytes);
            if (bytes.size() > room) bytes.resize(room);
            kept += bytes.size();
            if (!bytes.empty()) reply.Frames.push_back(std::move(bytes));
            note(ElmOutcome::Frames);
            continue;
        }
        note(ElmOutcome::Text);
        reply.Lines.emplace_back(line);
    }
    // Frames beside an error line are no answer: the adapter cut the answer short ("BUFFER FULL",
    // "STOPPED"), or only a "response pending" came before the unit fell silent ("NO DATA").
    return reply;
}

bool FramesFit(const ElmReply& reply, std::uint8_t unit) {
    return std::all_of(
        reply.Frames.begin(), reply.Frames.end(), [unit](const std::vector<std::uint8_t>& frame) {
            const auto size = FrameSize(frame);
            return size && *size == frame.size() && (frame[0] & 0xC0) == 0x80 && frame[1] == TesterAddress &&
                   frame[2] == unit && Checksum(std::span(frame).first(frame.size() - 1)) == frame.back();
        });
}

std::size_t JoinFrames(const ElmReply& reply, std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), 0);
    std::size_t at = 0;
    for (const auto& frame : reply.Frames) {
        const std::size_t count = std::min(frame.size(), out.size() - at);
        std::copy_n(frame.begin(), count, out.begin() + static_cast<std::ptrdiff_t>(at));
        at += count;
    }
    return at;
}

} // namespace velmotra
