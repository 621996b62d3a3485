#pragma once

#include <filesystem>

namespace velmotra {

// Descriptors of files whose bytes are exactly what the program writes: no line-end translation, no end
// at a 0x1A byte, and the path as the system names it (wide on Windows, so a folder with Cyrillic letters
// opens as well as any other). Read, write and close them with the C library's read, write and close.
// Both return -1 when the file could not be opened.
int OpenFileForReading(const std::filesystem::path& path);
// Creates the file, or empties an existing one.
int CreateFileForWriting(const std::filesystem::path& path);

} // namespace velmotra
