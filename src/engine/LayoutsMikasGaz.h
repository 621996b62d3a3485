#pragma once

#include "Layout.h"

namespace velmotra {

// Mikas 11 units (types 30, 31, 32): multi-byte values come low byte first.

// The main live record: 0x01 of type 30, 0x07 of types 31 and 32; the ROM checksum and the fault count
// close it at numbers that depend on the type.
RecordLayout MikasMainLayout(int unitType);
// Record 0x08 of types 31 and 32; the 11ET adds its electric throttle's values.
RecordLayout MikasSecondLayout(int unitType);
// Record 0x03 (ADC codes).
RecordLayout MikasAdcLayout(int unitType);
// Record 0x04 of the extra page: its left grid (the misfire grid's place) and its right-hand grid.
RecordLayout MikasExtraLeftLayout();
RecordLayout MikasExtraRightLayout();

// ME17.9.7 GAZ/UAZ (type 33): multi-byte values come high byte first. Its record 0x01 feeds the parameters,
// the ADC grid and both grids of the extra page at once.
RecordLayout GazLiveLayout();
RecordLayout GazAdcLayout();
RecordLayout GazMisfireLayout();
RecordLayout GazKnockLayout();

} // namespace velmotra
