#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// What an ELM327 said to one command, read from its text up to the prompt.
enum class ElmOutcome {
    Frames,       // one or more answer lines of hex bytes
    Text,         // a text reply ("OK", the version)
    NoData,       // the unit kept silent
    BusInitError, // the fast initialisation found no unit
    Unknown,      // "?": the adapter does not know or refused the command
    Stopped,      // the reception was interrupted
    Error,        // any other error line ("BUFFER FULL", "BUS ERROR", "<DATA ERROR" after a frame, ...)
    Nothing,      // only the echo, blank lines or the prompt
};

struct ElmReply {
    ElmOutcome Outcome = ElmOutcome::Nothing;
    // Each answer line's bytes as they were on the K-line: format, target, source, data, checksum.
    std::vector<std::vector<std::uint8_t>> Frames;
    // The text lines besides frames and progress messages, in order ("OK", "ELM327 v1.5", an error line).
    std::vector<std::string> Lines;
    // The adapter restarted ("LV RESET", or its name out of turn): its settings are its defaults again.
    bool AdapterReset = false;
};

// Whether text holds the prompt that ends every reply.
bool ElmReplyComplete(std::string_view text);

// Reads an ELM327 reply; command is what was sent (its echo is dropped when echo is still on). Any text is
// accepted: lines that are neither hex nor known messages are kept as text, and at most maxBytes bytes of
// frames are kept.
ElmReply ParseElmReply(std::string_view text, std::string_view command, std::size_t maxBytes);

// Whether every frame is whole as the K-line carries it from unit to the tester: the size its header gives,
// physical addresses, the tester as target, unit as source, and its checksum. A reply without frames fits.
bool FramesFit(const ElmReply& reply, std::uint8_t unit);

// The frames one after another, as the K-line would have carried them; at most out.size() bytes are
// written and the rest of out is zero. Returns the count written.
std::size_t JoinFrames(const ElmReply& reply, std::span<std::uint8_t> out);

} // namespace velmotra
