#pragma once

#include "Layout.h"

namespace velmotra {

// Live record 0x01 of the M7.9.7 family: the E2 unit (type 5), or the E3 units (types 6 and 13).
RecordLayout M797LiveLayout(bool euro3);
// Record 0x03 (ADC codes) of the M7.9.7 family.
RecordLayout M797AdcLayout();

} // namespace velmotra
