#pragma once

#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace velmotra::test {

// The lines of a printed page that show no value: a blank one, or, past the first `params` lines (the
// parameters, whose own text may be "---"), a grid row its record never filled.
inline std::vector<std::string> UnfilledLines(const std::string& out, std::size_t params = 0) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::size_t index = 0;
    for (std::string line; std::getline(in, line); ++index) {
        const auto tab = line.find('	');
        const std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (value.empty() || (index >= params && value == "---")) lines.push_back(line);
    }
    return lines;
}

// velmotra-cli in a program folder of its own, against car files written there.
class CliFixture : public testing::Test {
protected:
    std::string CarFile(const std::string& text) {
        const auto path = dir_ / "car.log";
        std::ofstream(path, std::ios::binary) << text;
        return "sim:" + path.string();
    }
    ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {VELMOTRA_CLI, "--dir", dir_.Path().string()});
        return RunProcess(args);
    }
    std::string Read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir_;
};

} // namespace velmotra::test
