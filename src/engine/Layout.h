#pragma once

#include "core/Field.h"

#include <span>
#include <string_view>

namespace velmotra {

// A displayed value of an engine record is a field of the shared table; its slot is the parameter number or
// the grid row.
using LayoutRow = Field;

// A record's layout: its rows, in up to four parts, so that types of a family share the parts they have in
// common.
struct RecordLayout {
    std::span<const LayoutRow> Parts[4];
};

// Writes the value of every row into its slot of out; rows whose slot lies outside out are left out.
// Positions past the work area read as zero, as the unit's own fixed-size records do.
void ApplyLayout(const RecordLayout& layout, std::span<const std::uint8_t> work, std::span<Value> out,
                 std::string_view separator);

} // namespace velmotra
