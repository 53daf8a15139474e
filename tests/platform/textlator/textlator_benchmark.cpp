// Cost of one translation request: the report passes every template cell
// through it, some thousands per run.
#include "textlator.h"

#include "system.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void Translate(benchmark::State& state, bool withDictionary)
{
    sys::TempFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() + "/settings").c_str(), 1);
    setenv("LINTRA_LANGUAGE", "en", 1);
    if (withDictionary) {
        std::ofstream out(dir.path() + "/dict.txt");
        for (int i = 0; i < 5000; ++i)
            out << "en\tKVR Ausgabe\tvektra_o_lintrb\trtf\tText " << i << "\tText en " << i << "\n";
        out.close();
        setenv("LINTRA_DICTIONARY", (dir.path() + "/dict.txt").c_str(), 1);
    } else {
        unsetenv("LINTRA_DICTIONARY");
    }
    loc_reload();
    int i = 0;
    for (auto _ : state) {
        const std::string text = "Text " + std::to_string(i++ % 6000);  // some without entry
        benchmark::DoNotOptimize(LOC_Translate("KVR Ausgabe", "vektra_o_LintrB", "rtf", text.c_str()));
    }
    loc_reload();
}

void BM_TranslateWithoutDictionary(benchmark::State& state) { Translate(state, false); }
void BM_TranslateWithDictionary(benchmark::State& state) { Translate(state, true); }

BENCHMARK(BM_TranslateWithoutDictionary);
BENCHMARK(BM_TranslateWithDictionary);

}  // namespace
