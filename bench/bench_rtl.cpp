// Throughput of the number conversions the grid and the data layer call per
// cell: FloatToStrF in the common formats and StrToFloat.
#include <benchmark/benchmark.h>

#include <vector>

#include "vcl/rtl/FloatFormat.h"

namespace {

using namespace vcl;

std::vector<Extended> Values() {
    std::vector<Extended> v;
    Extended x = 1.0L / 7;
    for (int i = 0; i < 256; ++i) {
        v.push_back(x);
        x *= -3.7L;
        if (i % 16 == 15) x = (i + 1) / 13.0L;
    }
    return v;
}

void BM_FloatToStrF(benchmark::State& state) {
    const auto format = static_cast<TFloatFormat>(state.range(0));
    const std::vector<Extended> values = Values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStrF(values[i++ & 255], format, 15, 2));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrF)->Arg(ffGeneral)->Arg(ffExponent)->Arg(ffFixed)->Arg(ffNumber);

void BM_StrToFloat(benchmark::State& state) {
    std::vector<String> texts;
    for (Extended v : Values()) texts.push_back(FloatToStr(v));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat(texts[i++ & 255]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloat);

} // namespace

BENCHMARK_MAIN();
