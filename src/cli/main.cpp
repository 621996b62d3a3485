// velmotra-cli: the console front end over the same core as the windows.

#include "Console.h"
#include "UnitCommand.h"

#include "sim/SimPortFactory.h"

#include "link/AdapterFile.h"
#include "link/PlatformFile.h"
#include "link/ProgramFolder.h"
#include "link/SettingsFile.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace velmotra;
using namespace velmotra::cli;

// The usage text. It is printed to standard output for --help and to standard error when no
// command is given, and UnitHelp's lines are appended after it in both cases.
constexpr const char* Help =
    "Использование: velmotra-cli [ОПЦИИ] КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "Опции:\n"
    "  --dir ПАПКА          папка программы: option.cfg, LOG/ и INI/ (по умолчанию папка velmotra-cli;\n"
    "                       у установленной программы ~/.local/share/velmotra)\n"
    "  --port ПОРТ          устройство, sim (встроенный виртуальный автомобиль), sim:ИМЯ (см. sim --list)\n"
    "                       или sim:ФАЙЛ (автомобиль из файла); sim-elm, sim-elm:ИМЯ|ФАЙЛ - тот же\n"
    "                       автомобиль за виртуальным адаптером ELM327\n"
    "  --set ИМЯ=ЗНАЧЕНИЕ   настройка связи: InitCycle, RequestInterval, P3Interval, PulseWidth,\n"
    "                       Dtr, Rts, AltInit, ConnectAttempts, Adapter (kline|elm327),\n"
    "                       ElmBaud (скорость порта ELM327, по умолчанию 38400)\n"
    "  --json               вывод одним документом JSON\n"
    "  --help               эта справка\n"
    "\n"
    "Команды:\n"
    "  detect [--gaz]                                  определение комплектации автомобиля\n"
    "  engine ТИП [--page P] [--cycles N] [--clear unit|all] [--reset|--reset-init]\n"
    "         [--actuator N on|off|ЗНАЧЕНИЕ] [--csv ФАЙЛ]  диагностика ЭБУ двигателя\n"
    "  raw АДРЕС ЗАПРОС [--init] [--loop N] [--step K] исследование протокола\n"
    "  scan АДРЕС                                      сканирование адресов начиная с АДРЕС\n"
    "  sim --pty [--car ФАЙЛ|ИМЯ] [--elm]              виртуальный автомобиль на псевдотерминале\n"
    "                                                  (--elm: за виртуальным адаптером ELM327)\n"
    "  sim --list                                      встроенные виртуальные автомобили\n"
    "  settings                                        настройки связи\n";

// One entry of the dispatch table. main compares the first argument that is not an option with
// Name and calls Run with the arguments after it.
struct Command {
    std::string_view Name;
    int (*Run)(Console&, const Args&);
    bool EndsByInterrupt = false; // serves until Ctrl+C, which is its ordinary end
};

// The names are distinct, so order does not matter. Only sim ends by interrupt, so an interrupted
// sim returns its own status, while any other interrupted command returns Interrupted. A name not
// in the table ends in Usage.
constexpr Command Commands[] = {
    {"detect", Detect}, {"engine", Engine},          {"raw", Raw},   {"scan", Scan},
    {"sim", Sim, true}, {"settings", PrintSettings}, {"unit", Unit},
};

// The names --set accepts beyond Adapter and ElmBaud. A name that SettingByName knows but that is
// not listed here is refused as unknown.
constexpr std::string_view Settable[] = {
    "InitCycle", "RequestInterval", "P3Interval", "PulseWidth", "Dtr", "Rts", "AltInit", "ConnectAttempts"};

// The arguments in UTF-8. Windows hands a narrow main its arguments in the ANSI code page, where a Cyrillic
// folder name may become question marks; the wide command line carries every name.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    // A null result from CommandLineToArgvW falls through to the narrow argv below.
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        std::vector<std::string> args;
        for (int i = 0; i < count; ++i) {
            // With -1 as the length, this call with no buffer returns the byte count including the
            // terminating zero. For "ab" it returns 3.
            const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            // At least one byte, so the resize below cannot go below zero when the size query
            // fails and returns 0.
            std::string arg(static_cast<std::size_t>(std::max(size, 1)), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
            arg.resize(arg.size() - 1); // the terminating zero
            args.push_back(std::move(arg));
        }
        ::LocalFree(wide);
        // Element 0 is the program, as in argv, so main's loop from 1 works for both lists.
        return args;
    }
#endif
    // Off Windows, or when the wide line could not be split, argv is taken as given.
    return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path ExecutableDir() {
#ifdef _WIN32
    // The wide name, so that a folder with Cyrillic letters is found whatever the system's code page.
    std::wstring self(MAX_PATH, L'\0');
    // A name that fills the buffer may be cut short. A length below the size means it fit;
    // otherwise the buffer doubles and the call is repeated (260 wide characters, then 520).
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        // A length of 0 is a failure, so the current directory is used instead.
        if (length == 0) return std::filesystem::current_path();
        if (length < self.size()) {
            self.resize(length);
            return std::filesystem::path(self).parent_path();
        }
        self.resize(self.size() * 2);
    }
#else
    std::error_code error;
    // The /proc/self/exe link names the running executable. When it cannot be read, the current
    // directory is used.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
#endif
}

