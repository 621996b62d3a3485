#include "UnitCommand.h"

#include "Json.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace velmotra::cli {

// The help's last command: one block of lines per unit, its names and what its --command takes.
const char* const UnitHelp =
    "  unit БЛОК [--page P] [--cycles N] [--command КОМАНДА]...\n"
    "                                                  диагностика блока (имя или номер типа):\n"
    "    aps6 (15), aps61 (16)                         иммобилайзеры АПС-6 и АПС-6.1; команды:\n"
    "      actuator=N:on, actuator=N:off               включить, выключить механизм N списка (off: aps6)\n"
    "      input=N                                     опрашивать вход N списка (aps6)\n"
    "      clear                                       сброс ошибок\n"
    "    emur (24), mando (25)                         усилитель руля ЭМУР и Mando: страницы 0 параметры,\n"
    "                                                  1 ошибки, 2 паспорт (только emur); команды\n"
    "                                                  clear (сброс ошибок) и reset (сброс контроллера)\n"
    "    body (19)    страница 0 окно электропакета, 1 окно ошибок; команды: config=ПУНКТ:ЗНАЧЕНИЕ "
    "(значение\n"
    "                 пункта 2..8 списка конфигурации и запись), all-params (все параметры ЭП), fault=N\n"
    "                 (кнопка N окна ошибок, 1..6; страница 1)\n"
    "    airbag (26)                                   подушки безопасности, страницы 0 параметры,\n"
    "                                                  1 ошибки, 2 паспорт; команды lock, unlock,\n"
    "                                                  passenger-on, passenger-off (страница 0),\n"
    "                                                  clear, reset (страница 1), по одной за проход\n";

namespace {

struct UnitEntry {
    std::string_view Name;
    int UnitType;
    UnitRunner Run;
};

// The units with a diagnosis run; each unit adds its row.
constexpr UnitEntry Units[] = {
    {"", 0, nullptr}, // placeholder until the first unit comes
    {"aps6", 15, RunAps6},   {"aps61", 16, RunAps61}, {"emur", 24, RunEmur},
    {"mando", 25, RunMando}, {"body", 19, RunBody},   {"airbag", 26, RunAirbag},
};

const UnitEntry* FindUnit(std::string_view name) {
    int type = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), type);
    const bool numeric = ec == std::errc() && end == name.data() + name.size();
    for (const auto& unit : Units)
        if (unit.Run && (numeric ? unit.UnitType == type : unit.Name == name)) return &unit;
    return nullptr;
}

std::optional<int> Count(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> ParseRun(const Args& args, UnitRun& run) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto arg = args[i];
        if (i + 1 >= args.size()) return "unit: неизвестный параметр: " + std::string(arg);
        const auto value = args[++i];
        if (arg == "--page") {
            const auto page = Count(value);
            if (!page || *page < 0) return "unit: неверный номер страницы: " + std::string(value);
            run.Page = *page;
        } else if (arg == "--cycles") {
            const auto cycles = Count(value);
            if (!cycles || *cycles < 1) return "unit: число проходов должно быть не меньше 1";
            run.Cycles = *cycles;
        } else if (arg == "--command") {
            run.Commands.emplace_back(value);
        } else {
            return "unit: неизвестный параметр: " + std::string(arg);
        }
    }
    return std::nullopt;
}

void PrintText(const UnitReport& report) {
    for (const auto& row : report.Rows)
        std::printf("%s\t%s\t%s\n", row.Group.c_str(), row.Name.c_str(), row.Value.c_str());
    for (const auto& fault : report.Faults)
        std::printf("%s\t%s\t%s\n", fault.List.c_str(), fault.Code.c_str(), fault.Text.c_str());
}

void PrintJson(std::string_view unit, const UnitReport& report) {
    std::string out = "{\"unit\": " + JsonString(unit) + ", \"caption\": " + JsonString(report.Caption) +
                      ", \"page\": " + std::to_string(report.Page) + ",\n \"rows\": [";
    for (std::size_t i = 0; i < report.Rows.size(); ++i) {
        const auto& row = report.Rows[i];
        out += std::string(i ? ",\n  " : "\n  ") + "{\"group\": " + JsonString(row.Group) +
               ", \"name\": " + JsonString(row.Name) + ", \"value\": " + JsonString(row.Value) + "}";
    }
    out += "]";
    if (report.HasFaults) {
        out += ",\n \"faults\": [";
        for (std::size_t i = 0; i < report.Faults.size(); ++i) {
            const auto& fault = report.Faults[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"list\": " + JsonString(fault.List) +
                   ", \"code\": " + JsonString(fault.Code) + ", \"text\": " + JsonString(fault.Text) + "}";
        }
        out += "]";
    }
    out += ",\n \"status\": " + JsonArray(report.Status) + "}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace

int RunOutcome(const PassTally& tally, int passes) {
    if (tally.Succeeded()) return ExitDone;
    const char* what = tally.Lost()  ? "Обрыв связи"
                       : passes == 0 ? "Соединение установить не удалось"
                                     : "Данные от блока не получены";
    std::fprintf(stderr, "velmotra-cli: %s\n", what);
    return ExitNoAnswer;
}

int Unit(Console& console, const Args& args) {
    if (args.empty()) return Usage("unit: нужно имя блока (см. --help)");
    const UnitEntry* unit = FindUnit(args[0]);
    if (!unit) return Usage("unit: неизвестный блок: " + std::string(args[0]));
    UnitRun run;
    if (auto error = ParseRun(args, run)) return Usage(*error);
    UnitReport report;
    const int status = unit->Run(console, run, report);
    if (report.Ran) {
        if (console.Json)
            PrintJson(unit->Name, report);
        else
            PrintText(report);
    }
    return status;
}

} // namespace velmotra::cli
