/*
 * Maps a key event to the Qt key of the Latin key at the same place, in three tries. Latin letters
 * and digits pass unchanged. Next, the key code read as a character is upper-cased and looked up
 * in the Cyrillic table. Failing that, the native scan code less the platform's base is looked up
 * in the main-block table. The first match wins, and a key that matches none comes back as Qt
 * reported it.
 */
#include "LatinKey.h"

#include <QChar>
#include <QKeyEvent>

namespace velmotra {

namespace {

// One Cyrillic capital, and the Qt key of the Latin key that shares its place.
struct Place {
    char32_t Letter;
    int Key;
};

// The standard Russian layout laid over the Latin one, letter by letter.
constexpr Place RussianLetters[] = {
    {U'Й', Qt::Key_Q},         {U'Ц', Qt::Key_W},           {U'У', Qt::Key_E},
    {U'К', Qt::Key_R},         {U'Е', Qt::Key_T},           {U'Н', Qt::Key_Y},
    {U'Г', Qt::Key_U},         {U'Ш', Qt::Key_I},           {U'Щ', Qt::Key_O},
    {U'З', Qt::Key_P},         {U'Х', Qt::Key_BracketLeft}, {U'Ъ', Qt::Key_BracketRight},
    {U'Ф', Qt::Key_A},         {U'Ы', Qt::Key_S},           {U'В', Qt::Key_D},
    {U'А', Qt::Key_F},         {U'П', Qt::Key_G},           {U'Р', Qt::Key_H},
    {U'О', Qt::Key_J},         {U'Л', Qt::Key_K},           {U'Д', Qt::Key_L},
    {U'Ж', Qt::Key_Semicolon}, {U'Э', Qt::Key_Apostrophe},  {U'Я', Qt::Key_Z},
    {U'Ч', Qt::Key_X},         {U'С', Qt::Key_C},           {U'М', Qt::Key_V},
    {U'И', Qt::Key_B},         {U'Т', Qt::Key_N},           {U'Ь', Qt::Key_M},
    {U'Б', Qt::Key_Comma},     {U'Ю', Qt::Key_Period},      {U'Ё', Qt::Key_QuoteLeft},
};

// A main-block scan code, and the Qt key at that place.
struct Scan {
    unsigned Code;
    int Key;
};

// The main block's keys by their PC scan codes, which the keyboard drivers of both systems number alike.
constexpr Scan MainBlock[] = {
    {0x02, Qt::Key_1},         {0x03, Qt::Key_2},           {0x04, Qt::Key_3},
    {0x05, Qt::Key_4},         {0x06, Qt::Key_5},           {0x07, Qt::Key_6},
    {0x08, Qt::Key_7},         {0x09, Qt::Key_8},           {0x0A, Qt::Key_9},
    {0x0B, Qt::Key_0},         {0x0C, Qt::Key_Minus},       {0x0D, Qt::Key_Equal},
    {0x10, Qt::Key_Q},         {0x11, Qt::Key_W},           {0x12, Qt::Key_E},
    {0x13, Qt::Key_R},         {0x14, Qt::Key_T},           {0x15, Qt::Key_Y},
    {0x16, Qt::Key_U},         {0x17, Qt::Key_I},           {0x18, Qt::Key_O},
    {0x19, Qt::Key_P},         {0x1A, Qt::Key_BracketLeft}, {0x1B, Qt::Key_BracketRight},
    {0x1E, Qt::Key_A},         {0x1F, Qt::Key_S},           {0x20, Qt::Key_D},
    {0x21, Qt::Key_F},         {0x22, Qt::Key_G},           {0x23, Qt::Key_H},
    {0x24, Qt::Key_J},         {0x25, Qt::Key_K},           {0x26, Qt::Key_L},
    {0x27, Qt::Key_Semicolon}, {0x28, Qt::Key_Apostrophe},  {0x29, Qt::Key_QuoteLeft},
    {0x2C, Qt::Key_Z},         {0x2D, Qt::Key_X},           {0x2E, Qt::Key_C},
    {0x2F, Qt::Key_V},         {0x30, Qt::Key_B},           {0x31, Qt::Key_N},
    {0x32, Qt::Key_M},         {0x33, Qt::Key_Comma},       {0x34, Qt::Key_Period},
    {0x35, Qt::Key_Slash},
};

// X numbers its key codes eight above the scan codes; Windows gives the scan code itself.
#ifdef Q_OS_WIN
constexpr unsigned ScanBase = 0;
#else
constexpr unsigned ScanBase = 8;
#endif

// Qt numbers Key_A to Key_Z and Key_0 to Key_9 as the ASCII capitals and digits, so these two
// ranges are exactly the Latin letters and digits.
bool LatinLetterOrDigit(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace

int LatinKey(const QKeyEvent& event) {
    const int key = event.key();
    if (LatinLetterOrDigit(key)) return key;
    // Only codes that fit in one UTF-16 unit are tried as letters; special keys such as F4 have
    // codes far above 0xFFFF. Upper-casing lets a lower-case Cyrillic letter match the table's
    // capital.
    if (key > 0 && key <= 0xFFFF) {
        const char32_t letter = QChar::toUpper(static_cast<char32_t>(key));
        for (const Place& place : RussianLetters)
            if (place.Letter == letter) return place.Key;
    }
    const quint32 scan = event.nativeScanCode();
    // On X a native code of 24 less the base of 8 gives 16, which the table maps to Key_Q. A code
    // not above the base is skipped, so the unsigned subtraction never wraps.
    if (scan > ScanBase)
        for (const Scan& known : MainBlock)
            if (known.Code == scan - ScanBase) return known.Key;
    // A key found in neither table returns unchanged.
    return key;
}

} // namespace velmotra
