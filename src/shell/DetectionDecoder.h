#pragma once

#include "link/AcceptStep.h"

#include <cstdint>

namespace velmotra {

class DetectionView;

// Every unit detection asks; its client traces the start and the stop of communication itself.
AcceptRules DetectionRules();

// Detection's decoding of an accepted answer from the unit at address: fills the main window's lines from
// what it said.
void DecodeDetectionAnswer(const Acceptance& taken, std::uint8_t address, DetectionView& view);

} // namespace velmotra
