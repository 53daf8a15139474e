// Label placement of the reinforcement diagram: labels side by side and labels
// all stacked in one place (each climbs above the ones before it). Both grow
// linearly with the number of labels (the complexity the benchmark fits).
#include <benchmark/benchmark.h>

#include "label_placement.h"

namespace {

void BM_LabelsStackedInOnePlace(benchmark::State& state)
{
    const int labels = int(state.range(0));
    for (auto _ : state) {
        CLabelPlacer placer;
        for (int i = 0; i < labels; ++i)
            benchmark::DoNotOptimize(PlaceLabelOnAxis(placer, 0, 1000, 10.0, 20.0, 0.2, 0.0));
    }
    state.SetComplexityN(labels);
}
BENCHMARK(BM_LabelsStackedInOnePlace)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_LabelsSideBySide(benchmark::State& state)
{
    const int labels = int(state.range(0));
    for (auto _ : state) {
        CLabelPlacer placer;
        for (int i = 0; i < labels; ++i)
            benchmark::DoNotOptimize(PlaceLabelOnAxis(placer, 0, 30000, 3.0 * i, 3.0 * i + 2.0, 0.2, 0.0));
    }
    state.SetComplexityN(labels);
}
BENCHMARK(BM_LabelsSideBySide)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
