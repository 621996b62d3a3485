/*
 * Creates a folder under the system temporary directory, named after the process id and the
 * running gtest test, and removes it with all its contents on destruction.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace velmotra::test {

// A folder of the running test's own, removed when the test ends.
class TempDir {
public:
    // This must be built while a test runs, because it reads current_test_info().
    // create_directories throws if the folder cannot be made.
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("velmotra-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace velmotra::test
