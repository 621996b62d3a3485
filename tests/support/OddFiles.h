#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace velmotra::test {

// A name that is no plain file, and the words every reader of files says of it: a folder, and a FIFO,
// whose opening would wait for a writer for good.
struct OddFile {
    const char* Name;
    bool (*Make)(const std::filesystem::path&);
    const char* Said;
};

inline std::vector<OddFile> OddFiles() {
    return {
        {"folder", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); },
         " - папка, а не файл"},
        {"fifo", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         " - не обычный файл (канал, сокет или устройство)"},
    };
}

} // namespace velmotra::test
