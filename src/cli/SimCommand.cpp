/*
 * Provides the `sim` and `settings` console commands. `sim` either lists the named simulated cars
 * or serves one car over a pseudo-terminal. That car is the built-in one or one loaded from a
 * file. It prints the device path and runs until the server stops. `settings` prints each setting
 * as name=value, and adds the adapter lines when ELM327 is the chosen adapter. On Windows the
 * pseudo-terminal part is compiled out and `--pty` is refused.
 */
#include "Console.h"

#include "link/AdapterFile.h"
#include "link/PlatformFile.h"

#include "sim/CarFile.h"
#ifndef _WIN32
#include "sim/PtyServer.h"
#endif
#include "sim/car/BuiltInCar.h"
#include "sim/car/NamedCars.h"

#include <cstdio>

namespace velmotra::cli {

int Sim(Console& console, const Args& args) {
    bool pty = false;
    bool list = false;
    bool elm = false;
    std::string carFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Flags may come in any order. When `--car` is the last argument it has no file name, so
        // it falls to the unknown-parameter error.
        if (args[i] == "--pty")
            pty = true;
        else if (args[i] == "--list")
            list = true;
        else if (args[i] == "--elm")
            elm = true;
        else if (args[i] == "--car" && i + 1 < args.size())
            carFile = args[++i];
        else
            return Usage("sim: неизвестный параметр: " + std::string(args[i]));
    }
    // `--list` takes precedence over `--pty` and returns before any car or server is made.
    if (list) {
        for (const auto& named : NamedCars())
            std::printf("%.*s\t%.*s\n", static_cast<int>(named.Name.size()), named.Name.data(),
                        static_cast<int>(named.Description.size()), named.Description.data());
        return ExitDone;
    }
    if (!pty) return Usage("sim: нужен --pty или --list");
#ifdef _WIN32
    (void)console;
    (void)elm;
    return Usage("sim: --pty недоступен в Windows");
#else

    int status = ExitDone;
    // LoadCar gets status by reference. If it returns no car, whatever code it left in status is
    // returned; if it left status alone, that is ExitDone.
    const auto car =
        carFile.empty() ? MakeBuiltInCar(VirtualCar::Clock::now()) : LoadCar(console, carFile, status);
    if (!car) return status;
    PtyServer server(car, elm);
    if (!server.Open()) return Usage("sim: не удалось создать псевдотерминал");
    // Heard before the path is out: whoever starts the server may stop it as soon as it has read the path.
    if (console.Signals) console.Signals->OnInterrupt([&server] { server.Stop(); });
    std::printf("%s\n", server.DevicePath().c_str());
    // Flushed at once so a process reading the path through a pipe does not wait on buffered
    // output.
    std::fflush(stdout);
    server.Run();
    // The handler captures the local server by reference, so it is cleared once Run returns and
    // before the server goes out of scope.
    if (console.Signals) console.Signals->OnInterrupt(nullptr);
    return ExitDone;
#endif
}

int PrintSettings(Console& console, const Args& args) {
    if (!args.empty()) return Usage("settings: лишние параметры");
    for (const auto& info : SettingTable())
        std::printf("%.*s=%d\n", static_cast<int>(info.Name.size()), info.Name.data(),
                    console.Settings.Get(info.Id));
    // The adapter lines appear once an adapter other than the K-line one is chosen.
    if (console.Settings.Adapter.load() == static_cast<int>(AdapterKind::Elm327)) {
        // The adapter line prints the ELM327 kind's name, followed by the stored baud rate.
        const auto name = AdapterKindName(AdapterKind::Elm327);
        std::printf("Adapter=%.*s\nElmBaud=%d\n", static_cast<int>(name.size()), name.data(),
                    console.Settings.ElmBaud.load());
    }
    return ExitDone;
}

} // namespace velmotra::cli
