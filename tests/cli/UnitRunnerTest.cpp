/*
 * Runs the unit runner end to end against a simulated car, once for each kind in the unit-kind
 * table. Each run loads that kind's built-in car into a temporary program folder and points the
 * console's link at a simulated port for that car. It then builds a runner from the unit-type
 * number alone and expects identify, read-faults and clear-faults each to answer with content and
 * to leave the kind's log file in LOG. A second test expects no runner for numbers that have no
 * unit.
 */
#include "cli/ConsoleUnits.h"

#include "core/UnitTable.h"
#include "core/UnitTypes.h"
#include "sim/SimPortFactory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmotra::cli {
namespace {

// The built-in car that carries each kind, and the unit-type number it has there.
struct CarOfKind {
    UnitKind Kind;
    const char* Car;
    int UnitType;
};

// The test picks an entry by the kind's enum value, so entries must follow UnitKind's order.
constexpr CarOfKind Cars[] = {
    {UnitKind::Engine, "kalina", 6},  {UnitKind::Aps6, "kalina", 15}, {UnitKind::Aps61, "aps61", 16},
    {UnitKind::Body, "kalina", 19},   {UnitKind::Emur, "kalina", 24}, {UnitKind::Mando, "mando", 25},
    {UnitKind::Airbag, "kalina", 26},
};
// Breaks the build if a kind is missing or out of order, which would make the index lookup below
// pick the wrong car.
static_assert(CoversEveryKind(Cars));

// An empty value or the "---" shown for a value not known does not count, so an identification of
// only blanks fails.
bool AnyValue(const std::vector<TextRow>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const TextRow& row) { return !row.Value.empty() && row.Value != "---"; });
}

// A fault row counts if either its code or its description has text.
bool AnyText(const std::vector<FaultRow>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const FaultRow& row) { return !row.Code.empty() || !row.Description.empty(); });
}

// One caller, any kind: the runner is made from the unit-type number alone. A test per kind of the table.
class UnitRunnerTest : public testing::TestWithParam<UnitKindEntry> {};

TEST_P(UnitRunnerTest, IdentifiesReadsAndClearsItsFaultsOnTheVirtualCar) {
    const UnitKindEntry& kind = GetParam();
    // The next assertion checks that the table's number maps back to this same kind.
    const CarOfKind& car = Cars[static_cast<std::size_t>(kind.Kind)];
    ASSERT_EQ(FindUnitType(car.UnitType)->Kind, kind.Kind);
    test::TempDir dir;
    Console console;
    // The program folder is the temporary one, so the log checked at the end is written there.
    console.ProgramDir = dir.Path();
    int status = ExitDone;
    auto loaded = LoadCar(console, car.Car, status);
    ASSERT_TRUE(loaded);
    // The factory serves the loaded car, and the override makes the link open that simulated port.
    console.Link.SetPortFactory(MakeSimPortFactory(car.Car, std::move(loaded)));
    console.Link.SetPortOverride(std::string("sim:") + car.Car);

    const auto runner = MakeUnitRunner(console, car.UnitType);
    ASSERT_TRUE(runner);
    const UnitReading identity = runner->Identify();
    EXPECT_TRUE(identity.Answered);
    EXPECT_TRUE(AnyValue(identity.Identification));
    const UnitReading faults = runner->ReadFaults();
    EXPECT_TRUE(faults.Answered);
    EXPECT_TRUE(AnyText(faults.Faults));
    const UnitReading cleared = runner->ClearFaults();
    EXPECT_TRUE(cleared.Answered);
    // Clearing is expected to answer with fault rows as well, so they are checked for text.
    EXPECT_TRUE(AnyText(cleared.Faults));
    EXPECT_TRUE(std::filesystem::exists(dir / "LOG" / std::string(kind.LogName)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnitRunnerTest, testing::ValuesIn(UnitKinds().begin(), UnitKinds().end()),
                         [](const testing::TestParamInfo<UnitKindEntry>& info) {
                             // Each instance is named after its kind, such as "engine" or "aps6".
                             return std::string(info.param.Name);
                         });

TEST(UnitRunnerOfTypeTest, NumbersWithoutAUnitHaveNoRunner) {
    Console console;
    for (int type : {0, 17, 34})
        EXPECT_FALSE(MakeUnitRunner(console, type)) << type;
}

} // namespace
} // namespace velmotra::cli
