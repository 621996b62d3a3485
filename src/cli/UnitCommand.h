#pragma once

#include "Console.h"

#include <string>

namespace velmotra::cli {

int Unit(Console& console, const Args& args);

// The help lines of the units and their commands.
std::string UnitHelp();

} // namespace velmotra::cli
