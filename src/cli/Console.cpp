#include "Console.h"

#include "core/PortStatusText.h"
#include "link/LinkThread.h"
#include "link/PlatformFile.h"
#include "link/PortList.h"

#include "sim/SimPortFactory.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#include <signal.h>
#endif

#include <csignal>
#include <cstdint>
#include <cstdio>

namespace velmotra::cli {

namespace {
#ifdef _WIN32
// Ctrl+C and Ctrl+Break arrive in a thread of the system's; the watcher takes them from there.
HANDLE InterruptEvent = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE StopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    ::SetEvent(InterruptEvent);
    return TRUE;
}

// Output is UTF-8 byte for byte as on Linux: the C run-time must not turn LF into CR LF in a pipe or a file,
// and a real console must show the bytes as UTF-8 text. Set before main, so that every command finds it so;
// the console gets its code page back when the program ends.
class Utf8Output {
public:
    Utf8Output() : codePage_(::GetConsoleOutputCP()) {
        ::_setmode(::_fileno(stdout), _O_BINARY);
        ::_setmode(::_fileno(stderr), _O_BINARY);
        if (codePage_) ::SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8Output() {
        if (codePage_) ::SetConsoleOutputCP(codePage_);
    }

private:
    UINT codePage_;
};
const Utf8Output Utf8OutputSetUp;
#else
sigset_t InterruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR2); // ends the watcher
    return set;
}
#endif

// Car files from this size on take a noticeable time to read and parse.
constexpr std::uintmax_t AnnouncedCarSize = std::uintmax_t{4} << 20;

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}
} // namespace

void ConsoleNotifier::Show(MessageKind, const std::string& title, const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s\n", title.c_str(), line.c_str());
}

#ifdef _WIN32
Interrupts::Interrupts() {
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    watcher_ = std::thread([this] {
        const HANDLE events[2] = {InterruptEvent, StopEvent};
        while (::WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0)
            Received(SIGINT);
    });
}

Interrupts::~Interrupts() {
    ::SetEvent(StopEvent);
    watcher_.join();
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}
#else
Interrupts::Interrupts() {
    const sigset_t set = InterruptSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this, set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (signal == SIGUSR2) return;
            if (signal == SIGINT || signal == SIGTERM) Received(signal);
        }
    });
}

Interrupts::~Interrupts() {
    pthread_kill(watcher_.native_handle(), SIGUSR2);
    watcher_.join();
}
#endif

void Interrupts::Received(int signal) {
    std::lock_guard lock(mutex_);
    if (!requested_.load()) signal_ = signal;
    requested_ = true;
    if (action_) action_();
}

void Interrupts::OnInterrupt(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
    if (requested_.load() && action_) action_();
}

int Usage(const std::string& reason) {
    std::fprintf(stderr, "velmotra-cli: %s\n", reason.c_str());
    return ExitUsage;
}

int Interrupted(const Console& console) {
    std::fputs("velmotra-cli: прервано\n", stderr);
    return console.Signals ? console.Signals->ExitStatus() : 128 + SIGINT;
}

int PortFailure(Console& console) {
    const std::string reason = console.Link.OpenFailureReason();
    std::fprintf(stderr, "velmotra-cli: %s: %s%s\n", Trimmed(PortStatusText(console.Link.Status())).c_str(),
                 PortCaptionOf(console.Link.PortName()).c_str(),
                 reason.empty() ? "" : (": " + reason).c_str());
    return ExitNoAnswer;
}

std::shared_ptr<VirtualCar> LoadCar(Console& console, const std::string& name, int& status) {
    const auto path = PathFromUtf8(name);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size >= AnnouncedCarSize)
            std::fprintf(stderr, "velmotra-cli: загрузка файла автомобиля %s (%s МБ)\n", name.c_str(),
                         std::to_string(size >> 20).c_str());
    }
    auto loaded = LoadNamedOrFileCar(name, console.Signals ? &console.Signals->Requested() : nullptr);
    if (loaded.Stopped) {
        status = Interrupted(console);
    } else if (!loaded.Car) {
        std::fputs(DescribeErrors(loaded.Errors).c_str(), stderr);
        status = ExitUsage;
    }
    return std::move(loaded.Car);
}

void RunToEnd(Console& console, velmotra::LinkThread& thread) {
    // Registered once the thread runs: a terminate request before Start would be forgotten by it.
    thread.Start();
    if (console.Signals) console.Signals->OnInterrupt([&thread] { thread.Terminate(); });
    thread.Join();
    if (console.Signals) console.Signals->OnInterrupt(nullptr);
}

} // namespace velmotra::cli
