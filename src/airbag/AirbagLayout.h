#pragma once

#include "AirbagTexts.h"
#include "core/Field.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

// Where a field of a record goes among the display texts.
enum class AirbagTarget : std::uint8_t { Param, Resistance, Fitted, Locked, PassengerOff, Passport, Vehicle };

// One value of a live record: which record holds it and where it goes (Value.Slot is the row, or the
// component); Value says how its bytes read.
struct AirbagField {
    std::uint8_t Record;
    AirbagTarget Target;
    Field Value;
};

// Every field of every live record, in record order.
std::span<const AirbagField> AirbagFields();

// The live records of each page, in the order a pass asks for them.
std::span<const std::uint8_t> ParameterRecords();
std::span<const std::uint8_t> PassportRecords();

// Writes what a positive answer 61 <record> says into texts (work: service id first). False for a record
// that has no fields.
bool ApplyAirbagRecord(std::span<const std::uint8_t> work, AirbagTexts& texts, std::string_view separator);

// Column 0 of the window's grids.
std::span<const std::string_view> AirbagParamCaptions();
std::span<const std::string_view> PassportCaptions();
std::span<const std::string_view> VehicleCaptions();

} // namespace velmotra
