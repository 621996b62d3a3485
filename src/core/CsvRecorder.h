#pragma once

#include "core/Value.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// A live-data recording as CSV: a row per polling cycle, the time since the first cycle and every
// parameter's value, a number in the digits the window shows with a point, whatever the user's locale, and a
// word quoted (RFC 4180). Each row is flushed, so an interrupted run keeps what it recorded. A write that
// fails (a full disk) stops the recording, which keeps every whole row written before it, and is remembered
// for whoever must tell the user.
class CsvRecorder {
public:
    CsvRecorder() = default;
    ~CsvRecorder();
    CsvRecorder(const CsvRecorder&) = delete;
    CsvRecorder& operator=(const CsvRecorder&) = delete;

    // False when the file cannot be created; a header that cannot be written is a failed write.
    bool Open(const std::filesystem::path& path, std::span<const std::string_view> names);
    // False when this row could not be written: the recording has stopped.
    bool Row(std::span<const Value> values);
    // Ends the file; a later Row writes nothing.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool WriteFailed() const { return writeFailed_; }

    // One value as it goes into the file.
    static std::string Field(const Value& value);
    static std::string Quoted(std::string_view text);

private:
    bool Put(const std::string& text);

    std::filesystem::path path_;
    std::uintmax_t whole_ = 0; // bytes of the rows written whole
    bool writeFailed_ = false;
    int fd_ = -1;
    std::size_t columns_ = 0;
    std::chrono::steady_clock::time_point first_{};
    bool started_ = false;
};

} // namespace velmotra
