#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmotra::cli {

// Just enough JSON for the console's documents.
std::string JsonString(std::string_view text);
std::string JsonBool(std::optional<bool> value);
std::string JsonArray(const std::vector<std::string>& texts);
// A finite number in the fewest digits that read back as the same double, with a point whatever the locale.
std::string JsonNumber(double number);

} // namespace velmotra::cli
