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

} // namespace velmotra::cli
