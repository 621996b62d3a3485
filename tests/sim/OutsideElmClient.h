#pragma once

#include <optional>
#include <string>

namespace velmotra::test {

// An ELM327 client as a program written elsewhere drives the adapter, with nothing of ours in between: plain
// termios2 calls on the device at the adapter's speed, each command a line ended by CR, the reply read up
// to the prompt.
class OutsideElmClient {
public:
    static constexpr int AdapterBaud = 38400;

    explicit OutsideElmClient(const std::string& device);
    ~OutsideElmClient();
    OutsideElmClient(const OutsideElmClient&) = delete;
    OutsideElmClient& operator=(const OutsideElmClient&) = delete;

    bool Opened() const { return fd_ >= 0; }

    // Writes the command and CR; the reply up to and with the prompt '>', or what came before timeoutMs
    // passed without it.
    std::string Command(const std::string& command, int timeoutMs = 3000);

private:
    std::optional<char> ReadChar(int timeoutMs);

    int fd_ = -1;
};

} // namespace velmotra::test
