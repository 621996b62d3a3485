#pragma once

#include <atomic>
#include <cstdint>

namespace velmotra {

// How the last exchange went, as its worker reports it; each worker has its own, which stay readable after
// it ended until the next one starts.
struct ExchangeFlags {
    std::atomic<std::uint8_t> WriteOk{0};
    std::atomic<std::uint8_t> ResponseOk{0};
    std::atomic<std::uint8_t> EchoOk{0};
};

} // namespace velmotra
