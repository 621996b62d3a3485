#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velmotra::test {

// Sets an environment variable for the test's time (or takes it away, without a value), and puts back what
// was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        Keep();
        ::setenv(name, value.c_str(), 1);
    }
    explicit ScopedEnvironment(const char* name) : name_(name) {
        Keep();
        ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Keep() {
        if (const char* old = std::getenv(name_)) old_ = old;
    }

    const char* name_;
    std::optional<std::string> old_;
};

} // namespace velmotra::test
