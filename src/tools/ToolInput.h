#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmotra {

class Notifier;

// The unit address as typed: exactly two hex digits, not 00. Otherwise the user is told and nothing is
// returned.
std::optional<std::uint8_t> ParseUnitAddress(const std::string& text, Notifier& notifier);

struct ResearchRequest {
    std::vector<std::uint8_t> Data; // as many bytes as are sent, zeros after what was typed
    int StepByte = 0;               // 1-based position to step through all values; 0 for none
};

// The request as typed, and the byte to step. A request that does not fit the request buffer, an empty one
// and a step position outside the request are refused with a message.
std::optional<ResearchRequest> ParseResearchRequest(const std::string& request, const std::string& stepByte,
                                                    Notifier& notifier);

// "A", "10", "FF": upper-case hex without leading zeros, as the pane shows addresses.
std::string AddressText(std::uint8_t address);

} // namespace velmotra
