#include "PtyServer.h"

#include "link/RawLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace velmotra {

namespace {

// How long a wait for a client that reads nothing lasts before the server looks again whether it has gone.
constexpr int RecheckMs = 100;

} // namespace

PtyServer::PtyServer(std::shared_ptr<VirtualCar> car, bool elm)
    : adapter_(car, line_, VirtualAdapter::Wire::Pty),
      elm_(elm ? std::make_unique<VirtualElm>(std::move(car), line_) : nullptr),
      speed_(elm ? VirtualElm::DefaultBaud : VirtualAdapter::LineBaud),
      stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Wine's serial ports cannot set the line's speed on a pty; the tests that use them say so through the
    // environment, as they do to their port.
    const char* anySpeed = std::getenv("VELMOTRA_ACCEPT_ANY_SPEED");
    if (anySpeed && std::string_view(anySpeed) == "1") adapter_.AcceptAnySpeed();
}

PtyServer::~PtyServer() {
    for (int fd : {master_, slave_, stop_, opens_})
        if (fd >= 0) ::close(fd);
}

int PtyServer::DefaultBaud() const {
    return elm_ ? VirtualElm::DefaultBaud : VirtualAdapter::LineBaud;
}

bool PtyServer::Open() {
    // Non-blocking, so that a client that reads nothing never holds the server in a write.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return false;
    const char* name = ::ptsname(master_);
    if (!name) return false;
    path_ = name;
    // Packet mode, with EXTPROC on the client's end: the kernel reports every change the client makes to its
    // settings, so that a speed set for a single byte is not missed altogether. Raw mode keeps the kernel
    // from echoing or translating anything before a client has set the line up. The master's settings calls
    // act on the client's end.
    int on = 1;
    ::ioctl(master_, TIOCPKT, &on);
    termios2 tio{};
    if (::ioctl(master_, TCGETS2, &tio) == 0) {
        MakeRawLine(tio, DefaultBaud());
        tio.c_lflag |= EXTPROC;
        ::ioctl(master_, TCSETS2, &tio);
    }
    // The server's own hold on the client's end lets it empty what waits there for a client (the kernel's
    // buffers on the client's side are out of the master's reach). The device's opens and closes, the
    // server's own one not among them, tell when a client comes and goes; the terminal itself would only say
    // so when the last one has gone, and not at all when the next one came meanwhile.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave_ < 0) return false;
    opens_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (opens_ < 0 || ::inotify_add_watch(opens_, name, IN_OPEN | IN_CLOSE) < 0) return false;
    return stop_ >= 0;
}

int PtyServer::ClientBaud() const {
    // A pty has no line speed of its own: the speed is what the client set on its end, which the kernel
    // keeps in c_ospeed whichever way it was set. B0 is no speed at all.
    termios2 tio{};
    if (::ioctl(master_, TCGETS2, &tio) != 0 || tio.c_ospeed == 0) return DefaultBaud();
    return static_cast<int>(tio.c_ospeed);
}

bool PtyServer::Reported() const {
    termios2 tio{};
    return ::ioctl(master_, TCGETS2, &tio) != 0 || (tio.c_lflag & EXTPROC);
}

void PtyServer::Stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(stop_, &one, sizeof one);
}

