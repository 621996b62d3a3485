#pragma once

#include "VirtualCar.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra {

struct CarFileError {
    int Line; // 1-based; 0 for the file as a whole
    std::string Message;
};

struct CarFileResult {
    std::shared_ptr<VirtualCar> Car; // null when there are errors
    std::vector<CarFileError> Errors;
    bool Stopped = false; // a stop request ended the reading before the car was made
};

// Far beyond any car a trace log describes; a larger file is refused before it is read into memory.
inline constexpr std::size_t CarFileLimit = std::size_t{256} << 20;

// A car described by its units' answers, in the program's own trace-log format (UTF-8 or the Windows
// Cyrillic code page), with fault directives on lines that start with '@'. Answer bytes that move with time
// count from created. A stop request (Ctrl+C while a car file of many megabytes loads) is looked at between
// lines and between chunks of the file.
CarFileResult ParseCarFile(std::string_view content,
                           VirtualCar::Clock::time_point created = VirtualCar::Clock::now(),
                           const std::atomic<bool>* stop = nullptr);
// Reads a plain file only: a folder or a FIFO is an error of the file as a whole, never an exception or a
// wait for a writer.
CarFileResult LoadCarFile(const std::filesystem::path& path,
                          VirtualCar::Clock::time_point created = VirtualCar::Clock::now(),
                          const std::atomic<bool>* stop = nullptr);

// "строка 12: ..." lines, for the console and the port's refusal.
std::string DescribeErrors(const std::vector<CarFileError>& errors);

} // namespace velmotra
