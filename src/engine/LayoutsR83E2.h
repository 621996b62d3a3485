#pragma once

#include "Layout.h"

namespace velmotra {

// Live record 0x01 of the R83 family (types 1, 7, 11).
RecordLayout R83LiveLayout();
// Live record 0x01 of the E2 family: types 2, 8, 12, and the extended type 9.
RecordLayout E2LiveLayout(bool extended);
// Record 0x03 (ADC codes) of the R83 and E2 families; the extended E2 type has a seventh row.
RecordLayout R83E2AdcLayout(bool extended);

} // namespace velmotra
