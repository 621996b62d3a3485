#pragma once

#include "Layout.h"

namespace velmotra {

// Mikas 11 units: multi-byte values come low byte first.
enum class Mikas11 { E2, MT, ET }; // 11E2 and VS8, 11MT (mechanical throttle), 11ET (electric throttle)

// The main live record: 0x01 of the 11E2, 0x07 of the 11MT and 11ET; the ROM checksum and the fault count
// close it at numbers that depend on the unit.
RecordLayout MikasMainLayout(Mikas11 unit);
// Record 0x08 of the 11MT and 11ET; the 11ET adds its electric throttle's values.
RecordLayout MikasSecondLayout(Mikas11 unit);
// Record 0x03 (ADC codes).
RecordLayout MikasAdcLayout(Mikas11 unit);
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
