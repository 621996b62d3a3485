/*
 * Checks the mapping from an engine unit's identification string to the engine type line shown on
 * the main window, and from such a line to the unit type number that opens its diagnostic window.
 * ClassifyEngine is driven by a table of cases, each giving a string and either the line it must
 * produce or nullptr where it must produce no value. EngineUnitTypeOf is checked on a few lines,
 * including ones it must reject with 0.
 */
#include "shell/EngineClassification.h"

#include <gtest/gtest.h>

namespace velmotra {
namespace {

struct ClassCase {
    const char* Identification;
    const char* Expected; // nullptr: the line keeps what it had
};

// gtest finds this overload by argument-dependent lookup and uses it to print a parameter, so a
// failing row is named by its identification string alone.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.Identification;
}

class EngineClassificationTest : public testing::TestWithParam<ClassCase> {};

TEST_P(EngineClassificationTest, GivesTheEngineTypeLine) {
    const auto line = ClassifyEngine(GetParam().Identification);
    if (GetParam().Expected) {
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(*line, GetParam().Expected);
    } else {
        // The streamed text is only built when the expectation fails, which is when line holds a
        // value, so the dereference then has a value to read.
        EXPECT_FALSE(line.has_value()) << *line;
    }
}

// Rows without a value differ from rows with the undetermined-type line: "J4x51" and "J4" have no
// known code at the places read and give no value, while "M9x03", "I7", "Q1234" and the empty
// string give the line saying the type is not determined.
INSTANTIATE_TEST_SUITE_P(
    Rows, EngineClassificationTest,
    testing::Values(
        // January 4, January 5, M1.5.4, MP7.0, VS5.1: EURO2 by "03" at 3 or "05" at 2, R83 by "07"/"26" at 3
        // or "13" at 2; R83 is tested last and wins.
        ClassCase{"J4x03", "Январь 4 EURO2"}, ClassCase{"J405", "Январь 4 EURO2"},
        ClassCase{"J4x07", "Январь 4 R83"}, ClassCase{"J413", "Январь 4 R83"},
        ClassCase{"J4x26", "Январь 4 R83"}, ClassCase{"J4x51", nullptr}, ClassCase{"J4", nullptr},
        ClassCase{"J505", "Январь 5 EURO2"}, ClassCase{"J5x07", "Январь 5 R83"},
        ClassCase{"M1x03", "М1.5.4 EURO2"}, ClassCase{"M113", "М1.5.4 R83"}, ClassCase{"M705", "MP7.0 EURO2"},
        ClassCase{"M7x26", "MP7.0 R83"}, ClassCase{"M9x03", "Тип ЭБУ не определен"},
        ClassCase{"V905", "VS5.1 EURO2 (Ителма)"}, ClassCase{"VQ13", "VS5.1 R83 (Ителма)"},
        ClassCase{"V1x00", nullptr},
        // AVTEL January 7.2 and M73
        ClassCase{"A226F", "Январь 7.2 EURO2 (АВТЭЛ)"}, ClassCase{"A21KS", "Январь 7.2 EURO3 (АВТЭЛ)"},
        ClassCase{"A274D", "Январь 7.2 EURO4 (АВТЭЛ)"}, ClassCase{"A299X", nullptr},
        ClassCase{"A3", "M73 EURO3 (АВТЭЛ)"},
        // A other → as for B; B other → as for 2
        ClassCase{"A103E", "Bosch 7.9.7 EURO2"}, ClassCase{"A5", "Bosch ME17.9.7"},
        ClassCase{"A9YC041S", "Bosch 7.9.7 EURO4"}, ClassCase{"B120E", "Bosch 7.9.7 EURO2"},
        ClassCase{"B118D", "Bosch 7.9.7 EURO3"}, ClassCase{"B122H", "Bosch 7.9.7 EURO3"},
        ClassCase{"B174D", "Bosch 7.9.7 EURO4"}, ClassCase{"B133L", nullptr},
        ClassCase{"B5xyz", "Bosch ME17.9.7"}, ClassCase{"B7XC052S", "Bosch 7.9.7 EURO2"},
        ClassCase{"B", nullptr}, ClassCase{"2xXC052S", "Bosch 7.9.7 EURO2"},
        ClassCase{"2xYB072S", "Bosch 7.9.7 EURO3"}, ClassCase{"2xYC041S", "Bosch 7.9.7 EURO4"},
        ClassCase{"2xZZ", nullptr}, ClassCase{"3xXCO305", "Bosch 7.9.7 EURO2"},
        ClassCase{"3xXCO3051", nullptr}, ClassCase{"3xXC0305", nullptr},
        // Itelma January 7.2, M73, M74
        ClassCase{"I233L", "Январь 7.2 EURO2 (Ителма)"}, ClassCase{"I222H", "Январь 7.2 EURO3 (Ителма)"},
        ClassCase{"I274D", "Январь 7.2 EURO3 (Ителма)"}, ClassCase{"I2ZZZ", nullptr},
        ClassCase{"I3", "M73 EURO3 (Ителма)"}, ClassCase{"I4", "M74 (Ителма)"},
        ClassCase{"I7", "Тип ЭБУ не определен"},
        // anything else
        ClassCase{"Q1234", "Тип ЭБУ не определен"}, ClassCase{"", "Тип ЭБУ не определен"}));

// Both Bosch EURO3 and EURO4 lines give unit type 6; a line missing from the table, such as one
// starting with a Latin M instead of the Cyrillic one, gives 0.
TEST(EngineUnitTypeTest, TypeLinesOpenTheirEngineTypes) {
    EXPECT_EQ(EngineUnitTypeOf("Bosch 7.9.7 EURO3"), 6);
    EXPECT_EQ(EngineUnitTypeOf("Bosch 7.9.7 EURO4"), 6);
    EXPECT_EQ(EngineUnitTypeOf("Январь 7.2 EURO2 (АВТЭЛ)"), 9);
    EXPECT_EQ(EngineUnitTypeOf("ME17.9.7 GAZ/UAZ"), 33);
    EXPECT_EQ(EngineUnitTypeOf("M1.5.4 R83"), 0) << "a Latin M is another line";
    EXPECT_EQ(EngineUnitTypeOf("Тип ЭБУ не определен"), 0);
    EXPECT_EQ(EngineUnitTypeOf(""), 0);
}

} // namespace
} // namespace velmotra
