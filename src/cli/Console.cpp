#include "Console.h"

#include "link/LinkThread.h"
#include "link/PortList.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>

namespace velmotra::cli {

namespace {
sigset_t InterruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR2); // ends the watcher
    return set;
}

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

Interrupts::Interrupts() {
    const sigset_t set = InterruptSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this, set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (signal == SIGUSR2) return;
            if (signal != SIGINT && signal != SIGTERM) continue;
            std::lock_guard lock(mutex_);
            if (action_) action_();
        }
    });
}

Interrupts::~Interrupts() {
    pthread_kill(watcher_.native_handle(), SIGUSR2);
    watcher_.join();
}

void Interrupts::OnInterrupt(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
}

int Usage(const std::string& reason) {
    std::fprintf(stderr, "velmotra-cli: %s\n", reason.c_str());
    return ExitUsage;
}

int PortFailure(Console& console) {
    const std::string reason = console.Link.OpenFailureReason();
    std::fprintf(stderr, "velmotra-cli: %s: %s%s\n", Trimmed(console.Link.StatusText()).c_str(),
                 PortCaptionOf(console.Link.PortName()).c_str(),
                 reason.empty() ? "" : (": " + reason).c_str());
    return ExitNoAnswer;
}

void RunToEnd(Console& console, velmotra::LinkThread& thread) {
    if (console.Signals) console.Signals->OnInterrupt([&thread] { thread.Terminate(); });
    thread.Start();
    thread.Join();
    if (console.Signals) console.Signals->OnInterrupt(nullptr);
}

} // namespace velmotra::cli
