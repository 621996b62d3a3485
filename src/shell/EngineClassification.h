#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmotra {

// The engine type line for an engine unit's identification text (answer 5A 9A from data byte 2). Nothing
// when no test of the matching row applies, so that the line keeps what it had.
std::optional<std::string> ClassifyEngine(std::string_view identification);

// The unit-type number whose engine window an engine type line opens; 0 for a line that opens none.
int EngineUnitTypeOf(std::string_view typeLine);

} // namespace velmotra
