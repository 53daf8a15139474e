// Speed of the services the calculation calls most: the document binding's
// text read and the template-line translation.
#include <benchmark/benchmark.h>

#include "kvdom.h"
#include "kvrdom.h"
#include "translate.h"

static void BM_SdGetString(benchmark::State& state)
{
    int32_t doc = KVDOM_CreateDoc("bench");
    int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "modulename", "LintrB");
    for (auto _ : state) benchmark::DoNotOptimize(SD_GETSTRING(root, "modulename"));
    KVDOM_CloseDoc(doc);
}
BENCHMARK(BM_SdGetString);

static void BM_TranslateTemplateLine(benchmark::State& state)
{
    const char* line = " Feld | Lager || x [m] | M [kNm] #Z 3#V 1  2  3";
    for (auto _ : state) benchmark::DoNotOptimize(TranslateTemplateLine("KVR Ausgabe", "vektra_o_lintrb", "rtf", line));
}
BENCHMARK(BM_TranslateTemplateLine);
