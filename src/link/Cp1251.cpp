/*
 * Converts text between UTF-8 and the Windows Cyrillic code page one character at a time.
 * Cp1251ToUtf8 maps each byte to a code point through CodePointOf and encodes it with AppendUtf8.
 * Utf8ToCp1251 walks the text with DecodeUtf8 and maps each code point back through ByteOf,
 * writing '?' for malformed sequences and for characters the page lacks. IsValidUtf8 uses the same
 * decoder, so it accepts exactly the text Utf8ToCp1251 reads without a '?' for a malformed
 * sequence.
 */
#include "Cp1251.h"

#include <array>
#include <cstdint>

namespace velmotra {

namespace {

// Code points of bytes 0x80..0xBF; 0x98 is unassigned. 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char32_t, 64> HighTable{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char32_t CodePointOf(unsigned char byte) {
    if (byte < 0x80) return byte;
    // The upper 64 bytes run in order: 0xC5 gives 0x0410 + 5 = U+0415.
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return HighTable[byte - 0x80];
}

char ByteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
    // Linear search over the 64 table entries; 0xFFFD is skipped so that the unassigned slot is
    // never produced, and a replacement character falls through to '?'.
    for (std::size_t i = 0; i < HighTable.size(); ++i)
        if (HighTable[i] == cp && cp != 0xFFFD) return static_cast<char>(0x80 + i);
    return '?';
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0415 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x15 = 0x95.
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every code point CodePointOf yields is below 0x10000, so three bytes are always enough
        // here.
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (next & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below Smallest[2] = 0x80), surrogates and values
    // past U+10FFFF.
    if (cp < Smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

} // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    // Each decoded sequence, and each malformed byte, adds exactly one output byte, so the output
    // is never longer than the input.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8, i, cp);
        out += length ? ByteOf(cp) : '?';
        // On a malformed sequence only the lead byte is skipped, so decoding resumes at the very
        // next byte.
        i += length ? length : 1;
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251)
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text, i, cp);
        if (!length) return false;
        i += length;
    }
    return true;
}

} // namespace velmotra
