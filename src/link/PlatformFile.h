#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmotra {

// Descriptors of files whose bytes are exactly what the program writes: no line-end translation, no end
// at a 0x1A byte, and the path as the system names it (wide on Windows, so a folder with Cyrillic letters
// opens as well as any other). Both return -1 when the file could not be opened.
int OpenFileForReading(const std::filesystem::path& path);

// Why a file the program reads could not be taken, in the order the reading finds out.
enum class FileProblem { None, Missing, Folder, NotRegular, Unreadable, TooLarge, ReadFailed, Stopped };

// Opens a file for reading only when it is a plain file: a FIFO, a device or a folder is refused without
// waiting on it, since opening a FIFO waits for a writer and reading a device may wait for good. -1 when it
// was not opened, with why in problem.
int OpenRegularFile(const std::filesystem::path& path, FileProblem& problem);
// A plain file's whole content, refused before it is read when it is larger than limit. A read of many
// megabytes looks at stop between its chunks, so that a stop request ends it soon.
FileProblem ReadRegularFile(const std::filesystem::path& path, std::string& content, std::size_t limit,
                            const std::atomic<bool>* stop = nullptr);
// "нет файла ...", "... - папка, а не файл" and the like: one line for the user, naming the file.
std::string DescribeFileProblem(FileProblem problem, const std::filesystem::path& path,
                                std::size_t limit = 0);

// Creates the file, or empties an existing one.
int CreateFileForWriting(const std::filesystem::path& path);

// Reads up to count bytes: how many came, 0 at the end of the file, -1 on an error.
long ReadFromFile(int fd, void* data, std::size_t count);
// Writes every byte, going on after an interruption; false when the file took fewer.
bool WriteToFile(int fd, const void* data, std::size_t count);
void CloseFile(int fd);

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

// Paths and the program's UTF-8 text: on Windows a narrow path is read in the ANSI code page, which cannot
// carry every name, so the conversion is always said outright.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace velmotra
