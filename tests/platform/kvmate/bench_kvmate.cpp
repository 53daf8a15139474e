// Speed of a lookup in the material database once its file is kept: the
// objects of a group handed out in place and copied, as the reinforcement
// part and the dialogs ask for them.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kvmate.h"

namespace {

void NoUserDatabase() { setenv("LINTRA_SETTINGS", "/nonexistent/settings", 1); }

void BM_UseObjectsOfAGroup(benchmark::State& state)
{
    NoUserDatabase();
    for (auto _ : state)
        kvmate::use_objects("Beton", "Normalbeton", "EC2", [](const std::vector<const kvmate::Object*>& objects) {
            benchmark::DoNotOptimize(objects.data());
        });
}
BENCHMARK(BM_UseObjectsOfAGroup);

void BM_ObjectsOfAGroupCopied(benchmark::State& state)
{
    NoUserDatabase();
    for (auto _ : state) benchmark::DoNotOptimize(kvmate::objects_of("Beton", "Normalbeton", "EC2"));
}
BENCHMARK(BM_ObjectsOfAGroupCopied);

}  // namespace
