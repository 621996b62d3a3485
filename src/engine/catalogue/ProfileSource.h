#pragma once

// How the family table files write their data, and what the catalogue builds the profiles from. Only the
// catalogue includes this.

#include "engine/EngineProfile.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace velmotra::catalogue {

// One parameter: its long name, its short name in the selection lists and its graph scale.
struct ParamRow {
    std::string_view Name;
    std::string_view Short;
    GraphScale Scale;
};

// A numeric parameter's scale: Low, High, Step, Decimals.
constexpr GraphScale Scale(double low, double high, double step, int decimals) {
    return {low, high, step, static_cast<double>(decimals), 0};
}
inline constexpr GraphScale Flag = FlagScale;
// Values shown only as text (checksums): offered in no graph list, so nothing is drawn with it.
inline constexpr GraphScale TextOnly{};

struct ActuatorRow {
    std::string_view Name;
    std::uint8_t Id;
    bool Slider = false;
    bool ButtonsOnGraph = false; // a slider item that keeps the on/off buttons on the graph page
};

using ParamSet = std::vector<std::int32_t>;
using ParamSetList = std::array<ParamSet, PredefinedSetCount>;

// first, first + 1, …, last.
ParamSet Run(std::int32_t first, std::int32_t last);
// The pieces one after the other.
ParamSet Join(std::initializer_list<ParamSet> pieces);
std::vector<ParamRow> Join(std::initializer_list<std::span<const ParamRow>> pieces);
std::vector<std::string_view> Join(std::initializer_list<std::span<const std::string_view>> pieces);

// Which of the "Паспорт" page's optional grids a type shows.
enum class PassportGrids {
    EcuOnly,         // MP7.0
    WithVehicle,     // every type without the configuration record
    WithEquipment12, // R83
    WithEquipment16, // E2
};

// One profile as a family file writes it; every unit type listed gets a profile built from it, and they
// all point at the same lists.
struct ProfileSource {
    std::vector<int> UnitTypes{};
    std::vector<ParamRow> Params{};
    std::size_t CheckListCount = 0; // the first parameters, in number order
    std::size_t GraphListCount = 0;
    std::vector<std::string_view> AdcRows{};
    ParamSetList ParamSets{};
    std::span<const ActuatorRow> Actuators{};
    int ActuatorDropDownRows = 0;
    std::uint8_t DiagAddress = 0x10;
    bool ExtraPage = false;
    std::string_view ExtraCaption{};
    std::vector<std::string_view> MisfireRows{};
    std::vector<std::string_view> KnockRows{};
    PassportGrids Passport = PassportGrids::WithVehicle;

    // Which live record fills which view through which layout, in the order applied.
    std::vector<RecordDecoding> Records{};
    // The records each page asks for; most families read the ADC codes and record 0x01 on the table page,
    // and ask for 0x02 and 0x07 on the extra page (which only the ME17.9.7 units answer).
    std::vector<std::uint8_t> TableRecords{0x03, 0x01};
    std::vector<std::uint8_t> GraphRecords{0x01};
    std::vector<std::uint8_t> ExtraRecords{0x02, 0x07};
    bool SecurityAccess = false;
    bool SetsTimings = false;
};

// The R83 parameters, which the E2 family builds on.
std::span<const ParamRow> R83Params();

std::vector<ProfileSource> R83Family();
std::vector<ProfileSource> E2Family();
std::vector<ProfileSource> MP70Family();
std::vector<ProfileSource> M797Family();
std::vector<ProfileSource> ME1797Family();
std::vector<ProfileSource> ME1797GazFamily();
std::vector<ProfileSource> Mikas11Family();

// The passport page's grids for a choice; the captions are shared by every type.
PassportLayout MakePassportLayout(PassportGrids grids);

} // namespace velmotra::catalogue
