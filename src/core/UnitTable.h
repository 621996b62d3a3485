#pragma once

#include "link/AnswerStyle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velmotra {

// The kinds of unit that have a diagnosis of their own. Every front end keys what it holds per kind (a
// window, a console run, a virtual unit) by this order.
enum class UnitKind { Engine, Aps6, Aps61, Body, Emur, Mando, Airbag };
inline constexpr std::size_t UnitKindCount = 7;

// The main window's equipment rows, each with a "found" and a "not found" icon; detection fills them.
enum class EquipmentRow { Immobilizer, Body, Climate, Steering, Abs, Airbag };
inline constexpr int EquipmentRowCount = 6;

struct UnitKindEntry {
    UnitKind Kind;
    std::string_view Name;                   // the console's unit name
    std::span<const std::uint8_t> Addresses; // K-line addresses, the one communication starts at first
    std::string_view LogName;                // the trace file under LOG
    AnswerStyle Trace;                       // how the answer lines of that file look
    // The window's caption; an engine window's caption is its type's, in the unit-type table, and begins
    // with this one.
    std::string_view Caption;
    // Detection's row that shows a unit of this kind (the engine has lines of its own, not a row), and the
    // row's type line that names this kind; empty: any unit found on the row is of this kind, unless
    // another kind's line names it.
    bool OnEquipmentRow;
    EquipmentRow Row;
    std::string_view DetectedType;
};

// Every kind, in the order of UnitKind.
std::span<const UnitKindEntry> UnitKinds();
const UnitKindEntry& KindEntry(UnitKind kind);
// The kind's K-line addresses, the one communication starts at first.
std::vector<std::uint8_t> AddressesOf(UnitKind kind);

// The kind an equipment row's type line opens: the kind whose DetectedType is the text, else the row's kind
// that takes any text; nullptr when the row has no kind for it.
const UnitKindEntry* KindOnRow(EquipmentRow row, std::string_view typeLine);

// A front end's column keyed by kind: an entry per kind in the order of UnitKind, each naming its kind. For
// a compile-time check that no kind was left out or put out of its place.
template <class Entry, std::size_t N> constexpr bool CoversEveryKind(const Entry (&column)[N]) {
    if (N != UnitKindCount) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (column[i].Kind != static_cast<UnitKind>(i)) return false;
    return true;
}

} // namespace velmotra
