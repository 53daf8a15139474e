// Drawing every picture of the largest beam the tables allow: 20 spans, 300
// loads in 17 load cases, 20 cross-sections with openings, and the eight
// internal-force pictures of 1000 calculation points each; the seven curve
// pictures as the report draws them (45 points a span, the shear jumping at
// the supports); the reinforcement diagram of that beam drawn into the
// diagram control and written as a metafile; and the nine pictures of the
// report hex-encoded into it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "delineo.h"
#include "kvdom.h"
#include "kvrrtfx_report.h"
#include "plot_export.h"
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

// The curve record of a state-line picture (200 and 2000 points a line).
void BM_CurveRecord(benchmark::State& state)
{
    const int32_t doc = KVDOM_CreateDoc("position");
    const int32_t element = KVDOM_AddChildElement(KVDOM_GetRootElement(doc), "My");
    CurveLine l1, l2;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float x = 100.0f * static_cast<float>(i % (n / 2)) / static_cast<float>(n / 2);
        l1.x.push_back(x);
        l1.value.push_back(50.0f * std::sin(x));
        l2.x.push_back(x);
        l2.value.push_back(-30.0f * std::cos(x));
    }
    for (auto _ : state) write_curve_record(element, l1, l2, "My", "kNm", false, 0);
    KVDOM_CloseDoc(doc);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CurveRecord)->Arg(200)->Arg(2000);

// Argument 0: each picture written to its file as well; 1: drawn into memory
// only, as the report's pictures are.
void BM_AllPicturesOfTheLargestBeam(benchmark::State& state)
{
    sys::TempFolder folder;
    const std::string file = state.range(0) == 1 ? std::string(kMetafileInMemory) : folder.file("bild.emf");
    LargestBeam();
    size_t bytes = 0;
    for (auto _ : state) {
        int32_t h = PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), "");
        bytes += plot_t_metafile_bytes(h) != nullptr ? plot_t_metafile_bytes(h)->size() : 0;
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
BENCHMARK(BM_AllPicturesOfTheLargestBeam)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SystemAndLoadsPicture(benchmark::State& state)
{
    sys::TempFolder folder;
    const std::string file = folder.file("bild.emf");
    LargestBeam();
    for (auto _ : state) PlotT_CloseEMF(PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), ""));
    PlotT_Close();
}
BENCHMARK(BM_SystemAndLoadsPicture)->Unit(benchmark::kMillisecond);

// The lines of a curve picture of the largest beam: 45 points a span, the
// envelopes of the moment (hogging over the supports) or of the shear
// (jumping at each support: two points at its x).
void ReportLines(bool shear, int shift)
{
    constexpr int kPointsPerSpan = 45;
    PlotT_InitZ();
    for (int s = 0; s < kSpans; ++s)
        for (int k = 0; k < kPointsPerSpan; ++k) {
            const float u = static_cast<float>(k) / (kPointsPerSpan - 1);  // 0 .. 1 along the span
            const float x = 5.0f * (static_cast<float>(s) + u);
            const float scale = 1.0f + 0.1f * static_cast<float>((s + shift) % 4);
            const float upper = shear ? scale * 60.0f * (0.5f - u) + 20.0f : scale * 40.0f * u * (1.0f - u) * 4.0f;
            const float lower = shear ? scale * 60.0f * (0.5f - u) - 20.0f : upper - scale * 55.0f;
            PlotT_SetZ(1, x, upper);
            PlotT_SetZ(2, x, lower);
        }
}

void BM_CurvePicturesOfTheLargestBeam(benchmark::State& state)
{
    sys::TempFolder folder;
    const std::string file = folder.file("bild.emf");
    LargestBeam();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int picture = 0; picture < 7; ++picture) {
            state.PauseTiming();
            ReportLines(picture == 1, picture);
            state.ResumeTiming();
            const int32_t h = PlotT_ZLinie(1, 1, 1, 1, 1, 1, 2, 1, "", 160, 70, 0, file.c_str(), "", 0, "", "", 0);
            bytes += plot_t_metafile_bytes(h) != nullptr ? plot_t_metafile_bytes(h)->size() : 0;
            PlotT_CloseEMF(h);
        }
    }
    state.counters["emf_bytes"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
    PlotT_Close();
}
BENCHMARK(BM_CurvePicturesOfTheLargestBeam)->Unit(benchmark::kMillisecond);

