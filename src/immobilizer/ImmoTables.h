#pragma once

#include "core/Field.h"
#include "core/UnitTable.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

inline constexpr std::uint8_t ImmoAddress = 0xC0;
// The APS-6.1's second unit, the driver's door module, which keeps copies of the key identifiers.
inline constexpr std::uint8_t DoorModuleAddress = 0xA1;

// A value of the parameter grid: the record (the local identifier read from a source) that holds it, and
// its field there (service id at byte 0, local identifier at byte 1; Slot is the grid row).
struct ImmoParam {
    std::uint8_t Lid;
    std::uint8_t Source;
    Field Value;
};

// The key type's name by its bits; nothing when no bit names it, and the row keeps its text.
const char* KeyTypeName(std::uint32_t raw);

// A bit of a status byte and the line it adds (the code column may be empty).
struct BitLine {
    std::uint8_t Bit;
    std::string_view Code;
    std::string_view Text;
};

struct Actuator {
    std::string_view Name;
    std::uint8_t Id;       // the local identifier, or the routine number
    std::uint8_t OnState;  // the control state of the switch-on command (0 for a routine)
    bool ShortOff = false; // switched off by the three-byte request, without a control option
};

struct Input {
    std::string_view Name;
    std::uint8_t Lid;
    std::string_view StateOne;
    std::string_view StateZero;
};

// A group of bits of a status byte read as a number; number 0 adds no line.
struct NumberField {
    int Shift;
    std::uint8_t Mask;
    std::span<const std::string_view> Texts; // by number, [0] unused
};

// One status byte of the APS-6.1's fault record: a header line when it is not zero, then its details.
struct StatusByte {
    std::string_view Label;
    std::string_view Title;
    std::span<const BitLine> Bits; // in the order their lines follow
    std::span<const NumberField> Numbers;
    std::uint8_t UnknownMask; // any of these bits adds one "Неизвестная ошибка" line
};

// Everything that tells the two immobilizers apart.
struct ImmoProfile {
    int UnitType;
    UnitKind Kind; // its name, caption and log file are the unit table's
    std::span<const std::string_view> ParamCaptions;
    std::span<const ImmoParam> Params;
    std::span<const Actuator> Actuators;
    std::span<const Input> Inputs;             // empty: the unit has no input list
    std::span<const std::uint8_t> DataSources; // whose answers fill the parameter grid
    int ClearCommand;                          // the ImmoCommand value that clears faults
    bool HasStateList;                         // the state byte (local identifier 0x23) has a list of its own
};

const ImmoProfile& Aps6Profile();
const ImmoProfile& Aps61Profile();
// The profile of a unit-type number (15 or 16); null for others.
const ImmoProfile* FindImmoProfile(int unitType);

// The APS-6's tables of its state byte and fault record.
std::span<const BitLine> StateLines();                    // lowest bit first
std::span<const BitLine> FaultLines();                    // bytes 3 and 4, highest bit first
std::span<const BitLine> FurtherFaultLines();             // byte 5, highest bit first
std::span<const std::string_view> IdentificationStages(); // byte 5, bits 2..0
std::span<const BitLine> LearningLines();                 // byte 6, highest bit first
std::span<const BitLine> LearningTailLines();             // byte 7

// The APS-6.1's status bytes STAT0 to STAT5.
std::span<const StatusByte> StatusBytes();

inline constexpr std::string_view NoFaults = "Нет ошибок";
inline constexpr std::string_view NoStateData = " Нет данных";
inline constexpr std::string_view UnknownFault = "Неизвестная ошибка";
inline constexpr std::string_view StageHeading = "Этап идентификации транспондера, где произошла ошибка:";
inline constexpr std::string_view LearningHeading = "Этап процедуры обучения";
inline constexpr std::string_view InputUnknown = "Не определено";

} // namespace velmotra
