/*
 * Tests LoadAdapterFile against real files in a temporary directory, checking the result code and
 * what it writes into SettingsInEffect. The parameterised suite writes each case's bytes and loads
 * once with a RecordingNotifier, which must receive a single warning listing every bad line. It
 * then loads again with no notifier, which must stay silent and give the same adapter. Two plain
 * tests cover the size limit and a missing file, and both leave the adapter at KLine.
 */
#include "link/AdapterFile.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmotra {
namespace {

namespace fs = std::filesystem;

// One file to load. Kind and Baud are what the settings must hold afterwards, and an empty Told
// means no message at all.
struct AdapterCase {
    const char* Name;
    std::string Content;
    AdapterKind Kind;
    std::int32_t Baud;
    std::vector<std::string> Told; // the warning's lines after the one that names the file
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const AdapterCase& c, std::ostream* os) {
    *os << c.Name;
}

class AdapterFileTest : public testing::TestWithParam<AdapterCase> {
protected:
    test::TempDir dir_;
    // This works only because dir_ is declared first, so the directory exists before the path
    // inside it is built.
    fs::path path_ = dir_ / AdapterFileName;
};

TEST_P(AdapterFileTest, GoodLinesAreTakenAndBadOnesNamedByNumber) {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. Binary mode keeps CR bytes exactly as written.
    std::ofstream(path_, std::ios::binary) << GetParam().Content;
    SettingsInEffect settings;
    test::RecordingNotifier notifier;
    EXPECT_EQ(LoadAdapterFile(path_, settings, &notifier), LoadResult::Loaded);
    EXPECT_EQ(settings.Adapter.load(), static_cast<int>(GetParam().Kind));
    EXPECT_EQ(settings.ElmBaud.load(), GetParam().Baud);
    const auto& told = GetParam().Told;
    if (told.empty()) {
        EXPECT_TRUE(notifier.Messages().empty());
    } else {
        // Builds the expected warning: a heading, then one line per fault with ';' after all but
        // the last. For example, two faults give "Файл p:\nстрока 1: ...;\nстрока 2: ...".
        std::string text = "Файл " + path_.string() + ":";
        for (std::size_t i = 0; i < told.size(); ++i)
            text += "\n" + told[i] + (i + 1 < told.size() ? ";" : "");
        ASSERT_EQ(notifier.Messages().size(), 1u);
        EXPECT_EQ(notifier.Messages()[0].Kind, MessageKind::Warning);
        EXPECT_EQ(notifier.Messages()[0].Text, text);
    }

    // The settings dialog reads the file again on every cancel and says nothing then.
    SettingsInEffect again;
    EXPECT_EQ(LoadAdapterFile(path_, again), LoadResult::Loaded);
    EXPECT_EQ(again.Adapter.load(), settings.Adapter.load());
}

const std::string Bauds =
    "значение ElmBaud должно быть одним из: 9600, 19200, 38400, 57600, 115200, 230400, 500000";

// The cases show that a leading byte-order mark and CR line ends are accepted and blanks around
// key and value are trimmed. An absent or invalid value keeps its default and is reported, and a
// last line with no newline is still read. The mark is a separate literal so its final hex escape
// does not swallow the 'A' that follows.
INSTANTIATE_TEST_SUITE_P(
    Files, AdapterFileTest,
    testing::Values(
        AdapterCase{"AsSaved", "Adapter=elm327\nElmBaud=115200\n", AdapterKind::Elm327, 115200, {}},
        AdapterCase{"ByteOrderMarkAndCrLf",
                    "\xEF\xBB\xBF"
                    "Adapter=elm327\r\nElmBaud=9600\r\n",
                    AdapterKind::Elm327,
                    9600,
                    {}},
        AdapterCase{
            "BlanksAndEmptyLines", "\n  Adapter = elm327 \n\n", AdapterKind::Elm327, DefaultElmBaud, {}},
        AdapterCase{"BadValues",
                    "Adapter=usb\nElmBaud=12345\nElmBaud=9600x\n",
                    AdapterKind::KLine,
                    DefaultElmBaud,
                    {"строка 1: значение Adapter должно быть kline или elm327", "строка 2: " + Bauds,
                     "строка 3: " + Bauds}},
        AdapterCase{"UnknownAndBrokenLines",
                    "Speed=1\nelm327\nAdapter=elm327",
                    AdapterKind::Elm327,
                    DefaultElmBaud,
                    {"строка 1: неизвестная настройка: Speed", "строка 2: нет знака '=': elm327"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AdapterFile, AFileBeyondAFewKilobytesIsRefusedUnread) {
    const test::TempDir dir;
    const auto path = dir / AdapterFileName;
    std::ofstream(path) << "Adapter=elm327\n";
    // resize_file pads the file with zero bytes to one byte over the limit, while its first line
    // still parses.
    fs::resize_file(path, AdapterFileLimit + 1);
    SettingsInEffect settings;
    test::RecordingNotifier notifier;
    EXPECT_EQ(LoadAdapterFile(path, settings, &notifier), LoadResult::ReadFailed);
    EXPECT_EQ(settings.Adapter.load(), static_cast<int>(AdapterKind::KLine));
    ASSERT_EQ(notifier.Messages().size(), 1u);
    EXPECT_EQ(notifier.Messages()[0].Kind, MessageKind::Error);
    // The expected text fixes the limit at 4096 bytes.
    EXPECT_EQ(notifier.Messages()[0].Text, path.string() + " - слишком большой файл (больше 4096 байт)");

    // Shrinking to exactly the limit, with the padding still present, turns the refusal into a
    // load that applies the first line.
    fs::resize_file(path, AdapterFileLimit);
    EXPECT_EQ(LoadAdapterFile(path, settings), LoadResult::Loaded) << "a file of the limit itself is read";
    EXPECT_EQ(settings.Adapter.load(), static_cast<int>(AdapterKind::Elm327));
}

TEST(AdapterFile, AMissingFileMeansTheKLineAdapterWithoutAWord) {
    const test::TempDir dir;
    SettingsInEffect settings;
    test::RecordingNotifier notifier;
    // A missing file has its own result, distinct from ReadFailed, and raises no message.
    EXPECT_EQ(LoadAdapterFile(dir / AdapterFileName, settings, &notifier), LoadResult::Missing);
    EXPECT_EQ(settings.Adapter.load(), static_cast<int>(AdapterKind::KLine));
    EXPECT_TRUE(notifier.Messages().empty());
}

} // namespace
} // namespace velmotra
