#include "PlatformFile.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velmotra {

#ifdef _WIN32

// The C run-time opens files in text mode unless told otherwise; a child process must not inherit them.
int OpenFileForReading(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int CreateFileForWriting(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

namespace {

using FileInfo = struct _stat64;

bool InfoOfPath(const std::filesystem::path& path, FileInfo& info) {
    return ::_wstat64(path.c_str(), &info) == 0;
}

bool InfoOfFile(int fd, FileInfo& info) {
    return ::_fstat64(fd, &info) == 0;
}

bool IsFolder(const FileInfo& info) {
    return (info.st_mode & _S_IFMT) == _S_IFDIR;
}

bool IsRegular(const FileInfo& info) {
    return (info.st_mode & _S_IFMT) == _S_IFREG;
}

// Nothing on Windows waits at the open of a name that stat found to be a plain file.
int OpenWithoutWaiting(const std::filesystem::path& path) {
    return OpenFileForReading(path);
}

void WaitOnReads(int) {}

// The run-time's calls take an unsigned count.
unsigned Chunk(std::size_t count) {
    return static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX));
}

long ReadSome(int fd, void* data, std::size_t count) {
    return ::_read(fd, data, Chunk(count));
}

long WriteSome(int fd, const void* data, std::size_t count) {
    return ::_write(fd, data, Chunk(count));
}

} // namespace

void CloseFile(int fd) {
    ::_close(fd);
}

#else

int OpenFileForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int CreateFileForWriting(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

namespace {

using FileInfo = struct stat;

bool InfoOfPath(const std::filesystem::path& path, FileInfo& info) {
    return ::stat(path.c_str(), &info) == 0;
}

bool InfoOfFile(int fd, FileInfo& info) {
    return ::fstat(fd, &info) == 0;
}

bool IsFolder(const FileInfo& info) {
    return S_ISDIR(info.st_mode);
}

bool IsRegular(const FileInfo& info) {
    return S_ISREG(info.st_mode);
}

// The name may have become a FIFO since it was looked at: without O_NONBLOCK the open would wait for a
// writer that never comes. A terminal never becomes the controlling one of the program.
int OpenWithoutWaiting(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// Reads of a plain file wait as they always do once the file is known to be one.
void WaitOnReads(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

long ReadSome(int fd, void* data, std::size_t count) {
    return ::read(fd, data, count);
}

long WriteSome(int fd, const void* data, std::size_t count) {
    return ::write(fd, data, count);
}

} // namespace

void CloseFile(int fd) {
    ::close(fd);
}

#endif

std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {

// Reads of many megabytes go by chunks this large, with a look at the stop request between them.
constexpr std::size_t ReadChunk = std::size_t{1} << 20;

struct ProblemText {
    FileProblem Problem;
    const char* Before;
    const char* After;
};

constexpr ProblemText ProblemTexts[] = {
    {FileProblem::Missing, "нет файла ", ""},
    {FileProblem::Folder, "", " - папка, а не файл"},
    {FileProblem::NotRegular, "", " - не обычный файл (канал, сокет или устройство)"},
    {FileProblem::Unreadable, "нет доступа к файлу ", ""},
    {FileProblem::TooLarge, "", " - слишком большой файл"},
    {FileProblem::ReadFailed, "не удалось прочитать файл ", ""},
    {FileProblem::Stopped, "чтение файла ", " прервано"},
};

FileProblem ProblemOfErrno(int error) {
    return error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
}

} // namespace

int OpenRegularFile(const std::filesystem::path& path, FileProblem& problem) {
    FileInfo info{};
    if (!InfoOfPath(path, info)) {
        problem = ProblemOfErrno(errno);
        return -1;
    }
    if (!IsRegular(info)) {
        problem = IsFolder(info) ? FileProblem::Folder : FileProblem::NotRegular;
        return -1;
    }
    const int fd = OpenWithoutWaiting(path);
    if (fd < 0) {
        problem = ProblemOfErrno(errno);
        return -1;
    }
    if (!InfoOfFile(fd, info) || !IsRegular(info)) {
        CloseFile(fd);
        problem = FileProblem::NotRegular;
        return -1;
    }
    WaitOnReads(fd);
    problem = FileProblem::None;
    return fd;
}

FileProblem ReadRegularFile(const std::filesystem::path& path, std::string& content, std::size_t limit,
                            const std::atomic<bool>* stop) {
    content.clear();
    FileProblem problem = FileProblem::None;
    const FileHandle file(OpenRegularFile(path, problem));
    if (file.Get() < 0) return problem;
    FileInfo info{};
    if (!InfoOfFile(file.Get(), info)) return FileProblem::ReadFailed;
    const auto size = static_cast<std::uint64_t>(std::max<decltype(info.st_size)>(info.st_size, 0));
    if (size > limit) return FileProblem::TooLarge;
    content.reserve(static_cast<std::size_t>(size) + 1);

    // The size is read once more at the end of the file: a file that grew meanwhile still stops at limit.
    for (;;) {
        if (stop && stop->load())
            problem = FileProblem::Stopped;
        else if (content.size() > limit)
            problem = FileProblem::TooLarge;
        if (problem != FileProblem::None) break;
        const std::size_t done = content.size();
        const std::size_t room = limit - done;
        const std::size_t wanted = room < ReadChunk ? room + 1 : ReadChunk;
        content.resize(done + wanted);
        const long n = ReadFromFile(file.Get(), content.data() + done, wanted);
        content.resize(done + static_cast<std::size_t>(std::max(n, 0L)));
        if (n < 0) problem = FileProblem::ReadFailed;
        if (n <= 0) break;
    }
    if (problem != FileProblem::None) {
        content.clear();
        content.shrink_to_fit();
    }
    return problem;
}

std::string DescribeFileProblem(FileProblem problem, const std::filesystem::path& path, std::size_t limit) {
    for (const auto& entry : ProblemTexts) {
        if (entry.Problem != problem) continue;
        std::string text = entry.Before + Utf8FromPath(path) + entry.After;
        if (problem == FileProblem::TooLarge && limit > 0)
            text += " (больше " + std::to_string(limit) + " байт)";
        return text;
    }
    return {};
}

long ReadFromFile(int fd, void* data, std::size_t count) {
    for (;;) {
        const long n = ReadSome(fd, data, count);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool WriteToFile(int fd, const void* data, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t done = 0; done < count;) {
        const long n = WriteSome(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace velmotra
