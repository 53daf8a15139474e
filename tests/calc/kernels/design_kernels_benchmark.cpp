// Speed of one bending and one shear design of a 30/60 beam section.
#include "design_kernels.h"

#include <benchmark/benchmark.h>

namespace {

MBEM_EINGABE BendingSection(int32_t norm, float mEd)
{
    MBEM_EINGABE in{};
    in.norm = norm;
    in.mEd = mEd;
    in.betonArt = 'N';
    in.fc = (norm == kNormDin1045_1988) ? 17.5f : 11.33f;
    in.fy = (norm == kNormDin1045_1988) ? 420.0f : 434.8f;
    in.es = 200000.0f;
    in.epsYd = 2.174f;
    in.epsSu = 25.0f;
    in.epsCu = -3.5f;
    in.form = 1;
    in.abmessungen[0] = 30.0f;
    in.abmessungen[1] = 60.0f;
    in.maxIter = 20;
    in.d1Unten = in.d1Oben = 5.0f;
    return in;
}

void BM_BendingParabolaRectangle(benchmark::State& state)
{
    const MBEM_EINGABE in = BendingSection(kNormDin1045_1, 100.0f);
    MBEM_ERGEBNIS out;
    for (auto _ : state) {
        BEMEMBEMX(&in, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BendingParabolaRectangle);

void BM_BendingKhTables(benchmark::State& state)
{
    const MBEM_EINGABE in = BendingSection(kNormDin1045_1988, 100.0f);
    MBEM_ERGEBNIS out;
    for (auto _ : state) {
        BEMEMBEMX(&in, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BendingKhTables);

void BM_ShearDin1045_1(benchmark::State& state)
{
    QBEM_EINGABE base{};
    base.norm = kNormDin1045_1;
    base.vEd = 200.0f;
    base.mEd = 100.0f;
    base.betonArt = 'N';
    base.fck = 25.0f;
    base.fyk = 500.0f;
    base.gammaC = 1.5f;
    base.gammaS = 1.15f;
    base.form = 1;
    base.masse[0] = 30.0f;
    base.masse[1] = 60.0f;
    base.randabstand1 = base.randabstand2 = 5.0f;
    base.as1 = 10.0f;
    base.buegel = 1;
    base.alpha = 90.0f;
    QBEM_ERGEBNIS out;
    for (auto _ : state) {
        QBEM_EINGABE in = base;  // the kernel writes the design shear back
        BEMEQBEMX(&in, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ShearDin1045_1);

}  // namespace
