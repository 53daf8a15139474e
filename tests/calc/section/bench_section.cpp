// One design of a rectangular section (30/50, C20/25, B500, My = 150 kNm,
// bars on both faces) through the export.
#include <benchmark/benchmark.h>

#include "bememasque.h"
#include "section_test_support.h"

static void BM_DesignRectangle(benchmark::State& state)
{
    const MASQPAR record = sectiontest::ShapeRecord(1, 1, {30, 50}, 1, -200, 150, 0);
    for (auto _ : state) {
        MASQPAR p = record;
        MASQERG e{};
        BEMEMASQUE(nullptr, nullptr, &p, &e);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_DesignRectangle);

static void BM_DesignRectangleBiaxial(benchmark::State& state)
{
    const MASQPAR record = sectiontest::ShapeRecord(1, 1, {30, 50}, 1, -200, 120, 60);
    for (auto _ : state) {
        MASQPAR p = record;
        MASQERG e{};
        BEMEMASQUE(nullptr, nullptr, &p, &e);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_DesignRectangleBiaxial);
