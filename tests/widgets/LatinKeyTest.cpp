/*
 * Checks LatinKey, which these tests expect to turn a key press into the Qt key of the Latin
 * layout at the same keyboard place. Each Russian letter becomes its Latin key, whether the key
 * arrives as a capital or a small letter. Other keys go by their PC scan code when they have one
 * and otherwise stay as they are.
 */
#include "widgets/LatinKey.h"

#include "LayoutKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace velmotra::test {
namespace {

// Builds a press with no modifiers and no native virtual key. Scan code 0 stands for a key without
// a place, so only the key code and the text can decide.
QKeyEvent Event(int key, quint32 scanCode = 0, const QString& text = {}) {
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0, 0, text);
}

TEST(LatinKeyTest, EveryRussianLetterIsTheLatinKeyAtItsPlace) {
    // The letters run along the keyboard's rows, left to right and top to bottom, with Ё last.
    // latin[i] is the key at the same place, so Ы at index 13 pairs with Key_S.
    const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ");
    const int latin[] = {Qt::Key_Q,        Qt::Key_W,         Qt::Key_E,           Qt::Key_R,
                         Qt::Key_T,        Qt::Key_Y,         Qt::Key_U,           Qt::Key_I,
                         Qt::Key_O,        Qt::Key_P,         Qt::Key_BracketLeft, Qt::Key_BracketRight,
                         Qt::Key_A,        Qt::Key_S,         Qt::Key_D,           Qt::Key_F,
                         Qt::Key_G,        Qt::Key_H,         Qt::Key_J,           Qt::Key_K,
                         Qt::Key_L,        Qt::Key_Semicolon, Qt::Key_Apostrophe,  Qt::Key_Z,
                         Qt::Key_X,        Qt::Key_C,         Qt::Key_V,           Qt::Key_B,
                         Qt::Key_N,        Qt::Key_M,         Qt::Key_Comma,       Qt::Key_Period,
                         Qt::Key_QuoteLeft};
    // Guards the pairing: the string and the table both hold 33 entries, so index i never runs
    // past latin.
    ASSERT_EQ(russian.size(), 33);
    for (int i = 0; i < russian.size(); ++i) {
        const QChar upper = russian[i];
        SCOPED_TRACE(QString(upper).toStdString());
        // No scan code is given, so the result must come from the letter alone.
        EXPECT_EQ(LatinKey(Event(upper.unicode(), 0, upper.toLower())), latin[i]);
        // Some platforms give the small letter as the key.
        EXPECT_EQ(LatinKey(Event(upper.toLower().unicode())), latin[i]);
    }
}

TEST(LatinKeyTest, OtherKeysGoByTheirPlaceOrStayAsTheyAre) {
    struct Case {
        const char* What;
        int Key;
        quint32 ScanCode; // PC scan code of the place, 0 for none
        int Latin;
    };
    const Case cases[] = {
        {"a Latin letter", Qt::Key_S, 0x1F, Qt::Key_S},
        {"a Latin letter of another Latin layout stays", Qt::Key_O, 0x1F, Qt::Key_O},
        {"a digit", Qt::Key_2, 0x03, Qt::Key_2},
        {"a letter of neither layout goes by its place", 0x3A3, 0x1F, Qt::Key_S},
        {"the Russian layout's sign over 2", Qt::Key_QuoteDbl, 0x03, Qt::Key_2},
        {"the Latin layout's sign over 2", Qt::Key_At, 0x03, Qt::Key_2},
        {"a function key", Qt::Key_F1, 0x3B, Qt::Key_F1},
        {"Escape", Qt::Key_Escape, 0x01, Qt::Key_Escape},
        {"an arrow", Qt::Key_Up, 0x67, Qt::Key_Up},
        {"the numeric pad's plus", Qt::Key_Plus, 0x4E, Qt::Key_Plus},
        {"the main block's equals", Qt::Key_Equal, 0x0D, Qt::Key_Equal},
        {"a sign without a place", Qt::Key_QuoteDbl, 0, Qt::Key_QuoteDbl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Non-zero PC scan codes go through NativeScanCode, so 0x1F arrives as 0x27 off Windows; 0
        // stays 0 for a key without a place.
        EXPECT_EQ(LatinKey(Event(c.Key, c.ScanCode ? NativeScanCode(c.ScanCode) : 0)), c.Latin);
    }
}

} // namespace
} // namespace velmotra::test
