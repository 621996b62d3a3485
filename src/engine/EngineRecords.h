#pragma once

#include "EngineView.h"
#include "Layout.h"

#include <cstdint>
#include <vector>

namespace velmotra {

// Where a decoded live record goes.
enum class RecordTarget { Params, Adc, Misfire, Knock };

struct RecordDecoding {
    RecordTarget Target;
    RecordLayout Layout;
};

// The layouts of live record `record` for engine type unitType, in the order they are applied: one record
// may fill several views. Empty when the type has no such record.
std::vector<RecordDecoding> RecordsFor(int unitType, std::uint8_t record);

} // namespace velmotra
