#include "sim/CarFile.h"
#include "sim/PtyServer.h"
#include "sim/car/BuiltInCar.h"

#include "link/Settings.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmotra;

constexpr const char* Usage = "Использование: velmotra-cli [--help] КОМАНДА [ПАРАМЕТРЫ]\n"
                              "\n"
                              "Команды:\n"
                              "  settings                  показать настройки связи\n"
                              "  sim --pty [--car ФАЙЛ]    виртуальный автомобиль на псевдотерминале\n";

int Fail(const std::string& reason) {
    std::fprintf(stderr, "velmotra-cli: %s\n", reason.c_str());
    return 2;
}

int PrintSettings(const std::vector<std::string_view>&) {
    const SettingsInEffect settings;
    for (const auto& info : SettingTable())
        std::printf("%.*s=%d\n", static_cast<int>(info.Name.size()), info.Name.data(), settings.Get(info.Id));
    return 0;
}

PtyServer* ServingPty = nullptr;

void StopServing(int) {
    if (ServingPty) ServingPty->Stop();
}

int ServeSim(const std::vector<std::string_view>& args) {
    bool pty = false;
    std::string carFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pty")
            pty = true;
        else if (args[i] == "--car" && i + 1 < args.size())
            carFile = args[++i];
        else
            return Fail("неизвестный параметр: " + std::string(args[i]));
    }
    if (!pty) return Fail("sim работает только с --pty");

    std::shared_ptr<VirtualCar> car;
    if (carFile.empty()) {
        car = MakeBuiltInCar(VirtualCar::Clock::now());
    } else {
        auto loaded = LoadCarFile(carFile);
        if (!loaded.Car) {
            std::fputs(DescribeErrors(loaded.Errors).c_str(), stderr);
            return 2;
        }
        car = loaded.Car;
    }
    PtyServer server(car);
    if (!server.Open()) return Fail("не удалось создать псевдотерминал");
    std::printf("%s\n", server.DevicePath().c_str());
    std::fflush(stdout);
    ServingPty = &server;
    std::signal(SIGINT, StopServing);
    std::signal(SIGTERM, StopServing);
    server.Run();
    ServingPty = nullptr;
    return 0;
}

struct Command {
    std::string_view Name;
    int (*Run)(const std::vector<std::string_view>& args);
};

constexpr Command Commands[] = {
    {"settings", PrintSettings},
    {"sim", ServeSim},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        std::fputs(Usage, stdout);
        return 0;
    }
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const auto& command : Commands)
        if (command.Name == name) return command.Run(args);
    return Fail("неизвестная команда: " + std::string(name));
}
