#include "core/CsvRecorder.h"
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
const std::vector<std::string> Texts{"1", "да"};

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

} // namespace
} // namespace velmotra::test
