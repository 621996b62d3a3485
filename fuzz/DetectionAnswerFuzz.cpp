// Whatever a unit answers during the car detection, to the request the input's first two bytes name:
// [unit address][service id][answer].

#include "FuzzSupport.h"

#include "shell/DetectionDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    auto& shared = fuzz::SharedLink();
    shared.Link.FrameBuffer.fill(0);
    shared.Link.FrameBuffer[1] = data[0];
    shared.Link.FrameBuffer[3] = data[1];
    shared.Link.FrameLength = 6;
    shared.Load(std::span(data + 2, size - 2));
    AnswerLine(TextOfEveryAnswer, shared.Link.ResponseBuffer);
    static fuzz::QuietDetectionView view;
    AcceptStep step(shared.Link, shared.Errors, shared.Log, DetectionRules(), [](const std::string&) {});
    DecodeDetectionAnswer(step.Accept(), data[0], view);
    return 0;
}
