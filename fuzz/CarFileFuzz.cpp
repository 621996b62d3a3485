// Any text as a car file, and the car it makes answering the requests in it.

#include "sim/CarFile.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = ParseCarFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.Car) return 0;
    const auto now = VirtualCar::Clock::now();
    // Every frame-sized window of the input offered as a request, woken or not, at moments spread over
    // minutes so that computed answer bytes take many values.
    for (std::size_t i = 0; i + 5 <= size && i < 64; ++i)
        result.Car->Request(std::span(data + i, std::min<std::size_t>(size - i, 40)), (i & 1) != 0,
                            now + std::chrono::milliseconds(i * 3733));
    return 0;
}
