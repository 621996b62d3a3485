// Decoding one live record of the largest layout (the MP7.0 EURO3 type's 96 parameters) into its values,
// as the decoder does for every answer.

#include "engine/EngineRecords.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

using namespace velmotra;

static void DecodeLargestLiveRecord(benchmark::State& state) {
    std::vector<std::uint8_t> work(500, 0);
    work[0] = 0x61;
    work[1] = 0x01;
    for (std::size_t i = 2; i < 120; ++i)
        work[i] = static_cast<std::uint8_t>(i * 37);
    std::array<Value, 300> values{};
    for (auto _ : state) {
        for (const auto& decoding : RecordsFor(4, work[1]))
            ApplyLayout(decoding.Layout, work, values, ".");
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(DecodeLargestLiveRecord);

BENCHMARK_MAIN();
