#pragma once

#include "Layout.h"

namespace velmotra {

// Live record 0x01 of the MP7.0 family: EURO2 (type 3) or EURO3 (type 4).
RecordLayout MP70LiveLayout(bool euro3);
// Record 0x03 (ADC codes) of the MP7.0 family; EURO3 has two rows more and reads row 5 otherwise.
RecordLayout MP70AdcLayout(bool euro3);

} // namespace velmotra
