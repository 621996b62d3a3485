#include "core/CsvRecorder.h"
#include "core/DisplayFormat.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    CsvRecorder csv(",");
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
    CsvRecorder csv(".");
    EXPECT_TRUE(csv.Open("/dev/full", Names)) << "the file itself opened";
    EXPECT_TRUE(csv.WriteFailed());
    EXPECT_FALSE(csv.IsOpen());

    CsvRecorder nowhere(".");
    EXPECT_FALSE(nowhere.Open("/nonexistent-folder/run.csv", Names));
    EXPECT_FALSE(nowhere.WriteFailed());
}

struct FieldCase {
    const char* Text;
    const char* Separator;
    const char* Field;
};

class CsvFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, WritesTheShownText) {
    const auto& c = GetParam();
    EXPECT_EQ(CsvRecorder::Field(c.Text, c.Separator), c.Field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    testing::Values(FieldCase{"13,5", ",", "13.5"}, FieldCase{"13.5", ".", "13.5"},
                    FieldCase{"-0.500", ".", "-0.500"}, FieldCase{"900", ",", "900"},
                    FieldCase{"1,23E5", ",", "1.23E5"}, FieldCase{"1", ".", "1"},
                    // a value not known has always gone in bare
                    FieldCase{"---", ",", "---"},
                    // words, hex words, another separator than the user's and non-finite values are texts
                    FieldCase{"да", ".", "\"да\""}, FieldCase{"5D17", ".", "\"5D17\""},
                    FieldCase{"13.5", ",", "\"13.5\""}, FieldCase{"NAN", ".", "\"NAN\""},
                    FieldCase{"", ".", "\"\""}, FieldCase{"13٫5", "٫", "\"13٫5\""},
                    FieldCase{"1E", ".", "\"1E\""}, FieldCase{"13.", ".", "\"13.\""},
                    FieldCase{"a \"b\"", ".", "\"a \"\"b\"\"\""}));

// Whatever the decoders write as a number goes in bare, with the digits shown and a point.
TEST(CsvRecorder, EveryFixedTextGoesInAsTheNumberShown) {
    const FixedFormat formats[] = {{4, 3}, {3, 1}, {5, 2}, {6, 2}, {4, 0}};
    const double values[] = {-0.5, 17.95, 1310.7, 10922.5, 0.0, -8.0, 123456.0, 0.0004, 999.96};
    for (const char* separator : {".", ","})
        for (const auto format : formats)
            for (const double value : values)
                EXPECT_EQ(CsvRecorder::Field(FormatFixed(value, format, separator), separator),
                          FormatFixed(value, format, "."));
}

} // namespace
} // namespace velmotra::test
