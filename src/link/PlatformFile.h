#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmotra {

// Descriptors of files whose bytes are exactly what the program writes: no line-end translation, no end
// at a 0x1A byte, and the path as the system names it (wide on Windows, so a folder with Cyrillic letters
// opens as well as any other). Both return -1 when the file could not be opened.
int OpenFileForReading(const std::filesystem::path& path);
// Creates the file, or empties an existing one.
int CreateFileForWriting(const std::filesystem::path& path);

// Reads up to count bytes: how many came, 0 at the end of the file, -1 on an error.
long ReadFromFile(int fd, void* data, std::size_t count);
// Writes every byte, going on after an interruption; false when the file took fewer.
bool WriteToFile(int fd, const void* data, std::size_t count);
void CloseFile(int fd);

// Paths and the program's UTF-8 text: on Windows a narrow path is read in the ANSI code page, which cannot
// carry every name, so the conversion is always said outright.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace velmotra