bool PtyServer::CountOpens() {
    bool emptied = false;
    alignas(inotify_event) std::array<char, 4096> events{};
    for (;;) {
        const ssize_t n = ::read(opens_, events.data(), events.size());
        if (n <= 0) return emptied;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            if (event->mask & IN_OPEN) {
                ++clients_;
            } else if ((event->mask & IN_CLOSE) && clients_ > 0) {
                emptied |= --clients_ == 0;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool PtyServer::OpensPending() const {
    pollfd opened{opens_, POLLIN, 0};
    return ::poll(&opened, 1, 0) == 1;
}

bool PtyServer::WaitForClient() {
    while (clients_ == 0) {
        pollfd fds[2] = {{stop_, POLLIN, 0}, {opens_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
        if (fds[0].revents) return false;
        if (fds[1].revents) CountOpens();
    }
    Arrived();
    return true;
}

void PtyServer::Arrived() {
    std::lock_guard lock(output_);
    // Whatever still waits at the client's end was written for someone else.
    ::ioctl(slave_, TCFLSH, TCIFLUSH);
    connected_ = true;
    speed_.Reset(ClientBaud());
}

void PtyServer::Departed() {
    {
        std::lock_guard lock(output_);
        connected_ = false;
        ++generation_;
        line_.DropFrom(LineQueue::Clock::time_point::min());
        ::ioctl(slave_, TCFLSH, TCIFLUSH);
    }
    adapter_.Reset();
    speed_.Reset(ClientBaud());
    // A client that came meanwhile may have written already, and its bytes are not told from the last ones
    // of the client that went: only with no one there is what is left unread the departed client's alone.
    if (OpensPending() || clients_ > 0) return;
    std::array<std::uint8_t, 512> buffer{};
    while (::read(master_, buffer.data(), buffer.size()) > 0) {
    }
    // A client that cleared EXTPROC would leave the next one's changes unreported.
    termios2 tio{};
    if (::ioctl(master_, TCGETS2, &tio) == 0 && !(tio.c_lflag & EXTPROC)) {
        tio.c_lflag |= EXTPROC;
        ::ioctl(master_, TCSETS2, &tio);
    }
}

bool PtyServer::ReadClient() {
    // One byte ahead of the data: in packet mode each read starts with what it holds, data or a report.
    std::array<std::uint8_t, 513> buffer{};
    // A few reads at a time, and none once the device was opened or closed meanwhile: bytes read after that
    // may be another client's, and the server has to know it first.
    for (int reads = 0; reads < 16 && !OpensPending(); ++reads) {
        // The speed before the bytes: a change the client makes right after them is not theirs.
        const int baud = ClientBaud();
        const auto at = LineQueue::Clock::now();
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            speed_.Idle();
            return true;
        }
        if (n <= 0) return false;
        if (buffer[0] != TIOCPKT_DATA) {
            if (buffer[0] & TIOCPKT_IOCTL) speed_.Changed(ClientBaud());
            continue;
        }
        const auto bytes = std::span(buffer).subspan(1, static_cast<std::size_t>(n - 1));
        if (elm_) {
            elm_->Written(bytes, baud, at);
            continue;
        }
        for (const auto& piece : speed_.Split(bytes, baud, !Reported())) {
            if (piece.What == ClientSpeed::Kind::Doubt)
                adapter_.Doubtful(piece.Bytes.front(), piece.Baud, at);
            else
                adapter_.Written(piece.Bytes, piece.Baud, at);
        }
    }
    return true;
}

void PtyServer::Run() {
    if (master_ < 0 || slave_ < 0 || stop_ < 0 || opens_ < 0) return;
    std::thread writer([this] { WriteBack(); });
    while (WaitForClient()) {
        for (bool there = true; there;) {
            pollfd fds[3] = {{master_, POLLIN, 0}, {stop_, POLLIN, 0}, {opens_, POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0 && errno != EINTR) break;
            if (fds[1].revents) {
                line_.Close();
                writer.join();
                return;
            }
            if (fds[2].revents && CountOpens()) {
                Departed();
                if (clients_ > 0) Arrived();
                there = clients_ > 0;
            }
            if (there && fds[0].revents && !ReadClient()) {
                clients_ = 0;
                Departed();
                there = false;
            }
        }
    }
    line_.Close();
    writer.join();
}

void PtyServer::WriteBack() {
    std::array<std::uint8_t, 512> buffer{};
    while (line_.WaitReadable(1000) != WaitResult::Failed) {
        std::uint64_t generation = 0;
        std::size_t count = 0;
        {
            std::lock_guard lock(output_);
            const int ready = line_.Available();
            if (ready <= 0) continue;
            count = line_
                        .Read(buffer.data(),
                              std::min<std::size_t>(static_cast<std::size_t>(ready), buffer.size()), 0, 0)
                        .Count;
            generation = generation_;
        }
        WriteOut(std::span(buffer).first(count), generation);
    }
}

void PtyServer::WriteOut(std::span<const std::uint8_t> bytes, std::uint64_t generation) {
    while (!bytes.empty()) {
        ssize_t n = 0;
        {
            std::lock_guard lock(output_);
            if (!connected_ || generation != generation_) return;
            n = ::write(master_, bytes.data(), bytes.size());
        }
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;
        // The client reads nothing for now: wait for room a while at a time, for it may go, or the server
        // stop.
        pollfd fds[2] = {{master_, POLLOUT, 0}, {stop_, POLLIN, 0}};
        ::poll(fds, 2, RecheckMs);
        if (fds[1].revents) return;
    }
}

} // namespace velmotra
