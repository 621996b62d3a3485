#include "ConsoleUnits.h"

#include "core/UnitTypes.h"

namespace velmotra::cli {

namespace {

constexpr ConsoleUnit Units[] = {
    // Passport page 3, fault page 2.
    {UnitKind::Engine, RunEngine, false, 3, "", 2, "clear"},
    // One page: the parameter grid identifies the unit, the fault lists are below it.
    {UnitKind::Aps6, RunAps6, true, 0, " Параметры", 0, "clear"},
    {UnitKind::Aps61, RunAps61, true, 0, " Параметры", 0, "clear"},
    // The body window's software grid; the fault window's third button clears every list.
    {UnitKind::Body, RunBody, true, 0, " Конфигурация", 1, "fault=3"},
    {UnitKind::Emur, RunEmur, true, 2, "", 1, "clear"},
    // The Mando window shows its identification beside its parameters.
    {UnitKind::Mando, RunMando, true, 0, "Идентификация", 1, "clear"},
    {UnitKind::Airbag, RunAirbag, true, 2, "", 1, "clear"},
};
static_assert(CoversEveryKind(Units));

class ConsoleUnitRunner : public UnitRunner {
public:
    ConsoleUnitRunner(Console& console, const ConsoleUnit& unit, int unitType)
        : console_(console), unit_(unit), unitType_(unitType) {}

    UnitReading Identify() override { return Read(unit_.IdentifyPage, {}); }
    UnitReading ReadFaults() override { return Read(unit_.FaultPage, {}); }
    // The fault page shows what the clearing left once the unit has been asked again.
    UnitReading ClearFaults() override {
        const UnitReading clearing = Read(unit_.FaultPage, std::string(unit_.ClearCommand));
        return clearing.Answered ? ReadFaults() : clearing;
    }

private:
    UnitReading Read(int page, std::string command) const {
        UnitRun run;
        run.UnitType = unitType_;
        run.Page = page;
        if (!command.empty()) run.Commands.push_back(std::move(command));
        UnitReport report;
        UnitReading reading;
        reading.Answered = unit_.Run(console_, run, report) == ExitDone && report.Ran;
        for (auto& row : report.Rows)
            if (unit_.IdentifyGroup.empty() || row.Group == unit_.IdentifyGroup)
                reading.Identification.push_back({std::move(row.Name), std::move(row.Value)});
        for (auto& fault : report.Faults)
            reading.Faults.push_back({std::move(fault.Code), std::move(fault.Text)});
        return reading;
    }

    Console& console_;
    const ConsoleUnit& unit_;
    const int unitType_;
};

} // namespace

const ConsoleUnit& ConsoleUnitOf(UnitKind kind) {
    return Units[static_cast<std::size_t>(kind)];
}

std::unique_ptr<UnitRunner> MakeUnitRunner(Console& console, int unitType) {
    const UnitTypeEntry* entry = FindUnitType(unitType);
    if (!entry) return nullptr;
    return std::make_unique<ConsoleUnitRunner>(console, ConsoleUnitOf(entry->Kind), unitType);
}

} // namespace velmotra::cli
