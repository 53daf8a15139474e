// Zeroing a large static table of which a run used a few pages, as the
// calculation's reset does with its tables before each run: the pages used are
// found in the process's page map, the others are left untouched.
#include "system.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

constexpr std::size_t kPage = 4096;

// As large as the calculation's texts per span and point; no initial values.
struct SpanTexts {
    char bytes[105 * kPage];
};
SpanTexts g_texts;

void BM_ZeroTouchedPagesOfATable(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::size_t page = 0; page < 8; ++page) g_texts.bytes[page * 13 * kPage] = 1;  // a run's pages
        sys::zero_touched_pages(&g_texts, sizeof g_texts);
        benchmark::DoNotOptimize(g_texts.bytes[0]);
    }
}
BENCHMARK(BM_ZeroTouchedPagesOfATable)->Unit(benchmark::kMicrosecond);

}  // namespace
