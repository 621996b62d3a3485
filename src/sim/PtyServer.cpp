#include "PtyServer.h"

#include "link/RawLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace velmotra {

namespace {

void WriteAll(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n > 0) {
            data += n;
            count -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

} // namespace

PtyServer::PtyServer(std::shared_ptr<VirtualCar> car, bool elm)
    : adapter_(car, line_, VirtualAdapter::Wire::Pty),
      elm_(elm ? std::make_unique<VirtualElm>(std::move(car), line_) : nullptr),
      stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PtyServer::~PtyServer() {
    for (int fd : {master_, slave_, stop_})
        if (fd >= 0) ::close(fd);
}

bool PtyServer::Open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return false;
    const char* name = ::ptsname(master_);
    if (!name) return false;
    path_ = name;
    // Holding the other end open keeps the terminal alive between clients, and raw mode keeps the kernel
    // from echoing or translating anything before a client has set the line up.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return false;
    termios2 tio{};
    if (::ioctl(slave_, TCGETS2, &tio) == 0) {
        MakeRawLine(tio, elm_ ? VirtualElm::DefaultBaud : VirtualAdapter::LineBaud);
        ::ioctl(slave_, TCSETS2, &tio);
    }
    return stop_ >= 0;
}

int PtyServer::ClientBaud() const {
    // A pty has no line speed of its own: the speed is what the client set on its end, which the kernel
    // keeps in c_ospeed whichever way it was set. B0 is no speed at all.
    termios2 tio{};
    if (::ioctl(slave_, TCGETS2, &tio) != 0 || tio.c_ospeed == 0)
        return elm_ ? VirtualElm::DefaultBaud : VirtualAdapter::LineBaud;
    return static_cast<int>(tio.c_ospeed);
}

void PtyServer::Stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(stop_, &one, sizeof one);
}

void PtyServer::Run() {
    if (master_ < 0 || slave_ < 0 || stop_ < 0) return;
    std::thread writer([this] { WriteBack(); });
    std::array<std::uint8_t, 512> buffer{};
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        // The speed at the moment the bytes come: a client sets a slow speed for its wake-up byte and the
        // data speed right after it.
        const int baud = ClientBaud();
        const auto at = LineQueue::Clock::now();
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n <= 0) continue;
        const auto bytes = std::span(buffer).first(static_cast<std::size_t>(n));
        if (elm_)
            elm_->Written(bytes, baud, at);
        else
            adapter_.Written(bytes, baud, at);
    }
    line_.Close();
    writer.join();
}

void PtyServer::WriteBack() {
    std::array<std::uint8_t, 512> buffer{};
    while (line_.WaitReadable(1000) != WaitResult::Failed) {
        const int ready = line_.Available();
        if (ready <= 0) continue;
        const ReadResult read = line_.Read(
            buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(ready), buffer.size()), 0, 0);
        WriteAll(master_, buffer.data(), read.Count);
    }
}

} // namespace velmotra
