#pragma once

#include "AirbagTexts.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

// Where a field of a record goes among the display texts.
enum class AirbagTarget : std::uint8_t { Param, Resistance, Fitted, Locked, PassengerOff, Passport, Vehicle };

// How a field's bytes become its text.
enum class AirbagForm : std::uint8_t {
    Int,     // b[Pos] as a whole number
    Bit,     // bit Bit of b[Pos]: SetText when set, ClearText when clear
    Zero,    // SetText when b[Pos] is 0, ClearText otherwise
    AllOnes, // SetText when b[Pos] is 0xFF, ClearText otherwise
    Hex,     // Count bytes from Pos as upper-case hex digits without separators
    Text,    // Count bytes from Pos as text, up to the first zero byte
    Date,    // three bytes from Pos as hex, joined by points
    Ohms,    // b[Pos] times 0.0696, F5.1
};

struct AirbagField {
    std::uint8_t Record;
    AirbagTarget Target;
    std::uint8_t Index; // the row, or the component
    AirbagForm Form;
    std::uint8_t Pos;
    std::uint8_t Count = 1; // bytes (Hex, Text); the bit (Bit)
    const char* SetText = "да";
    const char* ClearText = "нет";
};

// Every field of every live record, in record order.
std::span<const AirbagField> AirbagFields();

// The live records of each page, in the order a pass asks for them.
std::span<const std::uint8_t> ParameterRecords();
std::span<const std::uint8_t> PassportRecords();

// The text of one field; positions past work read as zero.
std::string FieldText(const AirbagField& field, std::span<const std::uint8_t> work,
                      std::string_view separator);

// Writes what a positive answer 61 <record> says into texts (work: service id first). False for a record
// that has no fields.
bool ApplyAirbagRecord(std::span<const std::uint8_t> work, AirbagTexts& texts, std::string_view separator);

// Column 0 of the window's grids.
std::span<const std::string_view> AirbagParamCaptions();
std::span<const std::string_view> PassportCaptions();
std::span<const std::string_view> VehicleCaptions();

} // namespace velmotra
