#include "PlatformFile.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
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
