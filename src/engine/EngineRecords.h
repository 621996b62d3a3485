#pragma once

#include "EngineProfile.h"

#include <cstdint>
#include <vector>

namespace velmotra {

// The decodings of live record `record` in the type's profile, in the order they are applied: one record
// may fill several views. Empty when the type has no such record or no profile.
std::vector<RecordDecoding> RecordsFor(const EngineProfile& profile, std::uint8_t record);
std::vector<RecordDecoding> RecordsFor(int unitType, std::uint8_t record);

} // namespace velmotra
