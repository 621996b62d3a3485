#pragma once

#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmotra::test {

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
