// The whole climate-load road of the shipped purlin: reading the block, the supports and the
// sections, generating the snow and wind load cases, the frame analysis and the group extremes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "klimalasten.h"
#include "kvdom.h"

namespace {

void BM_ClimateRoad(benchmark::State& state)
{
    const char* source = std::getenv("LINTRA_SOURCE_DIR");
    const std::string file = std::string(source ? source : ".") + "/examples/pfette_schnee_wind.kvx";
    const int32_t doc = KVDOM_OpenDoc(file.c_str());
    if (doc <= 0) {
        state.SkipWithError("example not found (set LINTRA_SOURCE_DIR)");
        return;
    }
    for (auto _ : state) {
        IKL_INIT(0);
        IKL_READHAUSGEOM(doc);
        IKL_READHAUSLAST(doc);
        IKL_READSYST(doc);
        IKL_READQUER(doc);
        IKL_SETEMODUL(3190.0f);
        IKL_CALC();
        benchmark::DoNotOptimize(DKL_GETZ(3, 4, 6.0f));
    }
    IKL_CLOSE();
    KVDOM_CloseDoc(doc);
}
BENCHMARK(BM_ClimateRoad)->Unit(benchmark::kMillisecond);

}  // namespace
