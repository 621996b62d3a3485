/*
 * Writes JSON text by hand for the console's output. Strings are quoted with escapes, optional
 * booleans become null, true or false, string vectors become arrays of quoted strings, and doubles
 * go through std::to_chars.
 */
#include "Json.h"

#include <charconv>
#include <cstdio>

namespace velmotra::cli {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string JsonBool(std::optional<bool> value) {
    return !value ? "null" : *value ? "true" : "false";
}

std::string JsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + JsonString(texts[i]);
    return out + "]";
}

std::string JsonNumber(double number) {
    char text[32];
    // With no format argument, to_chars writes the shortest form, which fits the 32-byte buffer.
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    return std::string(text, end);
}

} // namespace velmotra::cli
