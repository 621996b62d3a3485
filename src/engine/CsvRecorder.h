#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

// A live-data recording as CSV: a row per polling cycle, the time since the first cycle and every
// parameter's text, numbers written with a point, anything else quoted (RFC 4180). Each row is flushed,
// so an interrupted run keeps what it recorded.
class CsvRecorder {
public:
    explicit CsvRecorder(std::string separator) : separator_(std::move(separator)) {}
    ~CsvRecorder();
    CsvRecorder(const CsvRecorder&) = delete;
    CsvRecorder& operator=(const CsvRecorder&) = delete;

    bool Open(const std::filesystem::path& path, std::span<const std::string_view> names);
    void Row(std::span<const std::string> texts);
    // Ends the file; a later Row writes nothing.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // One field as it goes into the file.
    static std::string Field(std::string_view text, std::string_view separator);
    static std::string Quoted(std::string_view text);

private:
    std::string separator_;
    int fd_ = -1;
    std::size_t columns_ = 0;
    std::chrono::steady_clock::time_point first_{};
    bool started_ = false;
};

} // namespace velmotra
