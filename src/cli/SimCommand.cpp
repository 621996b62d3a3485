#include "Console.h"

#include "sim/CarFile.h"
#include "sim/PtyServer.h"
#include "sim/car/BuiltInCar.h"

#include <cstdio>

namespace velmotra::cli {

int Sim(Console& console, const Args& args) {
    bool pty = false;
    std::string carFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pty")
            pty = true;
        else if (args[i] == "--car" && i + 1 < args.size())
            carFile = args[++i];
        else
            return Usage("sim: неизвестный параметр: " + std::string(args[i]));
    }
    if (!pty) return Usage("sim: нужен --pty");

    std::shared_ptr<VirtualCar> car;
    if (carFile.empty()) {
        car = MakeBuiltInCar(VirtualCar::Clock::now());
    } else {
        auto loaded = LoadCarFile(carFile);
        if (!loaded.Car) {
            std::fputs(DescribeErrors(loaded.Errors).c_str(), stderr);
            return ExitUsage;
        }
        car = loaded.Car;
    }
    PtyServer server(car);
    if (!server.Open()) return Usage("sim: не удалось создать псевдотерминал");
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    if (console.Signals) console.Signals->OnInterrupt([&server] { server.Stop(); });
    server.Run();
    if (console.Signals) console.Signals->OnInterrupt(nullptr);
    return ExitDone;
}

int PrintSettings(Console& console, const Args& args) {
    if (!args.empty()) return Usage("settings: лишние параметры");
    for (const auto& info : SettingTable())
        std::printf("%.*s=%d\n", static_cast<int>(info.Name.size()), info.Name.data(),
                    console.Settings.Get(info.Id));
    return ExitDone;
}

} // namespace velmotra::cli
