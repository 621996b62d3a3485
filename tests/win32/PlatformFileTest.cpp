/*
 * Checks that settings and trace logs written under a folder with Cyrillic letters in its path
 * come out byte for byte as expected. SettingsFile saves its record as 4-byte words and loads them
 * back, and TraceLog ends each line with one CR LF. Both tests share the CyrillicFolder fixture,
 * which makes the folder in SetUp and removes it in TearDown.
 */
#include "link/Notifier.h"
#include "link/SettingsFile.h"
#include "link/TraceLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velmotra::test {

namespace {

class SilentNotifier : public Notifier {
public:
    void Show(MessageKind, const std::string&, const std::string&) override {}
};

// A fresh folder with Cyrillic letters in its name, which only wide paths reach whatever the code page; in
// the current folder, which the test run gives each run of its own.
class CyrillicFolder : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::current_path() / std::filesystem::path(L"велмотра-тест");
        // Stops if the folder is already there, so TearDown never removes a folder the test did
        // not make. created is set only after creation for the same reason.
        ASSERT_FALSE(std::filesystem::exists(root));
        dir = root / L"Программа";
        ASSERT_TRUE(std::filesystem::create_directories(dir));
        created = true;
    }
    void TearDown() override {
        if (created) std::filesystem::remove_all(root);
    }

    std::string Bytes(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root;
    std::filesystem::path dir;
    bool created = false;
};

} // namespace

TEST_F(CyrillicFolder, SettingsFileKeepsEveryByteIncludingLineFeedAndEndOfFileBytes) {
    // 10 is a line feed and 26 the byte text mode takes for the end of the file.
    SettingsFile file;
    file.Record[SettingId::PortIndex] = 2;
    file.Record[SettingId::InitCycle] = 10;
    file.Record[SettingId::PulseWidth] = 26;
    file.Record[SettingId::Dtr] = 1;
    SilentNotifier notifier;
    ASSERT_TRUE(file.Save(dir / "option.cfg", notifier));

    // Ten little-endian 4-byte words. The length 40 is passed because the literal holds zero
    // bytes, at the first of which the string would otherwise stop.
    const std::string expected("\x02\0\0\0"
                               "\0\0\0\0"
                               "\x0A\0\0\0"
                               "\xC8\0\0\0"
                               "\x37\0\0\0"
                               "\x1A\0\0\0"
                               "\x01\0\0\0"
                               "\0\0\0\0"
                               "\0\0\0\0"
                               "\x03\0\0\0",
                               40);
    EXPECT_EQ(Bytes(dir / "option.cfg"), expected);

    SettingsFile loaded;
    SettingsInEffect inEffect;
    ASSERT_EQ(loaded.Load(dir / "option.cfg", inEffect, notifier), LoadResult::Loaded);
    EXPECT_EQ(inEffect.Get(SettingId::InitCycle), 10);
    EXPECT_EQ(inEffect.Get(SettingId::PulseWidth), 26);
    // ConnectAttempts is never set in Record above, yet it reads 3 after the load.
    EXPECT_EQ(inEffect.Get(SettingId::ConnectAttempts), 3);
}

TEST_F(CyrillicFolder, TraceLogLinesEndInOneCarriageReturnAndLineFeed) {
    TraceLog log;
    ASSERT_TRUE(log.Create(dir / "ECU.log"));
    log.WriteRequest(std::vector<std::uint8_t>{0x81, 0x10, 0xF1, 0x81, 0x03});
    log.WriteExchangeTime(42, true);
    log.Close();
    // Compared as exact bytes, so any extra carriage return before a line feed shows up.
    EXPECT_EQ(Bytes(dir / "ECU.log"), "\xC7\xE0\xEF\xF0\xEE\xF1:\t81 10 f1 81 03 \r\n"
                                      "\xC2\xF0\xE5\xEC\xFF \xEE\xE1\xEC\xE5\xED\xE0: 42\r\n\r\n");
}

} // namespace velmotra::test
