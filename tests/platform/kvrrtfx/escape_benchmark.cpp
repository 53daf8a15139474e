// Texts escaped for the report, as the reinforcement part's table cells are:
// short, printable ASCII with a few bytes from 128 up.
#include "kvrrtfx_report.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_EscapeCellTexts(benchmark::State& state)
{
    const std::string texts[] = {"Feld 3", "12.35", "4 \xD8 16", "Bewehrung oben, Sto\xDF bei x = 4.20 m", "{a}\\b"};
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(kvr_rtf_escape(t));
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_EscapeCellTexts);

}  // namespace
