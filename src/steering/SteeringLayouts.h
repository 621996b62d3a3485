#pragma once

#include "SteeringValues.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmotra {

// The EMUR's live-data answers come in two layouts, told apart by the answer's format byte.
enum class EmurLayout { A, B };

inline constexpr std::uint8_t FormatLayoutA = 0xA0;
inline constexpr std::uint8_t FormatLayoutB = 0xA1;

// The layout a format byte selects; nothing for any other format byte, which leaves the choice as it was.
std::optional<EmurLayout> LayoutOfFormat(std::uint8_t formatByte);

inline constexpr std::size_t EmurValueCount = 15; // P1..P15
inline constexpr std::size_t MandoValueCount = 6; // M1..M6

struct EmurLayoutTable {
    std::array<Field, EmurValueCount> Values; // each into its Slot, P1..P15
    int EquipmentPos;                         // the equipment-flags byte
    int ModePos;                              // the mode-flags byte
};

const EmurLayoutTable& EmurLayoutOf(EmurLayout layout);
std::span<const Field> MandoValues();

// The EMUR's parameter captions by value (P1..P15); empty for the value shown nowhere.
std::span<const std::string_view> EmurValueCaptions();
// Which values feed graphs 1 to 7 (0-based indexes into P1..P15) and which feed indicators 8 to 12.
inline constexpr std::array<int, 7> EmurGraphValues{4, 5, 6, 7, 8, 9, 10};
inline constexpr std::array<int, 5> EmurIndicatorValues{0, 1, 2, 11, 12};
inline constexpr int EmurRomSumValue = 13;
inline constexpr int EmurEepromSumValue = 14;

// The Mando's captions (M1..M6): M1 is the voltage indicator, M2..M6 feed graphs 1 to 5.
std::span<const std::string_view> MandoValueCaptions();

// A mode lamp: the bit of the mode-flags byte that lights it, and its colour when lit.
struct ModeLamp {
    std::uint8_t Bit;
    std::string_view Caption;
    bool Alarm; // red when lit, else green
};
std::span<const ModeLamp> ModeLamps();

// The equipment grid: captions of rows 0..5 and the texts the flags give them. A motor type that the
// flags do not name leaves row 0 as it was (nothing).
std::span<const std::string_view> EquipmentCaptions();
std::optional<std::string> EquipmentText(std::uint8_t flags, int row);

// The passport grid's captions, rows 0..7 (the identification's six fields, then the two check sums).
std::span<const std::string_view> EmurPassportCaptions();

// The identification answer's text fields, each into its Slot of the passport grid (0..5).
std::span<const Field> EmurIdentificationFields();
// The Mando's identification labels, 0..3, and the text fields of the answers that fill them (each into the
// label its Slot names).
std::span<const std::string_view> MandoIdentificationCaptions();
struct MandoIdentification {
    std::uint8_t Record; // local identifier
    std::span<const Field> Fields;
};
std::span<const MandoIdentification> MandoIdentifications();

} // namespace velmotra
