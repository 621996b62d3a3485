#pragma once

#include <cstdint>

namespace velmotra {

class DetectionView;
class TCOMPortFunc;
class TErrorECU;
class TraceLog;

// Detection's decoding step for the answer in the link's buffers: drops pending frames, traces the
// exchange, fills the main window's lines from what the unit at the request's address said, and sets
// ResponseProcessed.
void DecodeDetectionAnswer(TCOMPortFunc& link, DetectionView& view, TraceLog& log, TErrorECU& errors);

} // namespace velmotra
