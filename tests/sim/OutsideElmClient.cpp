/*
 * Talks to an ELM327-style adapter the way an outside program would. The device is opened raw at
 * 38400 baud with all flags set from scratch. Command writes one CR-ended line and collects
 * characters through ReadChar, which polls toward a deadline, until the '>' prompt appears or no
 * character arrives in time.
 */
#include "OutsideElmClient.h"
#include "OutsideClient.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace velmotra::test {

OutsideElmClient::OutsideElmClient(const std::string& device)
    : fd_(OpenRawDevice(device, AdapterBaud, false)) {}

OutsideElmClient::~OutsideElmClient() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<char> OutsideElmClient::ReadChar(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        char c = 0;
        if (::read(fd_, &c, 1) == 1) return c;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd in{fd_, POLLIN, 0};
        ::poll(&in, 1, static_cast<int>(left.count()) + 1);
    }
}

std::string OutsideElmClient::Command(const std::string& command, int timeoutMs) {
    const std::string line = command + "\r";
    // A short write gives an empty reply without reading anything.
    if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    std::string reply;
    // The timeout applies to each character, not the whole reply. Reading stops at the first '>'.
    while (reply.empty() || reply.back() != '>') {
        const auto c = ReadChar(timeoutMs);
        if (!c) break;
        reply += *c;
    }
    return reply;
}

} // namespace velmotra::test
