#include "core/CsvRecorder.h"

#include "link/PlatformFile.h"

#include <algorithm>
#include <charconv>

namespace velmotra {

namespace {

// Moves the digits at the front of text past; false when there are none.
bool SkipDigits(std::string_view& text) {
    const auto n = std::find_if_not(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) -
                   text.begin();
    text.remove_prefix(static_cast<std::size_t>(n));
    return n > 0;
}

// A word that recordings have always carried bare: decimal digits, and digits around an "E" (hex digits such
// as "0012" or "1E05", which were taken for numbers).
bool BareWord(std::string_view text) {
    if (!SkipDigits(text)) return false;
    if (text.starts_with('E')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) text.remove_prefix(1);
        if (!SkipDigits(text)) return false;
    }
    return text.empty();
}

// The text of a value not known: recordings have always carried it bare.
constexpr std::string_view NoValueText = "---";

} // namespace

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

std::string CsvRecorder::Field(const Value& value) {
    // The digits the window shows, so that the file holds no other rounding than the window.
    if (value.Number && value.Writes != Notation::Word)
        return DigitsText(*value.Number, value.Writes, value.Format, ".");
    if (value.Text == NoValueText || BareWord(value.Text)) return value.Text;
    return Quoted(value.Text);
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

bool CsvRecorder::Row(std::span<const Value> values) {
    if (fd_ < 0) return !writeFailed_;
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        first_ = now;
        started_ = true;
    }
    // The seconds with a point whatever the locale: a decimal comma would split the column in two.
    char time[32];
    const auto end =
        std::to_chars(time, time + sizeof time, std::chrono::duration<double>(now - first_).count(),
                      std::chars_format::fixed, 3)
            .ptr;
    std::string row(time, end);
    for (std::size_t i = 0; i < columns_; ++i) {
        row += ',';
        row += i < values.size() ? Field(values[i]) : Quoted("");
    }
    row += '\n';
    return Put(row);
}

} // namespace velmotra
