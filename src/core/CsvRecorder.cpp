#include "core/CsvRecorder.h"

#include "core/DisplayFormat.h"

#include "link/PlatformFile.h"

#include <algorithm>
#include <cstdio>

namespace velmotra {

CsvRecorder::~CsvRecorder() {
    Close();
}

void CsvRecorder::Close() {
    if (fd_ >= 0) CloseFile(fd_);
    fd_ = -1;
    started_ = false;
}

std::string CsvRecorder::Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvRecorder::Field(std::string_view text, std::string_view separator) {
    // A value that reads as a number (in the user's notation) is written as that number with a point.
    const bool numeric = !text.empty() && text.find_first_not_of("0123456789-+.,E") == std::string_view::npos;
    if (numeric && SampleOf(text, separator)) {
        std::string number(text);
        if (separator != ".") std::replace(number.begin(), number.end(), separator.front(), '.');
        return number;
    }
    return Quoted(text);
}

bool CsvRecorder::Put(const std::string& text) {
    if (fd_ < 0) return false;
    if (WriteToFile(fd_, text.data(), text.size())) {
        whole_ += text.size();
        return true;
    }
    writeFailed_ = true;
    Close();
    // A row the disk took only part of is taken back, so that the file ends with a whole row. A device
    // that cannot be cut keeps what it took.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path_, ignored))
        std::filesystem::resize_file(path_, whole_, ignored);
    return false;
}

bool CsvRecorder::Open(const std::filesystem::path& path, std::span<const std::string_view> names) {
    Close();
    path_ = path;
    whole_ = 0;
    writeFailed_ = false;
    fd_ = CreateFileForWriting(path);
    if (fd_ < 0) return false;
    columns_ = names.size();
    std::string header = "t_s";
    for (const auto name : names) {
        header += ',';
        header += Quoted(name);
    }
    header += '\n';
    Put(header);
    return true;
}

bool CsvRecorder::Row(std::span<const std::string> texts) {
    if (fd_ < 0) return !writeFailed_;
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        first_ = now;
        started_ = true;
    }
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", std::chrono::duration<double>(now - first_).count());
    std::string row = time;
    for (std::size_t i = 0; i < columns_; ++i) {
        row += ',';
        row += Field(i < texts.size() ? texts[i] : std::string(), separator_);
    }
    row += '\n';
    return Put(row);
}

} // namespace velmotra
