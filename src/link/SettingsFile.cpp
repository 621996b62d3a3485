/*
 * Loads and saves option.cfg as fixed little-endian 32-bit fields, one per setting in table order.
 * The user is told through the notifier of a file that cannot be read or values that were
 * replaced. Load fills Record, puts it into effect, and then gathers out-of-range and missing
 * fields into one warning. Save writes Record back. Valid and LastOk record whether the file
 * opened and whether the last operation finished.
 */
#include "SettingsFile.h"

#include "Notifier.h"
#include "PlatformFile.h"

namespace velmotra {

namespace {

constexpr const char* ErrorTitle = "ОШИБКА";
constexpr const char* WarningTitle = "ВНИМАНИЕ";
constexpr std::size_t FieldSize = 4;

// Reads exactly four bytes; 0 at the end of the file, -1 on an error.
int ReadField(int fd, std::int32_t& value) {
    unsigned char bytes[4];
    std::size_t got = 0;
    // A short read is retried until four bytes have come. An end of file partway through a field
    // counts as the end, so a trailing fragment is dropped.
    while (got < sizeof bytes) {
        const long n = ReadFromFile(fd, bytes + got, sizeof bytes - got);
        if (n < 0) return -1;
        if (n == 0) return 0;
        got += static_cast<std::size_t>(n);
    }
    // Byte 0 is the lowest: the bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
    return 1;
}

bool WriteField(int fd, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // Uses the same byte order as ReadField, so a saved record reads back unchanged, negative
    // values included.
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return WriteToFile(fd, bytes, sizeof bytes);
}

} // namespace

void ReportUnreadFile(Notifier& notifier, const std::string& reason) {
    notifier.Show(MessageKind::Error, ErrorTitle, reason);
}

void ReportSkippedValues(Notifier& notifier, const std::filesystem::path& path,
                         const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    // Each problem gets its own line, and every one except the last ends with a semicolon.
    std::string text = "Файл " + Utf8FromPath(path) + ":";
    for (std::size_t i = 0; i < problems.size(); ++i)
        text += "\n" + problems[i] + (i + 1 < problems.size() ? ";" : "");
    notifier.Show(MessageKind::Warning, WarningTitle, text);
}

LoadResult SettingsFile::Load(const std::filesystem::path& path, SettingsInEffect& inEffect,
                              Notifier& notifier) {
    FileProblem problem = FileProblem::None;
    FileHandle file(OpenRegularFile(path, problem));
    // Valid reflects only whether the file opened. LastOk turns true only at the end of a load
    // that put values into effect.
    Valid = file.Get() >= 0;
    LastOk = false;
    // A missing file is no error: nothing is reported, and Record and the settings in effect stay
    // as they were.
    if (problem == FileProblem::Missing) return LoadResult::Missing;
    if (!Valid) {
        ReportUnreadFile(notifier, DescribeFileProblem(problem, path));
        return LoadResult::ReadFailed;
    }

    std::vector<std::string> problems;
    std::size_t fields = 0;
    // Reads one field per table row. After the end of the file each further ReadField returns 0
    // again, so the remaining rows take their defaults.
    for (const auto& info : SettingTable()) {
        std::int32_t value = 0;
        const int got = ReadField(file.Get(), value);
        if (got < 0) {
            ReportUnreadFile(notifier, DescribeFileProblem(FileProblem::ReadFailed, path));
            return LoadResult::ReadFailed;
        }
        fields += got == 1 ? 1 : 0;
        if (got == 1 && !InRange(info.Id, value))
            problems.push_back(std::string(info.Name) + "=" + std::to_string(value) + " вне диапазона " +
                               std::to_string(info.Min) + "..." + std::to_string(info.Max) + ", взято " +
                               std::to_string(info.Default));
        // For example, a PulseWidth stored as 50 is outside 10..40 and becomes 25, and the warning
        // names both 50 and 25.
        Record[info.Id] = got == 1 && InRange(info.Id, value) ? value : info.Default;
    }
    // fields counts the whole fields read, so it indexes the first missing row. A 12-byte file
    // reads three fields, and the warning names RequestInterval through ConnectAttempts.
    if (fields < SettingCount)
        problems.push_back("файл короче " + std::to_string(SettingCount * FieldSize) + " байт: значения с " +
                           std::string(SettingTable()[fields].Name) + " по " +
                           std::string(SettingTable().back().Name) + " взяты по умолчанию");
    LastOk = true;
    // The record is applied before the warning is shown, so the user is told about values already
    // in effect.
    inEffect.Apply(Record);
    ReportSkippedValues(notifier, path, problems);
    return LoadResult::Loaded;
}

// Writes Record as it stands, not the values in effect.
bool SettingsFile::Save(const std::filesystem::path& path, Notifier& notifier) {
    FileHandle file(CreateFileForWriting(path));
    Valid = file.Get() >= 0;
    LastOk = false;
    if (!Valid) {
        notifier.Show(MessageKind::Error, ErrorTitle, " Невозможно создать файл");
        return false;
    }
    for (const auto& info : SettingTable()) {
        if (!WriteField(file.Get(), Record[info.Id])) {
            notifier.Show(MessageKind::Error, ErrorTitle, " Невозможно сохранить данные в файл");
            return false;
        }
    }
    LastOk = true;
    return true;
}

} // namespace velmotra