// Adapter=kline|elm327 and ElmBaud=N, which live beside option.cfg; nothing when text names neither.
std::optional<std::optional<std::string>> ApplyAdapterSetting(SettingsInEffect& settings,
                                                              std::string_view text) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // The outer nullopt means the text is no adapter setting, so ApplySetting goes on. An empty
    // problem means it was applied, and a non-empty one is the error to show.
    auto problem = velmotra::ApplyAdapterSetting(settings, text.substr(0, equals), text.substr(equals + 1));
    if (!problem) return std::nullopt;
    return problem->empty() ? std::optional<std::string>() : std::optional<std::string>(std::move(*problem));
}

// NAME=VALUE for one of the settable settings, within its range.
std::optional<std::string> ApplySetting(SettingsInEffect& settings, std::string_view text) {
    // An adapter setting is settled here, and its success or error is returned as it is.
    if (auto adapter = ApplyAdapterSetting(settings, text)) return *adapter;
    const auto equals = text.find('=');
    const auto name = text.substr(0, equals);
    const auto id = SettingByName(name);
    // Without '=' the name is the whole text, so a bare "Dtr" is refused by the npos check. An
    // unknown name and a name outside Settable get the same message.
    if (equals == std::string_view::npos || !id ||
        std::find(std::begin(Settable), std::end(Settable), name) == std::end(Settable))
        return "неизвестная настройка: " + std::string(text);
    const auto valueText = text.substr(equals + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
    // The whole value must parse and lie in range. "12abc" stops at 'a', and "", "-" or a value
    // past Max all give the range message.
    if (ec != std::errc() || end != valueText.data() + valueText.size() || !InRange(*id, value)) {
        const auto& info = InfoOf(*id);
        return "значение " + std::string(name) + " должно быть от " + std::to_string(info.Min) + " до " +
               std::to_string(info.Max);
    }
    // The setting changes only after every check, so a refused value leaves the loaded settings as
    // they were.
    settings.Set(*id, value);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
    const int count = static_cast<int>(arguments.size());
    // The user's locale, from which LocaleSeparator takes the decimal separator.
    std::setlocale(LC_ALL, "");
    Interrupts interrupts;
    Console console;
    console.Signals = &interrupts;
    std::filesystem::path givenDir;
    // The default factory, built in before any --port. A named car replaces it below.
    console.Link.SetPortFactory(MakeSimPortFactory());

    std::string port;
    std::vector<std::string_view> settings;
    // Skips the program name. After the loop, i is the index of the command.
    int i = 1;
    for (; i < count; ++i) {
        const std::string_view arg = arguments[i];
        // Help returns at once, whatever follows it. Only a --dir given before --help moves the
        // folder it prints.
        if (arg == "--help" || arg == "-h") {
            std::fputs(Help, stdout);
            std::fputs(UnitHelp().c_str(), stdout);
            const auto folder = ChooseProgramFolder(ProgramFolderFactsFor(ExecutableDir()), givenDir);
            std::printf("\nПапка программы: %s\n", Utf8FromPath(folder).c_str());
            return ExitDone;
        }
        if (arg == "--json") {
            console.Json = true;
        } else if ((arg == "--dir" || arg == "--port" || arg == "--set") && i + 1 < count) {
            const std::string_view value = arguments[++i];
            if (arg == "--dir")
                givenDir = PathFromUtf8(value);
            else if (arg == "--port")
                port = value;
            else
                settings.push_back(value);
        } else if (arg.starts_with("--")) {
            return Usage("неизвестная опция: " + std::string(arg) + " (см. --help)");
        } else {
            // The first word that is not an option is the command. Everything after it belongs to
            // the command, even words beginning with "--".
            break;
        }
    }
    if (i >= count) {
        std::fputs(Help, stderr);
        std::fputs(UnitHelp().c_str(), stderr);
        return ExitUsage;
    }

    // The folder is resolved only after the options, so --dir takes effect here.
    console.ProgramDir = ProgramFolder(ExecutableDir(), givenDir);
    // Both files are read, so that the user hears of everything wrong with them at once.
    SettingsFile file;
    // Any result but ReadFailed counts as read. Both files are loaded before either result is
    // checked.
    const bool settingsRead = file.Load(console.ProgramDir / SettingsFileName, console.Settings,
                                        console.Notifier) != LoadResult::ReadFailed;
    const bool adapterRead = LoadAdapterFile(console.ProgramDir / AdapterFileName, console.Settings,
                                             &console.Notifier) != LoadResult::ReadFailed;
    if (!settingsRead || !adapterRead) return ExitUsage;
    // Applied after the files, so the command line overrides them, in the given order: a later
    // --set of the same name wins. The first bad one stops the program.
    for (auto setting : settings)
        if (auto error = ApplySetting(console.Settings, setting)) return Usage(*error);
    if (!port.empty()) {
        // The car of "sim:X" and of "sim-elm:X" alike, read once and handed to the port.
        if (const std::string car = CarNameOf(port); !car.empty()) {
            int status = ExitDone;
            // On failure LoadCar fills status, and that status is what the program returns.
            auto loaded = LoadCar(console, car, status);
            if (!loaded) return status;
            console.Link.SetPortFactory(MakeSimPortFactory(car, std::move(loaded)));
        }
        console.Link.SetPortOverride(port);
    }

    const std::string_view name = arguments[i];
    // The command's arguments, without its name.
    const Args args(arguments.begin() + i + 1, arguments.end());
    for (const auto& command : Commands) {
        if (command.Name != name) continue;
        const int status = command.Run(console, args);
        // A run cut short prints what it has, but does not pass for one that went to its end.
        return interrupts.Requested() && !command.EndsByInterrupt ? Interrupted(console) : status;
    }
    return Usage("неизвестная команда: " + std::string(name) + " (см. --help)");
}
