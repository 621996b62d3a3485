/*
 * Writes per-connection trace files. UTF-8 text is converted to Cp1251, and every LF gets a CR
 * before it; a line longer than LineBuffer is split into pieces, and each piece goes out in one
 * write call. A write that fails sets a flag and the logging goes on. AnswerLine formats an answer
 * as hex plus an optional readable part, chosen by the style's rules. WriteExchange takes the
 * request and answer from the link's buffers, and PaceCycle turns a cycle's duration into the wait
 * before the next one.
 */
#include "TraceLog.h"

#include "Cp1251.h"
#include "Frame.h"
#include "Hex.h"
#include "PlatformFile.h"
#include "TCOMPortFunc.h"

#include <algorithm>
#include <array>

namespace velmotra {

namespace {

// A rule matches when its Sid is AnyByte or equals answer byte 3, and one of its Seconds is
// AnyByte or equals byte 4. A byte the answer lacks reads as NoByte, and no NoByte in a rule ever
// matches it.
bool WantsText(const AnswerStyle& style, std::span<const std::uint8_t> answer) {
    const int sid = answer.size() > 3 ? answer[3] : NoByte;
    const int second = answer.size() > 4 ? answer[4] : NoByte;
    return std::any_of(style.Rules.begin(), style.Rules.end(), [&](const AnswerTextRule& rule) {
        if (rule.Sid == NoByte || (rule.Sid != AnyByte && rule.Sid != sid)) return false;
        return std::any_of(rule.Seconds.begin(), rule.Seconds.end(),
                           [&](int s) { return s == AnyByte || (s != NoByte && s == second); });
    });
}

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb".
void ExpandLineEnds(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
}

} // namespace

TraceLog::~TraceLog() {
    Close();
}

// Any earlier file is closed first and the write-failure flag is cleared; createFailed_ describes
// only this attempt.
bool TraceLog::Create(const std::filesystem::path& path) {
    Close();
    path_ = path;
    writeFailed_ = false;
    fd_ = CreateFileForWriting(path);
    createFailed_ = fd_ < 0;
    return fd_ >= 0;
}

// A failure to create the folder is ignored here; Create then fails and records it in
// CreateFailed.
bool TraceLog::CreateIn(const std::filesystem::path& programDir, std::string_view name) {
    std::error_code ignored;
    std::filesystem::create_directories(programDir / "LOG", ignored);
    return Create(programDir / "LOG" / std::string(name));
}

// fd_ is set to -1, so a second Close, or the destructor after a Close, does nothing.
void TraceLog::Close() {
    if (fd_ >= 0) CloseFile(fd_);
    fd_ = -1;
}

void TraceLog::Write(std::string_view text) {
    WriteRaw(Utf8ToCp1251(text));
}

void TraceLog::WriteRaw(std::string_view cp1251) {
    std::string line;
    line.reserve(cp1251.size() + 8);
    ExpandLineEnds(cp1251, line);
    // A line longer than the buffer goes on in the next line, broken after a blank where there is one,
    // so hex bytes stay whole.
    std::string_view rest = line;
    while (rest.size() > LineBuffer) {
        // The last blank at or before index 497 ends the piece, so a piece plus CR LF is at most
        // 500 bytes. With a blank at 300, the piece is 301 bytes; with no blank, or only one at
        // index 0, it is 498 bytes.
        std::size_t cut = rest.rfind(' ', LineBuffer - 3);
        cut = cut == std::string_view::npos || cut == 0 ? LineBuffer - 2 : cut + 1;
        WritePiece(std::string(rest.substr(0, cut)) + "\r\n");
        rest.remove_prefix(cut);
    }
    // The remainder fits in LineBuffer and is written without an added line end.
    WritePiece(rest);
}

// With no file open, the piece is dropped without setting writeFailed_.
void TraceLog::WritePiece(std::string_view piece) {
    if (fd_ >= 0 && !WriteToFile(fd_, piece.data(), piece.size())) writeFailed_ = true;
}

void TraceLog::WriteHeader(int requestInterval, int p3Interval) {
    Write("Интервал между запросами тестера: " + std::to_string(requestInterval) +
          "\tИнтервал Р3: " + std::to_string(p3Interval) + "\n\n");
}

void TraceLog::WriteRequest(std::span<const std::uint8_t> frame) {
    Write("Запрос:\t" + BytesToHexSpaced(frame) + "\n");
}

void TraceLog::WriteAnswer(const AnswerStyle& style, std::span<const std::uint8_t> answer) {
    WriteRaw(AnswerLine(style, answer));
}

void TraceLog::WriteExchangeTime(std::int64_t ms, bool blankLine) {
    Write("Время обмена: " + std::to_string(ms) + (blankLine ? "\n\n" : "\n"));
}

// With a data length of 6, the hex covers the first 10 bytes, and the text is bytes 5 to 8, ending
// early at a zero byte. Those bytes are copied raw, so the line goes out through WriteRaw.
std::string AnswerLine(const AnswerStyle& style, std::span<const std::uint8_t> answer) {
    const std::size_t length = AnswerDataLength(answer);
    std::string line = Utf8ToCp1251("Ответ:\t");
    line += BytesToHexSpaced(answer.first(std::min(length + 4, answer.size())));
    if (WantsText(style, answer)) {
        // A data length of one or two leaves no room for text, but the tab still marks the part.
        line += '\t';
        const std::size_t room = length > 2 ? length - 2 : 0;
        const auto text = answer.size() > 5 ? answer.subspan(5, std::min(room, answer.size() - 5))
                                            : std::span<const std::uint8_t>{};
        for (std::uint8_t c : text) {
            if (c == 0) break;
            line += static_cast<char>(c);
        }
    }
    line += style.LineEnd;
    return line;
}

void WriteExchange(TraceLog& log, const AnswerStyle& style, const TCOMPortFunc& link) {
    // Clamping keeps a negative or oversized FrameLength from forming a span beyond the buffer.
    const auto frameLength = static_cast<std::size_t>(std::clamp(link.FrameLength, 0, int(LinkBufferSize)));
    log.WriteRequest(std::span(link.FrameBuffer).first(frameLength));
    log.WriteAnswer(style,
                    std::span(link.ResponseBuffer).first(std::min(link.ResponseLength, LinkBufferSize)));
}

// With an interval of 200: a 150 ms cycle gives a 50 ms sleep and shows 200; a 250 ms cycle gives
// no sleep and shows 250.
CyclePace PaceCycle(std::int64_t totalMs, int requestInterval) {
    if (totalMs < requestInterval)
        return {static_cast<int>(requestInterval - totalMs),
                "Интервал: " + std::to_string(requestInterval) + "мс"};
    return {0, "Интервал: " + std::to_string(totalMs) + "мс"};
}

} // namespace velmotra
