#pragma once

#include "link/LinkThread.h"
#include "link/Notifier.h"
#include "link/Settings.h"
#include "link/TCOMPortFunc.h"
#include "link/TErrorECU.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmotra::cli {

// Message boxes on the console: one line on standard error, the title, ": ", and the text with its line
// breaks turned into blanks.
class ConsoleNotifier : public Notifier {
public:
    void Show(MessageKind kind, const std::string& title, const std::string& text) override;
};

// Ctrl+C and termination requests reach whoever registered for them, in an ordinary thread rather than a
// signal handler, so that a running client thread can be asked to end cleanly.
class Interrupts {
public:
    // Blocks the signals in this thread and every thread started after it.
    Interrupts();
    ~Interrupts();
    void OnInterrupt(std::function<void()> action);

private:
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
// The port that did not open, on standard error; the exit status for it.
int PortFailure(Console& console);

// Runs a client thread to its end; an interrupt asks it to terminate.
void RunToEnd(Console& console, LinkThread& thread);

int Detect(Console& console, const Args& args);
int Engine(Console& console, const Args& args);
int Raw(Console& console, const Args& args);
int Scan(Console& console, const Args& args);
int Sim(Console& console, const Args& args);
int PrintSettings(Console& console, const Args& args);

} // namespace velmotra::cli
