#include "core/CsvRecorder.h"
#include "core/DisplayFormat.h"
#include "support/DecimalCommaLocale.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace velmotra::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string_view> Names{"a", "b"};
const std::vector<Value> Texts{{1.0, "1"}, {1.0, "да"}};

TEST(CsvRecorder, AWriteThatFailsStopsTheRecordingAndKeepsEveryWholeRow) {
    TempDir dir;
    const auto path = dir / "run.csv";
    CsvRecorder csv;
    ASSERT_TRUE(csv.Open(path, Names));
    ASSERT_TRUE(csv.Row(Texts));
    const auto whole = fs::file_size(path);
    bool written = true;
    {
        const FileSizeLimit full(whole + 5); // the next row fits only in part
        written = csv.Row(Texts);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(csv.WriteFailed());
    EXPECT_FALSE(csv.IsOpen());
    EXPECT_EQ(fs::file_size(path), whole) << "the part of a row the disk took is taken back";
    EXPECT_FALSE(csv.Row(Texts)) << "the recording stays stopped";
    EXPECT_EQ(fs::file_size(path), whole);
}

TEST(CsvRecorder, AHeaderThatCannotBeWrittenIsAFailedWrite) {
    CsvRecorder csv;
    EXPECT_TRUE(csv.Open("/dev/full", Names)) << "the file itself opened";
    EXPECT_TRUE(csv.WriteFailed());
    EXPECT_FALSE(csv.IsOpen());

    CsvRecorder nowhere;
    EXPECT_FALSE(nowhere.Open("/nonexistent-folder/run.csv", Names));
    EXPECT_FALSE(nowhere.WriteFailed());
}

// A decoded value of a digit notation, its text in the user's notation.
Value Digits(double number, Notation notation, FixedFormat format = {}, const char* separator = ",") {
    return {number, DigitsText(number, notation, format, separator), notation, format};
}

struct FieldCase {
    Value Shown;
    const char* Field;
};

class CsvFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, WritesTheNumberOrTheText) {
    const auto& c = GetParam();
    EXPECT_EQ(CsvRecorder::Field(c.Shown), c.Field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    testing::Values(FieldCase{Digits(13.5, Notation::Fixed, {4, 1}), "13.5"},
                    FieldCase{Digits(13.5, Notation::Fixed, {4, 1}, "."), "13.5"},
                    FieldCase{Digits(-0.5, Notation::Fixed, {4, 3}), "-0.500"},
                    FieldCase{Digits(900, Notation::Whole), "900"},
                    FieldCase{Digits(123456, Notation::Fixed, {3, 1}), "1.23E5"},
                    FieldCase{Digits(13.2, Notation::General), "13.2"},
                    FieldCase{Digits(1, Notation::Whole, {}, "."), "1"},
                    // a value not known has always gone in bare
                    FieldCase{{std::nullopt, "---"}, "---"},
                    // words are texts, though a flag or hex digits have a number
                    FieldCase{{1.0, "да"}, "\"да\""}, FieldCase{{23831.0, "5D17"}, "\"5D17\""},
                    FieldCase{{std::nullopt, "NAN"}, "\"NAN\""}, FieldCase{{std::nullopt, ""}, "\"\""},
                    FieldCase{{std::nullopt, "a \"b\""}, "\"a \"\"b\"\"\""},
                    // hex digits that read as a number have always gone in bare
                    FieldCase{{18.0, "0012"}, "0012"}, FieldCase{{7685.0, "1E05"}, "1E05"},
                    FieldCase{{30.0, "1E"}, "\"1E\""}, FieldCase{{std::nullopt, "13,5"}, "\"13,5\""}));

// Whatever the decoders write as a number goes in with the digits shown and a point, whatever the
// separator the window shows.
TEST(CsvRecorder, EveryFixedNumberGoesInWithTheDigitsShown) {
    const FixedFormat formats[] = {{4, 3}, {3, 1}, {5, 2}, {6, 2}, {4, 0}};
    const double values[] = {-0.5, 17.95, 1310.7, 10922.5, 0.0, -8.0, 123456.0, 0.0004, 999.96};
    for (const char* separator : {".", ","})
        for (const auto format : formats)
            for (const double value : values)
                EXPECT_EQ(CsvRecorder::Field(Digits(value, Notation::Fixed, format, separator)),
                          FormatFixed(value, format, "."));
}

// Under a locale with a decimal comma the file keeps its points: a comma in a number would split its column.
TEST(CsvRecorder, ADecimalCommaLocaleKeepsThePoints) {
    const DecimalCommaLocale russian;
    if (!russian.Active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    ASSERT_EQ(LocaleSeparator(), ",");
    TempDir dir;
    const auto path = dir / "run.csv";
    {
        CsvRecorder csv;
        ASSERT_TRUE(csv.Open(path, Names));
        const std::vector<Value> row{Digits(13.5, Notation::Fixed, {4, 1}), Digits(0.05, Notation::General)};
        ASSERT_TRUE(csv.Row(row));
        ASSERT_TRUE(csv.Row(row));
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::regex rows("t_s,\"a\",\"b\"\n0\\.000,13\\.5,0\\.05\n[0-9]+\\.[0-9]{3},13\\.5,0\\.05\n");
    EXPECT_TRUE(std::regex_match(text, rows)) << text;
}

} // namespace
} // namespace velmotra::test
