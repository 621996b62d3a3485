#pragma once

#include "Layout.h"

namespace velmotra {

// Records of the ME17.9.7 family (types 10 and 14): live record 0x01, the ADC codes 0x03, and the extra
// page's misfire (0x02) and knock (0x07) records.
RecordLayout ME1797LiveLayout();
RecordLayout ME1797AdcLayout();
RecordLayout ME1797MisfireLayout();
RecordLayout ME1797KnockLayout();

} // namespace velmotra
