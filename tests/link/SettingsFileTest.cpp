/*
 * Checks the binary settings file: ten 32-bit little-endian fields in a fixed order, PortIndex
 * through ConnectAttempts, saved from SettingsFile::Record and loaded into both Record and a
 * SettingsInEffect. Load returns Missing for an absent file and ReadFailed, with one error, for a
 * path that is no plain file, changing no setting in either case. A short or out-of-range file
 * still loads, taking defaults for the bad fields and giving one warning that lists them. Save
 * reports each failure through the notifier.
 */
#include "link/SettingsFile.h"
#include "support/OddFiles.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmotra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each value becomes four bytes, low byte first; a negative value keeps its two's-complement
// bytes, so -1 becomes FF FF FF FF.
Bytes Le(std::initializer_list<std::int32_t> values) {
    Bytes bytes;
    for (auto v : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    return bytes;
}

class SettingsFileTest : public testing::Test {
protected:
    Bytes FileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const Bytes& bytes) const {
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    test::TempDir dir_;
    fs::path path_ = dir_ / SettingsFileName;
    test::RecordingNotifier notifier_;
};

// Fields left alone keep Record's defaults, so the file holds 2, 0, 0, 200, 55, 25, 1, 0, 0, 3,
// where 200 is C8 00 00 00, 55 is 37 and 25 is 19.
TEST_F(SettingsFileTest, SavesTenLittleEndianFields) {
    SettingsFile file;
    file.Record[SettingId::PortIndex] = 2;
    file.Record[SettingId::Dtr] = 1;
    file.Record[SettingId::ConnectAttempts] = 3;
    ASSERT_TRUE(file.Save(path_, notifier_));
    EXPECT_EQ(FileBytes(),
              (Bytes{0x02, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0, 0, 0, 0xC8, 0, 0, 0, 0x37, 0, 0, 0,
                     0x19, 0, 0, 0, 0x01, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0, 0, 0, 0x03, 0, 0, 0}));
    EXPECT_TRUE(file.Valid);
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(SettingsFileTest, LoadAppliesASavedRecord) {
    WriteFile(Le({3, 0, 2, 300, 100, 27, 1, 1, 1, 5}));
    SettingsFile file;
    SettingsInEffect inEffect;
    EXPECT_EQ(file.Load(path_, inEffect, notifier_), LoadResult::Loaded);
    // The same ten values in field order, expected in both the settings in effect and the loaded
    // record.
    const Settings expected{{3, 0, 2, 300, 100, 27, 1, 1, 1, 5}};
    EXPECT_EQ(inEffect.Snapshot().Values, expected.Values);
    EXPECT_EQ(file.Record.Values, expected.Values);
    EXPECT_TRUE(notifier_.Messages().empty());
}

TEST_F(SettingsFileTest, MissingFileChangesNothing) {
    SettingsFile file;
    SettingsInEffect inEffect;
    inEffect.Set(SettingId::P3Interval, 100);
    EXPECT_EQ(file.Load(path_, inEffect, notifier_), LoadResult::Missing);
    EXPECT_FALSE(file.Valid);
    EXPECT_EQ(inEffect.Get(SettingId::P3Interval), 100);
    EXPECT_TRUE(notifier_.Messages().empty());
}

// A name that is no plain file is refused at once, with a word: a FIFO would otherwise wait for a writer
// for good, and a folder is no settings file either.
TEST_F(SettingsFileTest, AFolderOrAFifoIsRefusedWithoutWaiting) {
    for (const auto& c : test::OddFiles()) {
        SCOPED_TRACE(c.Name);
        // Each odd file kind gets its own path, and its error text is that path followed by the
        // kind's own ending.
        const auto path = dir_ / (std::string(c.Name) + ".cfg");
        ASSERT_TRUE(c.Make(path));
        SettingsFile file;
        SettingsInEffect inEffect;
        inEffect.Set(SettingId::P3Interval, 100);
        test::RecordingNotifier notifier;
        EXPECT_EQ(file.Load(path, inEffect, notifier), LoadResult::ReadFailed);
        EXPECT_FALSE(file.Valid);
        EXPECT_EQ(inEffect.Get(SettingId::P3Interval), 100);
        ASSERT_EQ(notifier.Messages().size(), 1u);
        EXPECT_EQ(notifier.Messages()[0].Kind, MessageKind::Error);
        EXPECT_EQ(notifier.Messages()[0].Text, path.string() + c.Said);
    }
}

// Defaults by field: RequestInterval 200, P3Interval 55, PulseWidth 25, ConnectAttempts 3, all
// others 0.
TEST_F(SettingsFileTest, DefaultsOfAFreshStart) {
    const SettingsInEffect inEffect;
    const Settings expected{{0, 0, 0, 200, 55, 25, 0, 0, 0, 3}};
    EXPECT_EQ(inEffect.Snapshot().Values, expected.Values);
}

struct DamagedCase {
    const char* Name;
    Bytes Content;
    std::array<std::int32_t, 10> Expected;
    std::vector<std::string> Told; // the warning's lines after the one that names the file
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.Name;
}

class DamagedSettingsTest : public SettingsFileTest, public testing::WithParamInterface<DamagedCase> {};

// Each damaged file still loads; the one warning starts with a line naming the file, then one line
// per problem, every line but the last ending in a semicolon.
TEST_P(DamagedSettingsTest, FieldsNotReadOrOutOfRangeTakeTheirDefaultsAndTheUserIsTold) {
    WriteFile(GetParam().Content);
    SettingsFile file;
    SettingsInEffect inEffect;
    EXPECT_EQ(file.Load(path_, inEffect, notifier_), LoadResult::Loaded);
    EXPECT_EQ(inEffect.Snapshot().Values, GetParam().Expected);
    const auto& told = GetParam().Told;
    if (told.empty()) {
        EXPECT_TRUE(notifier_.Messages().empty());
        return;
    }
    std::string text = "Файл " + path_.string() + ":";
    for (std::size_t i = 0; i < told.size(); ++i)
        text += "\n" + told[i] + (i + 1 < told.size() ? ";" : "");
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Kind, MessageKind::Warning);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ВНИМАНИЕ");
    EXPECT_EQ(notifier_.Messages()[0].Text, text);
}

// A file under 40 bytes yields only whole fields: 12 bytes give PortIndex, BaudIndex and
// InitCycle, while 2 bytes make no field, so defaults start at PortIndex. An out-of-range field
// takes its default, not the range's low end: RequestInterval 50 becomes 200. Bytes past 40 are
// ignored, and values at the top of each range pass without a warning.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedSettingsTest,
    testing::Values(
        DamagedCase{"Empty",
                    {},
                    {0, 0, 0, 200, 55, 25, 0, 0, 0, 3},
                    {"файл короче 40 байт: значения с PortIndex по ConnectAttempts взяты по умолчанию"}},
        DamagedCase{
            "ThreeFields",
            Le({1, 0, 4}),
            {1, 0, 4, 200, 55, 25, 0, 0, 0, 3},
            {"файл короче 40 байт: значения с RequestInterval по ConnectAttempts взяты по умолчанию"}},
        DamagedCase{"HalfAField",
                    {0x05, 0x00},
                    {0, 0, 0, 200, 55, 25, 0, 0, 0, 3},
                    {"файл короче 40 байт: значения с PortIndex по ConnectAttempts взяты по умолчанию"}},
        DamagedCase{"ZeroP3AndAttempts",
                    Le({0, 0, 0, 200, 0, 25, 0, 0, 0, 0}),
                    {0, 0, 0, 200, 55, 25, 0, 0, 0, 3},
                    {"P3Interval=0 вне диапазона 55...1000, взято 55",
                     "ConnectAttempts=0 вне диапазона 1...100, взято 3"}},
        DamagedCase{"OutOfRange",
                    Le({9, 1, 11, 50, 2000, 99, 2, -1, 7, 101}),
                    {0, 0, 0, 200, 55, 25, 0, 0, 0, 3},
                    {"PortIndex=9 вне диапазона 0...8, взято 0", "BaudIndex=1 вне диапазона 0...0, взято 0",
                     "InitCycle=11 вне диапазона 0...10, взято 0",
                     "RequestInterval=50 вне диапазона 100...1000, взято 200",
                     "P3Interval=2000 вне диапазона 55...1000, взято 55",
                     "PulseWidth=99 вне диапазона 10...40, взято 25", "Dtr=2 вне диапазона 0...1, взято 0",
                     "Rts=-1 вне диапазона 0...1, взято 0", "AltInit=7 вне диапазона 0...1, взято 0",
                     "ConnectAttempts=101 вне диапазона 1...100, взято 3"}},
        DamagedCase{"LongerFile",
                    [] {
                        auto bytes = Le({8, 0, 1, 1000, 1000, 40, 1, 1, 1, 100});
                        bytes.push_back(0x77);
                        return bytes;
                    }(),
                    {8, 0, 1, 1000, 1000, 40, 1, 1, 1, 100},
                    {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A path inside a folder that does not exist cannot be created, so Save returns false with one
// error message.
TEST_F(SettingsFileTest, SaveReportsAFileThatCannotBeCreated) {
    SettingsFile file;
    EXPECT_FALSE(file.Save(dir_ / "missing-folder" / SettingsFileName, notifier_));
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Title, "ОШИБКА");
    EXPECT_EQ(notifier_.Messages()[0].Text, " Невозможно создать файл");
    EXPECT_EQ(notifier_.Messages()[0].Kind, MessageKind::Error);
}

// Writes to /dev/full fail for lack of space although the open succeeds, so this reaches the write
// failure; the test is skipped where the device is absent.
TEST_F(SettingsFileTest, SaveReportsAFailedWrite) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    SettingsFile file;
    EXPECT_FALSE(file.Save("/dev/full", notifier_));
    ASSERT_EQ(notifier_.Messages().size(), 1u);
    EXPECT_EQ(notifier_.Messages()[0].Text, " Невозможно сохранить данные в файл");
}

} // namespace
} // namespace velmotra
