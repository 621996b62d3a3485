#pragma once

#include "VirtualCar.h"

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
};

// A car described by its units' answers, in the program's own trace-log format (UTF-8 or the Windows
// Cyrillic code page), with fault directives on lines that start with '@'. Answer bytes that move with time
// count from created.
CarFileResult ParseCarFile(std::string_view content,
                           VirtualCar::Clock::time_point created = VirtualCar::Clock::now());
CarFileResult LoadCarFile(const std::filesystem::path& path,
                          VirtualCar::Clock::time_point created = VirtualCar::Clock::now());

// "строка 12: ..." lines, for the console and the port's refusal.
std::string DescribeErrors(const std::vector<CarFileError>& errors);

} // namespace velmotra
