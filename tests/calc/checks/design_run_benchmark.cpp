// Speed of whole runs of the calculation with every check of the design phase
// switched on: the two examples of the further checks and the three-span T-beam,
// with and without the report.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "driver.h"
#include "frame_test_support.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "system.h"

namespace {

namespace fs = std::filesystem;

void BM_WholeRun(benchmark::State& state, const char* example)
{
    frametest::TestFolder folder;
    fs::create_directories(folder.path() / "pos");
    fs::create_directories(folder.path() / "tmp");
    frametest::ScopedSettings settings(folder);
    frametest::ScopedEnv tmpdir("TMPDIR", (folder.path() / "tmp").string());
    const char* source = std::getenv("LINTRA_SOURCE_DIR");
    const fs::path from =
        fs::path(source ? source : LINTRA_SOURCE_DIR_DEFAULT) / "examples" / (std::string(example) + ".kvx");
    const fs::path path = folder.path() / "pos" / (std::string(example) + ".kvx");
    fs::copy_file(from, path, fs::copy_options::overwrite_existing);
    const int32_t doc = KVDOM_OpenDoc(path.string().c_str());
    kvr_host_set_position(path.string().c_str(), nullptr);
    sys::MessageCapture capture;
    const int32_t flag = static_cast<int32_t>(state.range(0));
    for (auto _ : state) LINTRA_Calc(doc, flag);
    if (!capture.messages().empty()) state.SkipWithError(capture.messages().front().text.c_str());
    KVDOM_CloseDoc(doc);
    kvr_host_reset();
}

BENCHMARK_CAPTURE(BM_WholeRun, gebrauch_zweifeld, "gebrauch_zweifeld")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRun, brand_ermuedung_kippen, "brand_ermuedung_kippen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRun, dreifeld_plattenbalken, "dreifeld_plattenbalken")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
// The two-span beam without the further checks, for comparison.
BENCHMARK_CAPTURE(BM_WholeRun, zweifeld, "zweifeld")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
