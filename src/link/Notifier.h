#pragma once

#include <string>

namespace velmotra {

enum class MessageKind { Error, Warning };

// Message boxes of the core. Show() returns once the user has seen the message; front ends decide how.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void Show(MessageKind kind, const std::string& title, const std::string& text) = 0;
};

} // namespace velmotra
