#pragma once

#include "Layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmotra {

// Sizes of the engine window's data areas that a profile fills.
inline constexpr int ParamSlotCount = 300;
inline constexpr int PredefinedSetCount = 9;
inline constexpr int SetCopyLength =
    100; // elements of a predefined set copied into the window, count included
inline constexpr int ActuatorIdCount = 30;

// How one parameter is drawn: the vertical range of its graph and of the y=F(x) axes, the grid step, the
// decimals of the axis labels and whether it is a two-state value drawn as steps.
struct GraphScale {
    double Low = 0;
    double High = 0;
    double Step = 0;
    double Decimals = 0;
    double IsFlag = 0;

    friend bool operator==(const GraphScale&, const GraphScale&) = default;
};

// Every yes/no parameter of every family is drawn on this scale.
inline constexpr GraphScale FlagScale{-0.1, 1.1, 1, 0, 1};

// The "Паспорт" page's grids for one engine type. "Паспорт ЭБУ" is always shown.
struct PassportLayout {
    std::span<const std::string_view> EcuRows{};
    bool VehicleGrid = false; // "Паспорт автомобиля" with its caption and frame
    std::span<const std::string_view> VehicleRows{};
    bool EquipmentGrid = false; // "Комплектация" with its caption and frame
    int EquipmentRowCount = 0;  // 12 or 16 while shown; the 16-row grid has one row more than captions
    int EquipmentRowHeight = 0; // design pixels, divided by ScaleX and truncated
    std::span<const std::string_view> EquipmentRows{};
};

// Where a decoded live record goes.
enum class RecordTarget { Params, Adc, Misfire, Knock };

// One layout of one live record. A record may fill several views: its decodings apply in the order listed.
struct RecordDecoding {
    std::uint8_t Record = 0;
    RecordTarget Target = RecordTarget::Params;
    RecordLayout Layout{};
};

// The records (21 <id>) one page asks for in one cycle, in order; the last one closes the cycle.
struct PageRecords {
    std::span<const std::uint8_t> Table{};
    std::span<const std::uint8_t> Graph{};
    std::span<const std::uint8_t> Extra{};
};

// Everything that makes the one engine window fit one engine unit type. Parameter numbers index
// ParamNames, the value texts, the selection lists, the sets and GraphScales alike.
struct EngineProfile {
    int UnitType = 0;
    std::string_view Caption{};      // window caption
    std::string_view SettingsFile{}; // relative to the program folder
    std::uint8_t DiagAddress = 0x10;
    bool ExtraPage = false; // "Доп. параметры"

    std::span<const std::string_view> ParamNames{};     // long names with their unit
    std::span<const std::string_view> CheckListItems{}; // short names, item i is parameter i
    std::span<const std::string_view> GraphListItems{}; // a prefix of the check list
    std::span<const GraphScale> GraphScales{};          // one per parameter
    std::span<const std::string_view> AdcRows{};        // "Коды АЦП"

    // "Набор параметров 1" … "Набор параметров 9" as given: parameter numbers in display order. A set may
    // name a number the type does not have; SetEntries leaves such entries out.
    std::array<std::span<const std::int32_t>, PredefinedSetCount> ParamSets{};

    std::span<const std::string_view> ActuatorItems{};
    std::array<std::uint8_t, ActuatorIdCount> ActuatorIds{}; // local identifier of each item, 0 past the last
    std::span<const int> SliderItems{};                      // items that take a value instead of on/off
    int ActuatorDropDownRows = 0;                            // of both actuator lists

    // The "Доп. параметры" page: the right-hand grid's caption and the row captions of both grids.
    std::string_view ExtraCaption{};
    std::span<const std::string_view> MisfireRows{};
    std::span<const std::string_view> KnockRows{};

    PassportLayout Passport;

    // What the engine thread asks for and how the decoder and the virtual engine read the answers.
    std::span<const RecordDecoding> Records{};
    PageRecords Polled{};
    bool SecurityAccess = false; // seed and key (27 01, 27 02) before the first live record of a session
    bool SetsTimings = false;    // the timing parameters (83 03) before the first live record of a session

    // Actuator items that take the value slider on the table page only; the graph page keeps the buttons.
    std::span<const int> TableOnlySliderItems{};
};

} // namespace velmotra
