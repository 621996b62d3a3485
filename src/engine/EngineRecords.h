#pragma once

#include "EngineView.h"
#include "Layout.h"

#include <cstdint>
#include <optional>

namespace velmotra {

// Where a decoded live record goes.
enum class RecordTarget { Params, Adc, Misfire, Knock };

struct RecordDecoding {
    RecordTarget Target;
    RecordLayout Layout;
};

// The layout of live record `record` for engine type unitType; nothing when the type has no such record.
std::optional<RecordDecoding> RecordFor(int unitType, std::uint8_t record);

} // namespace velmotra
