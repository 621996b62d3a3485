/*
 * Implements the `unit` command. It finds the unit by name or type number among the units the
 * console runs, parses --page, --cycles and --command, and runs the unit's handler to fill a
 * UnitReport. When the run reached the unit, the report is printed as tab-separated text or as
 * JSON. The file also builds the `unit` help text, and RunOutcome turns a pass tally into an exit
 * code and a message on stderr.
 */
#include "UnitCommand.h"

#include "ConsoleUnits.h"
#include "Json.h"

#include "core/UnitTypes.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <optional>

namespace velmotra::cli {

namespace {

// The help's last command: one block of lines per group of units, headed by their names and numbers.
struct HelpBlock {
    std::initializer_list<UnitKind> Kinds;
    // Continues the heading line, so each text begins with padding that aligns its first line
    // after the unit names.
    const char* Text; // from the end of the heading on
};

const HelpBlock HelpBlocks[] = {
    {{UnitKind::Aps6, UnitKind::Aps61},
     "                         иммобилайзеры АПС-6 и АПС-6.1; команды:\n"
     "      actuator=N:on, actuator=N:off               включить, выключить механизм N списка (off: aps6)\n"
     "      input=N                                     опрашивать вход N списка (aps6)\n"
     "      clear                                       сброс ошибок\n"},
    {{UnitKind::Emur, UnitKind::Mando},
     "                         усилитель руля ЭМУР и Mando: страницы 0 параметры,\n"
     "                                                  1 ошибки, 2 паспорт (только emur); команды\n"
     "                                                  clear (сброс ошибок) и reset (сброс контроллера)\n"},
    {{UnitKind::Body},
     "    страница 0 окно электропакета, 1 окно ошибок; команды: config=ПУНКТ:ЗНАЧЕНИЕ (значение\n"
     "                 пункта 2..8 списка конфигурации и запись), all-params (все параметры ЭП), fault=N\n"
     "                 (кнопка N окна ошибок, 1..6; страница 1)\n"},
    {{UnitKind::Airbag},
     "                                   подушки безопасности, страницы 0 параметры,\n"
     "                                                  1 ошибки, 2 паспорт; команды lock, unlock,\n"
     "                                                  passenger-on, passenger-off (страница 0),\n"
     "                                                  clear, reset (страница 1), по одной за проход\n"},
};

// A unit the `unit` command runs, by its name or its unit-type number.
const UnitKindEntry* FindUnit(std::string_view name) {
    // Gives null both for an unknown name and for a known unit whose console entry is not run by
    // this command.
    const UnitKindEntry* kind = FindUnitKind(name);
    return kind && ConsoleUnitOf(kind->Kind).ByUnitCommand ? kind : nullptr;
}

// Accepts any whole int, negatives included; each caller checks its own range.
std::optional<int> Count(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> ParseRun(const Args& args, UnitRun& run) {
    // args[0] is the unit name, and every option after it takes one value. A valid flag given last
    // with no value is reported as an unknown parameter.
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
            // `--command` may repeat, and the order given is kept for the unit's parser.
            run.Commands.emplace_back(value);
        } else {
            return "unit: неизвестный параметр: " + std::string(arg);
        }
    }
    return std::nullopt;
}

// Rows and then faults are printed, each as three tab-separated fields. Captions that begin with a
// blank are printed as they are.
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
               ", \"name\": " + JsonString(row.Name) + ", \"value\": " + JsonString(row.Value) +
               (row.Number ? ", \"number\": " + JsonNumber(*row.Number) : std::string()) + "}";
    }
    out += "]";
    // "faults" is written only for units that set HasFaults, and then as an array even when it is
    // empty.
    if (report.HasFaults) {
        out += ",\n \"faults\": [";
        for (std::size_t i = 0; i < report.Faults.size(); ++i) {
            const auto& fault = report.Faults[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"list\": " + JsonString(fault.List) +
                   ", \"code\": " + JsonString(fault.Code) + ", \"text\": " + JsonString(fault.Text) + "}";
        }
        out += "]";
    }
    // "status" is always written, as an array of the panel texts.
    out += ",\n \"status\": " + JsonArray(report.Status) + "}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace

std::string UnitHelp() {
    std::string help =
        "  unit БЛОК [--page P] [--cycles N] [--command КОМАНДА]...\n"
        "                                                  диагностика блока (имя или номер типа):\n";
    for (const auto& block : HelpBlocks) {
        std::string heading;
        for (const UnitKind kind : block.Kinds) {
            // Each kind adds its name, followed by every type number in parentheses. A kind with
            // types 3 and 4 adds "name (3) (4)", and kinds after the first are joined by ", ".
            heading += (heading.empty() ? "    " : ", ") + std::string(KindEntry(kind).Name);
            for (const int type : UnitTypesOf(kind))
                heading += " (" + std::to_string(type) + ")";
        }
        help += heading + block.Text;
    }
    return help;
}

int RunOutcome(const PassTally& tally, int passes) {
    // A lost link is reported first; otherwise zero passes means no connection, and passes with no
    // success mean no data.
    if (tally.Succeeded()) return ExitDone;
    const char* what = tally.Lost()  ? "Обрыв связи"
                       : passes == 0 ? "Соединение установить не удалось"
                                     : "Данные от блока не получены";
    std::fprintf(stderr, "velmotra-cli: %s\n", what);
    return ExitNoAnswer;
}

int Unit(Console& console, const Args& args) {
    if (args.empty()) return Usage("unit: нужно имя блока (см. --help)");
    const UnitKindEntry* unit = FindUnit(args[0]);
    if (!unit) return Usage("unit: неизвестный блок: " + std::string(args[0]));
    UnitRun run;
    if (auto error = ParseRun(args, run)) return Usage(*error);
    UnitReport report;
    const int status = ConsoleUnitOf(unit->Kind).Run(console, run, report);
    // Nothing is printed unless the run reached the unit, so usage errors inside the handler leave
    // stdout empty.
    if (report.Ran) {
        if (console.Json)
            PrintJson(unit->Name, report);
        else
            PrintText(report);
    }
    // The handler's status is returned whether or not the report was printed.
    return status;
}

} // namespace velmotra::cli
