// Drawing every picture of the largest beam the tables allow: 20 spans, 300
// loads in 17 load cases, 20 cross-sections with openings, and the eight
// internal-force pictures of 1000 calculation points each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "plot_interface.h"
#include "system.h"

namespace {

constexpr int kSpans = 20;
constexpr int kPoints = 1000;

void LargestBeam()
{
    PlotT_Init(1, 0.0f, 0.0f, 0);
    for (int k = 1; k <= kSpans + 1; ++k) {
        const std::string name(1, static_cast<char>('A' + k - 1));
        PlotT_SetAufl(1, k, name.c_str(), 5.0f * (k - 1), k % 3 == 0 ? 2 : 1, k == 1 ? 1 : 0, k == 1 ? 1 : 0, 24, 0, 0,
                      0, 0, 0, 0, 8000.0f, 0);
    }
    for (int l = 0; l < 300; ++l) {
        const int span = 1 + l % kSpans, kind = 1 + l % 3, lc = 1 + l % 17;
        PlotT_SetLast(1, kind, span, 0.3f * (l % 10), kind == 1 ? 2.0f : 0.0f, 5.0f + l % 7, 8.0f + l % 5, lc % 2, lc,
                      ("Einw " + std::to_string(lc)).c_str(), "", 0);
    }
    float values[79] = {};
    for (int q = 1; q <= kSpans; ++q) {
        values[1] = 30.0f + q % 3 * 10;
        values[2] = 60.0f;
        values[3] = 25;
        values[4] = 40;
        values[5] = 10;
        char name[] = "";
        PlotT_SetQuer(q, 5.0f * (q - 1), 5.0f * q, name, 4, 1 + q % 2, 0, 1, values, 0, 5, 5, 0, 0);
    }
    for (int o = 1; o <= 10; ++o) PlotT_SetLoch(o, 1 + o % 2, 10.0f * o - 2.5f, 20.0f, 15.0f, 20.0f);
}

void Lines(int shift)
{
    PlotT_InitZ();
    for (int i = 0; i < kPoints; ++i) {
        const float x = 100.0f * i / (kPoints - 1);
        const float m = 40.0f * std::sin(x * 0.628f + shift) - 10.0f;
        PlotT_SetZ(1, x, m + 15.0f);
        PlotT_SetZ(2, x, m - 15.0f);
    }
}

void BM_AllPicturesOfTheLargestBeam(benchmark::State& state)
{
    sys::TempFolder folder;
    const std::string file = folder.file("bild.emf");
    LargestBeam();
    size_t bytes = 0;
    for (auto _ : state) {
        int32_t h = PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), "");
        bytes += PlotT_MetafileBytes(h) != nullptr ? PlotT_MetafileBytes(h)->size() : 0;
        PlotT_CloseEMF(h);
        h = PlotT_QuerF(1, "", 160, 0, 0, 3, 3, 1, file.c_str(), "");
        PlotT_CloseEMF(h);
        for (int picture = 0; picture < 8; ++picture) {
            state.PauseTiming();
            Lines(picture);
            state.ResumeTiming();
            h = PlotT_ZLinie(1, 1, 1, 1, 1, 1, 2, 1, "", 160, 70, 0, file.c_str(), "", 0, "", "", 0);
            PlotT_CloseEMF(h);
        }
    }
    state.counters["emf_bytes_system"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
    PlotT_Close();
}
BENCHMARK(BM_AllPicturesOfTheLargestBeam)->Unit(benchmark::kMillisecond);

void BM_SystemAndLoadsPicture(benchmark::State& state)
{
    sys::TempFolder folder;
    const std::string file = folder.file("bild.emf");
    LargestBeam();
    for (auto _ : state) PlotT_CloseEMF(PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), ""));
    PlotT_Close();
}
BENCHMARK(BM_SystemAndLoadsPicture)->Unit(benchmark::kMillisecond);

}  // namespace
