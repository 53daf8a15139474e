// The frame model as the snow and wind loads use it, on a 20-span continuous
// beam (spans of 5 m, one member per span, section 30/60 of C20/25): a
// permanent load on all spans and 20 alternative actions in one exclusion
// group, each loading one span (20 load cases besides the permanent one).
// Building and analysing the model, then the group extremes at 11 stations of
// every member as the climate loads read them.
#include <benchmark/benchmark.h>

#include <memory>

#include "c1ravox.h"

namespace {

constexpr int32_t spans = 20;
constexpr double span = 5.0;
constexpr int32_t stations = 11;

std::unique_ptr<C1RavoX> analysed_beam(C1BemeX& beme)
{
    auto m = std::make_unique<C1RavoX>();
    m->Init("Benchmark", 1);
    m->SetGelenk(1, -1, 0, -1, 0, 0, 0);
    m->SetGelenk(2, 0, 0, -1, 0, 0, 0);
    for (int32_t k = 1; k <= spans + 1; ++k) m->SetKnot(k, (k - 1) * span, 0, 0, k == 1 ? 1 : 2, 0);
    for (int32_t s = 1; s <= spans; ++s) m->SetStab(s, s, s + 1, 0, 0, 1);
    m->SetMate(1, &beme);
    m->SetStabzug(1, 1, spans, 0, "Träger");
    C1Quer q;
    q.group = 1, q.type = 1, q.int4 = 1;
    q.set_x(1, 30), q.set_x(2, 60);
    q.reserve1to3[0] = 0, q.reserve1to3[1] = spans * span;
    m->SetQuerStabzug(1, 1, &q);
    m->SetQuerschnitte2Ravo(1);
    m->SetEinwirkung(1, 'G', 0, 1, "ständige Lasten", 0, 0, 0);
    m->SetLastStrecke(1, 1, 0.0, -2000.0, 5.0, 5.0, "SGZ");
    for (int32_t s = 1; s <= spans; ++s) {
        m->SetEinwirkung(1 + s, 'S', 5, 3, "Schnee", 1, 0, 0);
        m->SetLastStrecke(1 + s, -s, 0.0, span, 4.0, 4.0, "SGZ");
    }
    m->Calc(1, 1, 0);
    return m;
}

void BM_FrameModelAnalysis(benchmark::State& state)
{
    C1BemeX beme;
    for (auto _ : state) benchmark::DoNotOptimize(analysed_beam(beme));
}
BENCHMARK(BM_FrameModelAnalysis)->Unit(benchmark::kMillisecond);

void BM_FrameModelGroupExtremes(benchmark::State& state)
{
    C1BemeX beme;
    for (auto _ : state) {
        auto m = analysed_beam(beme);
        double out[12];
        for (int32_t s = 1; s <= spans; ++s)
            for (int32_t i = 0; i < stations; ++i)
                for (const char* mode : {"MAX", "MIN"}) {
                    m->CalcXGrpExtremale(1, mode, "STAB", s, span * i / (stations - 1), 1, 1, out);
                    benchmark::DoNotOptimize(out);
                }
    }
}
BENCHMARK(BM_FrameModelGroupExtremes)->Unit(benchmark::kMillisecond);

}  // namespace
