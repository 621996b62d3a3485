#pragma once

#include "AnswerStyle.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace velmotra {

class TCOMPortFunc;

// A per-connection trace file: created anew, Windows Cyrillic text with CR LF line ends, one write call per
// line. A file that cannot be created or written does not stop the conversation with the unit; the log
// remembers it, so that the run can say so.
class TraceLog {
public:
    // The longest piece written at once; a longer line goes on in the next line, nothing is cut off.
    static constexpr std::size_t LineBuffer = 500;

    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    bool Create(const std::filesystem::path& path);
    // Creates programDir/LOG/name, and the LOG folder first when it is missing.
    bool CreateIn(const std::filesystem::path& programDir, std::string_view name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The file last asked for, and whether it could not be created or a write to it failed since.
    const std::filesystem::path& Path() const { return path_; }
    bool CreateFailed() const { return createFailed_; }
    bool WriteFailed() const { return writeFailed_.load(); }

    // text is UTF-8; "\n" becomes CR LF.
    void Write(std::string_view text);
    // Bytes already in the file's code page (the readable part of an answer).
    void WriteRaw(std::string_view cp1251);

    void WriteHeader(int requestInterval, int p3Interval);
    void WriteRequest(std::span<const std::uint8_t> frame);
    void WriteAnswer(const AnswerStyle& style, std::span<const std::uint8_t> answer);
    void WriteExchangeTime(std::int64_t ms, bool blankLine);

private:
    void WritePiece(std::string_view piece);
    int fd_ = -1;
    std::filesystem::path path_;
    bool createFailed_ = false;
    // Written by whichever thread holds the log at the time (the client or its decoder).
    std::atomic<bool> writeFailed_{false};
};

// The request line and the answer line of the exchange in the link's buffers; of the answer no more than the
// bytes that came.
void WriteExchange(TraceLog& log, const AnswerStyle& style, const TCOMPortFunc& link);

// "Ответ:" text: the answer's L + 4 bytes in hex, and the readable part where the style asks for it.
std::string AnswerLine(const AnswerStyle& style, std::span<const std::uint8_t> answer);

struct CyclePace {
    int SleepMs;        // how long to wait before the next cycle
    std::string Status; // "Интервал: 200мс"
};

// A polling cycle of totalMs measured against the request interval.
CyclePace PaceCycle(std::int64_t totalMs, int requestInterval);

} // namespace velmotra
