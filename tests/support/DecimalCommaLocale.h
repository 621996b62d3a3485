#pragma once

#include "support/Process.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace velmotra::test {

// The Russian locale, with its decimal comma, for this process and the programs it starts, while the object
// lives. A machine without it compiled gets it made into a folder of the test's own (LOCPATH), from the
// locale sources that glibc's localedef reads; Active() is false where neither works.
class DecimalCommaLocale {
public:
    static constexpr const char* Name = "ru_RU.UTF-8";

    DecimalCommaLocale() : before_(std::setlocale(LC_ALL, nullptr)) {
        Keep("LC_ALL", lcAll_);
        Keep("LOCPATH", locPath_);
        active_ = std::setlocale(LC_ALL, Name) != nullptr;
        if (!active_) {
            folder_ =
                std::filesystem::temp_directory_path() / ("velmotra-locale-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder_);
            RunProcess({"/usr/bin/localedef", "-i", "ru_RU", "-f", "UTF-8", (folder_ / Name).string()});
            ::setenv("LOCPATH", folder_.c_str(), 1);
            active_ = std::setlocale(LC_ALL, Name) != nullptr;
        }
        if (active_) ::setenv("LC_ALL", Name, 1);
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_ALL, before_.c_str());
        Restore("LC_ALL", lcAll_);
        Restore("LOCPATH", locPath_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool Active() const { return active_; }

private:
    static void Keep(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name)) into = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::string before_;
    std::optional<std::string> lcAll_;
    std::optional<std::string> locPath_;
    std::filesystem::path folder_;
    bool active_ = false;
};

} // namespace velmotra::test
