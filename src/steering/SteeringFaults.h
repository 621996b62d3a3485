#pragma once

#include "core/FaultRows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmotra {

// A known fault of a steering unit: the second code byte, the code text and its description.
struct SteeringFaultText {
    std::uint8_t Second;
    std::string_view Code;
    std::string_view Text;
};

// The codes one kind of steering unit knows: every known code has the same first byte.
struct SteeringFaultTable {
    std::uint8_t AnswerId; // the fault answer's service id
    std::uint8_t First;
    std::span<const SteeringFaultText> Texts;
};

const SteeringFaultTable& EmurFaultTable();
const SteeringFaultTable& MandoFaultTable();

// The grid row of one code: its code text and description when the table knows it, otherwise the two
// code bytes in hexadecimal and UnknownFaultText.
FaultRow SteeringFaultRow(const SteeringFaultTable& table, std::uint16_t code);

// What a fault answer (its data bytes, service id first, and no more) does to the fault list:
// nullopt when it is no fault answer of the table; NoFaults for a count of 0 (only the code cell of row 0
// changes); otherwise the rows of its whole entries (a count beyond the answer's end gives what is there,
// one blank row when not one entry is whole).
struct SteeringFaultList {
    bool NoFaults = false;
    std::vector<FaultRow> Rows;
};
std::optional<SteeringFaultList> DecodeSteeringFaults(const SteeringFaultTable& table,
                                                      std::span<const std::uint8_t> answer);

} // namespace velmotra
