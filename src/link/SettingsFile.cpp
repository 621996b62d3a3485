#include "SettingsFile.h"

#include "Notifier.h"
#include "PlatformFile.h"

namespace velmotra {

namespace {

constexpr const char* ErrorTitle = "ОШИБКА";

// A descriptor that is closed on every path out.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) CloseFile(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly four bytes; 0 at the end of the file, -1 on an error.
int ReadField(int fd, std::int32_t& value) {
    unsigned char bytes[4];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const long n = ReadFromFile(fd, bytes + got, sizeof bytes - got);
        if (n < 0) return -1;
        if (n == 0) return 0;
        got += static_cast<std::size_t>(n);
    }
    value = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
    return 1;
}

bool WriteField(int fd, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return WriteToFile(fd, bytes, sizeof bytes);
}

} // namespace

LoadResult SettingsFile::Load(const std::filesystem::path& path, SettingsInEffect& inEffect) {
    FileHandle file(OpenFileForReading(path));
    Valid = file.Get() >= 0;
    LastOk = false;
    if (!Valid) return LoadResult::Missing;

    for (const auto& info : SettingTable()) {
        std::int32_t value = 0;
        const int got = ReadField(file.Get(), value);
        if (got < 0) return LoadResult::ReadFailed;
        Record[info.Id] = got == 1 && InRange(info.Id, value) ? value : info.Default;
    }
    LastOk = true;
    inEffect.Apply(Record);
    return LoadResult::Loaded;
}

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
