// velmotra-cli: the console front end over the same core as the windows.

#include "Console.h"
#include "UnitCommand.h"

#include "sim/CarFile.h"
#include "sim/SimPortFactory.h"
#include "sim/car/EngineCars.h"

#include "link/SettingsFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>

namespace {

using namespace velmotra;
using namespace velmotra::cli;

constexpr const char* Help =
    "Использование: velmotra-cli [ОПЦИИ] КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "Опции:\n"
    "  --dir ПАПКА          папка программы: option.cfg, LOG/ и INI/ (по умолчанию папка velmotra-cli)\n"
    "  --port ПОРТ          устройство, sim (встроенный виртуальный автомобиль), sim:ИМЯ (см. sim --list)\n"
    "                       или sim:ФАЙЛ (автомобиль из файла)\n"
    "  --set ИМЯ=ЗНАЧЕНИЕ   настройка связи: InitCycle, RequestInterval, P3Interval, PulseWidth,\n"
    "                       Dtr, Rts, AltInit, ConnectAttempts\n"
    "  --json               вывод одним документом JSON\n"
    "  --help               эта справка\n"
    "\n"
    "Команды:\n"
    "  detect [--gaz]                                  определение комплектации автомобиля\n"
    "  engine ТИП [--page P] [--cycles N] [--clear unit|all] [--reset|--reset-init]\n"
    "         [--actuator N on|off|ЗНАЧЕНИЕ] [--csv ФАЙЛ]  диагностика ЭБУ двигателя\n"
    "  raw АДРЕС ЗАПРОС [--init] [--loop N] [--step K] исследование протокола\n"
    "  scan АДРЕС                                      сканирование адресов начиная с АДРЕС\n"
    "  sim --pty [--car ФАЙЛ|ИМЯ]                      виртуальный автомобиль на псевдотерминале\n"
    "  sim --list                                      встроенные виртуальные автомобили\n"
    "  settings                                        настройки связи\n";

struct Command {
    std::string_view Name;
    int (*Run)(Console&, const Args&);
};

constexpr Command Commands[] = {
    {"detect", Detect}, {"engine", Engine},          {"raw", Raw},   {"scan", Scan},
    {"sim", Sim},       {"settings", PrintSettings}, {"unit", Unit},
};

constexpr std::string_view Settable[] = {
    "InitCycle", "RequestInterval", "P3Interval", "PulseWidth", "Dtr", "Rts", "AltInit", "ConnectAttempts"};

std::filesystem::path ExecutableDir() {
#ifdef _WIN32
    // The wide name, so that a folder with Cyrillic letters is found whatever the system's code page.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) return std::filesystem::current_path();
        if (length < self.size()) {
            self.resize(length);
            return std::filesystem::path(self).parent_path();
        }
        self.resize(self.size() * 2);
    }
#else
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
#endif
}

// NAME=VALUE for one of the settable settings, within its range.
std::optional<std::string> ApplySetting(SettingsInEffect& settings, std::string_view text) {
    const auto equals = text.find('=');
    const auto name = text.substr(0, equals);
    const auto id = SettingByName(name);
    if (equals == std::string_view::npos || !id ||
        std::find(std::begin(Settable), std::end(Settable), name) == std::end(Settable))
        return "неизвестная настройка: " + std::string(text);
    const auto valueText = text.substr(equals + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
    if (ec != std::errc() || end != valueText.data() + valueText.size() || !InRange(*id, value)) {
        const auto& info = InfoOf(*id);
        return "значение " + std::string(name) + " должно быть от " + std::to_string(info.Min) + " до " +
               std::to_string(info.Max);
    }
    settings.Set(*id, value);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    Interrupts interrupts;
    Console console;
    console.Signals = &interrupts;
    console.ProgramDir = ExecutableDir();
    console.Link.SetPortFactory(MakeSimPortFactory());

    std::string port;
    std::vector<std::string_view> settings;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Help, stdout);
            std::fputs(UnitHelp, stdout);
            return ExitDone;
        }
        if (arg == "--json") {
            console.Json = true;
        } else if ((arg == "--dir" || arg == "--port" || arg == "--set") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (arg == "--dir")
                console.ProgramDir = std::filesystem::path(value);
            else if (arg == "--port")
                port = value;
            else
                settings.push_back(value);
        } else if (arg.starts_with("--")) {
            return Usage("неизвестная опция: " + std::string(arg) + " (см. --help)");
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fputs(Help, stderr);
        std::fputs(UnitHelp, stderr);
        return ExitUsage;
    }

    SettingsFile file;
    if (file.Load(console.ProgramDir / SettingsFileName, console.Settings) == LoadResult::ReadFailed)
        std::fprintf(stderr, "velmotra-cli: не удалось прочитать %s\n", SettingsFileName);
    for (auto setting : settings)
        if (auto error = ApplySetting(console.Settings, setting)) return Usage(*error);
    if (!port.empty()) {
        if (port.starts_with("sim:") && !MakeNamedCar(port.substr(4), VirtualCar::Clock::now())) {
            const auto loaded = LoadCarFile(port.substr(4));
            if (!loaded.Car) {
                std::fputs(DescribeErrors(loaded.Errors).c_str(), stderr);
                return ExitUsage;
            }
        }
        console.Link.SetPortOverride(port);
    }

    const std::string_view name = argv[i];
    const Args args(argv + i + 1, argv + argc);
    for (const auto& command : Commands)
        if (command.Name == name) return command.Run(console, args);
    return Usage("неизвестная команда: " + std::string(name) + " (см. --help)");
}
