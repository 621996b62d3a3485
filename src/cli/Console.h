#pragma once

#include "link/LinkThread.h"
#include "link/Notifier.h"
#include "link/Settings.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmotra {
class VirtualCar;
}

namespace velmotra::cli {

// Message boxes on the console: one line on standard error, the title, ": ", and the text with its line
// breaks turned into blanks.
class ConsoleNotifier : public Notifier {
public:
    void Show(MessageKind kind, const std::string& title, const std::string& text) override;
};

// Ctrl+C and termination requests reach whoever registered for them, in an ordinary thread rather than a
// signal handler, so that a running client thread can be asked to end cleanly. Work that registers nothing
// (reading a car file) looks at Requested() instead.
class Interrupts {
public:
    // Blocks the signals in this thread and every thread started after it.
    Interrupts();
    ~Interrupts();
    // A request that came before the action was registered is passed to it at once, so that none is lost
    // between one phase of the program and the next.
    void OnInterrupt(std::function<void()> action);
    const std::atomic<bool>& Requested() const { return requested_; }
    // As a shell reports a program ended by the signal: 128 and its number.
    int ExitStatus() const { return 128 + signal_.load(); }

private:
    void Received(int signal);

    std::atomic<bool> requested_{false};
    std::atomic<int> signal_{0};
    std::mutex mutex_;
    std::function<void()> action_;
    std::thread watcher_;
};

// What every command works with: the settings, the link, the program folder and the output form.
struct Console {
    std::filesystem::path ProgramDir;
    bool Json = false;
    SettingsInEffect Settings;
    ConsoleNotifier Notifier;
    TErrorECU Errors;
    TCOMPortFunc Link{Settings, Notifier};
    Interrupts* Signals = nullptr;
};

using Args = std::vector<std::string_view>;

// A command's exit statuses.
inline constexpr int ExitDone = 0;
inline constexpr int ExitNoAnswer = 1;
inline constexpr int ExitUsage = 2;

int Usage(const std::string& reason);
// An interrupted run, on standard error; the exit status for it.
int Interrupted(const Console& console);
// The port that did not open, on standard error; the exit status for it.
int PortFailure(Console& console);

// The car of a virtual port's NAME|FILE or of sim --car, its file's mistakes printed. A file large enough
// to take a while is announced on standard error, and an interrupt ends its reading. Null when there is no
// car, with the exit status for that in status.
std::shared_ptr<VirtualCar> LoadCar(Console& console, const std::string& name, int& status);

// Runs a client thread to its end; an interrupt asks it to terminate.
void RunToEnd(Console& console, LinkThread& thread);

int Detect(Console& console, const Args& args);
int Engine(Console& console, const Args& args);
int Raw(Console& console, const Args& args);
int Scan(Console& console, const Args& args);
int Sim(Console& console, const Args& args);
int PrintSettings(Console& console, const Args& args);

} // namespace velmotra::cli
