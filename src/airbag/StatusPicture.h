#pragma once

#include "AirbagTexts.h"

#include <array>
#include <cstddef>
#include <string>

namespace velmotra {

// The red bars of the status picture.
enum class Bar : std::size_t { Shape6, Shape7, Shape9, Shape10, Shape11, Shape12, Shape13, Shape14 };
inline constexpr std::size_t BarCount = 8;

enum class Tint { Red, Green };

struct ComponentMark {
    bool Enabled; // the component is fitted
    Tint Colour;
};

// What the status picture and the control group's state boxes show for the unit's state.
struct StatusPicture {
    std::array<ComponentMark, RestraintCount> Components; // by Restraint
    std::array<bool, BarCount> Bars;                      // shown
    bool LockedLabel;                                     // "Система заблокирована ..."
    bool PassengerOffLabel;                               // "ПБ пассажира отключена"
    std::string LockState;                                // Edit1
    std::string PassengerState;                           // Edit2

    const ComponentMark& Of(Restraint r) const { return Components[static_cast<std::size_t>(r)]; }
    bool Shown(Bar b) const { return Bars[static_cast<std::size_t>(b)]; }
};

StatusPicture PictureOf(const AirbagTexts& texts);

} // namespace velmotra
