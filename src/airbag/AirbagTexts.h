#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmotra {

// The restraint system's four components, in the order the unit reports their resistances and their
// fitted bits.
enum class Restraint : std::size_t { PassengerBelt, DriverBelt, DriverAirbag, PassengerAirbag };
inline constexpr std::size_t RestraintCount = 4;

inline constexpr std::size_t ParamRows = 17;
inline constexpr std::size_t PassportRows = 19;
inline constexpr std::size_t VehicleRows = 3;

inline constexpr std::string_view Unfilled = "---";

// What the airbag decoder has made of the unit's answers so far: the texts the window shows.
struct AirbagTexts {
    AirbagTexts() {
        Params.fill(std::string(Unfilled));
        Passport.fill(std::string(Unfilled));
        Vehicle.fill(std::string(Unfilled));
    }

    std::array<std::string, ParamRows> Params;
    std::array<std::string, RestraintCount> Resistances;
    std::array<std::string, PassportRows> Passport;
    std::array<std::string, VehicleRows> Vehicle;
    // "да" or "нет" each, "" until the parameter record came.
    std::array<std::string, RestraintCount> Fitted;
    std::string SystemLocked;
    std::string PassengerOff;

    std::string& Resistance(Restraint r) { return Resistances[static_cast<std::size_t>(r)]; }
    const std::string& Resistance(Restraint r) const { return Resistances[static_cast<std::size_t>(r)]; }
    bool IsFitted(Restraint r) const;
    bool Locked() const;
    bool PassengerSwitchedOff() const;
};

} // namespace velmotra