// One reinforcement diagram of the largest beam: axes, the required curve of
// 20 spans at 45 points (about 900 lines), the bars as rectangles with their
// labels, and the metafile written from the list.
void BM_ReinforcementDiagramMetafile(benchmark::State& state)
{
    delineo::CDelineo2D g;
    std::size_t bytes = 0;
    for (auto _ : state) {
        g.Clear();
        g.SetStyle(delineo::rgb(0, 0, 0), 1, 3, 0);
        g.Line(0, 0, 110, 0);
        g.Line(0, 0, 0, 30);
        g.SetStyle(delineo::rgb(236, 236, 236), 4, 0, 0);
        for (int bar = 0; bar < 40; ++bar) g.Rectangle(2.5 * bar, 0, 2.5 * bar + 4.0, 5.0 + bar % 4);
        g.SetStyle(delineo::rgb(192, 64, 64), 1, 3, 0);
        double lastX = 0.0, lastY = 0.0;
        for (int i = 1; i < 900; ++i) {
            const double x = 100.0 * i / 899, y = 20.0 * std::fabs(std::sin(x * 0.628));
            g.Line(lastX, lastY, x, y);
            lastX = x;
            lastY = y;
        }
        g.SetStyle(delineo::rgb(0, 0, 0), 0, 3, 0);
        for (int bar = 0; bar < 40; ++bar) {
            char label[32];
            std::snprintf(label, sizeof label, "%d\xc3\x98%d", 2 + bar % 3, 12 + 2 * (bar % 4));
            g.Text(2.5 * bar, 8.0 + bar % 4, 0.0, 1.5, label);
        }
        bytes += g.metafile().size();
    }
    state.counters["emf_bytes"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}
BENCHMARK(BM_ReinforcementDiagramMetafile)->Unit(benchmark::kMillisecond);

// The nine pictures of the largest beam's report (the system and eight
// curves) hex-encoded into a report, which is opened and written each time.
void BM_NinePicturesIntoTheReport(benchmark::State& state)
{
    sys::TempFolder folder;
    const std::string file = folder.file("bild.emf");
    LargestBeam();
    std::vector<std::vector<unsigned char>> pictures;
    int32_t h = PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), "");
    pictures.push_back(*plot_t_metafile_bytes(h));
    PlotT_CloseEMF(h);
    for (int picture = 0; picture < 8; ++picture) {
        ReportLines(picture == 1, picture);
        h = PlotT_ZLinie(1, 1, 1, 1, 1, 1, 2, 1, "", 160, 70, 0, file.c_str(), "", 0, "", "", 0);
        pictures.push_back(*plot_t_metafile_bytes(h));
        PlotT_CloseEMF(h);
    }
    PlotT_Close();
    const std::string report = folder.file("pos.rtf");
    kvrrtfx_set_report_file(report.c_str());
    const std::string props = std::string("Name=KV") + '\0' + "Version=V 1" + '\0';
    std::size_t bytes = 0;
    for (auto _ : state) {
        kvrrtfx_open_report("", 0, 0, 1, props.data(), static_cast<int>(props.size()));
        for (const auto& p : pictures) {
            KvrMetafile metafile{p};
            kvrrtfx_metafile(&metafile, 16.0, 0.0);
            bytes += p.size();
        }
        kvrrtfx_close_report(0);
    }
    kvrrtfx_set_report_file(nullptr);
    state.counters["picture_bytes"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}
BENCHMARK(BM_NinePicturesIntoTheReport)->Unit(benchmark::kMillisecond);

}  // namespace
