// The shear design along a generated beam (generated_beam.h) of 20 spans: with 5 actions
// the combinations are few enough for every load arrangement of every combination to be
// designed at every point (about 130 trials per point), with 17 actions each point takes
// the four extreme shears. The run is taken through its phases up to the shear design
// once; the benchmark repeats the shear design alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis.h"
#include "bending_design.h"
#include "driver.h"
#include "generated_beam.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "session.h"
#include "shear_design.h"
#include "serviceability_checks.h"
#include "system.h"
#include "translate.h"

namespace {

using generated_beam::ScratchFolder;

void BM_ShearDesignAlongBeam(benchmark::State& state)
{
    const int spans = int(state.range(0)), actions = int(state.range(1));
    ScratchFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() / "settings").c_str(), 1);
    sys::ReloadSettings();
    const std::string position = (dir.path() / "beam.kvx").string();
    std::ofstream(position, std::ios::binary) << generated_beam::generated_position(spans, actions);
    const int32_t doc = KVDOM_OpenDoc(position.c_str());
    if (doc <= 0) {
        state.SkipWithError("position not readable");
        return;
    }
    KVR_HostReset();
    KVR_HostSetPosition(position.c_str(), nullptr);
    sys::MessageCapture capture;
    {
        sys::RunTempScope runFolder;
        TranslationRun translations;
        try {
            const bool bound = MKVR_INIT(doc, 1, nullptr) == 1;
            if (bound) reset_run_state();
            if (!bound || !read_input()) {
                state.SkipWithError("run not started");
            } else {
                build_model();
                write_input_echo(doc);
                analyse();
                ZELMMBEM();
                ZELMBRAND();
                BEREINIGEASLAGERMITTE();
                // Each design reads the point records the bending design wrote and writes
                // its own results over them: every repetition designs the same trials.
                for (auto _ : state) ZELMQBEM();
                finish_run();
            }
        } catch (const CalcStop& stop) {
            finish_stopped_run(stop);
            state.SkipWithError("run stopped");
        }
    }
    KVDOM_CloseDoc(doc);
}
BENCHMARK(BM_ShearDesignAlongBeam)
    ->ArgNames({"spans", "actions"})
    ->Args({20, 5})
    ->Args({20, 17})
    ->Unit(benchmark::kMillisecond);

}  // namespace
