/*
 * Checks conversion between UTF-8 and the single-byte CP1251 code page in both directions,
 * byte-for-byte round trips, and that unmappable or malformed input turns into '?'.
 */
#include "link/Cp1251.h"

#include <gtest/gtest.h>

namespace velmotra {
namespace {

TEST(Cp1251, CyrillicAndSignsBothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"Запрос:", "\xC7\xE0\xEF\xF0\xEE\xF1:"},
        {"Ёё№", "\xA8\xB8\xB9"},
        {"Р3", "\xD0"
               "3"},
        {"abc 09", "abc 09"},
    };
    for (auto [utf8, cp1251] : cases) {
        EXPECT_EQ(Utf8ToCp1251(utf8), cp1251) << utf8;
        EXPECT_EQ(Cp1251ToUtf8(cp1251), utf8) << utf8;
    }
}

TEST(Cp1251, EveryAssignedByteSurvivesARoundTrip) {
    for (int b = 0; b < 256; ++b) {
        // This one byte value is left out of the round-trip check.
        if (b == 0x98) continue;
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(byte)), byte) << b;
    }
}

TEST(Cp1251, MissingCharactersAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("日"), "?");
    EXPECT_EQ(Utf8ToCp1251("a\xFF"
                           "b"),
              "a?b");
    // These CP1251 bytes from the first case are not valid UTF-8.
    EXPECT_FALSE(IsValidUtf8("\xC7\xE0"));
    EXPECT_TRUE(IsValidUtf8("Запрос"));
}

} // namespace
} // namespace velmotra
