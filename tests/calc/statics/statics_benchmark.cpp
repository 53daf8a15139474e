// The continuous beam: 20 spans, 20 load cases, three-moment iteration and
// the all-fixed torsion model.
#include <benchmark/benchmark.h>

#include "statics.h"

namespace {

void build(int spans, int cases, bool allFixed)
{
    ITR_INIT();
    ITR_SETNFELD(spans);
    ITR_SETEMODUL(30000.0f);
    for (int i = 1; i <= spans; ++i) {
        ITR_SETFELDL(i, 5.0f + 0.1f * i);
        ITR_SETIY(i, 1000.0f);
    }
    ITR_SETALLELAGEREINGESPANNT(allFixed ? 1 : 0);
    for (int lf = 1; lf <= cases; ++lf)
        for (int i = 1; i <= spans; ++i) {
            if ((i + lf) % 3 == 0) ITR_SETLAST(1, i, 0.0f, 0.0f, 5.0f, 8.0f, lf);
            if ((i * lf) % 4 == 1) ITR_SETLAST(2, i, 1.5f, 0.0f, 20.0f, 0.0f, lf);
        }
}

void BM_ContinuousBeam(benchmark::State& state)
{
    const bool allFixed = state.range(0) != 0;
    for (auto _ : state) {
        build(20, 20, allFixed);
        benchmark::DoNotOptimize(ITR_CALC());
        benchmark::DoNotOptimize(DTR_CALCA(7, 10));
    }
    ITR_CLOSE();
}
BENCHMARK(BM_ContinuousBeam)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
