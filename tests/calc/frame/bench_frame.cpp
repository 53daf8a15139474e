// Speed of the services the calculation calls most: the document binding's
// text read, the template-line translation and the export values.
#include <benchmark/benchmark.h>

#include <string>

#include "exportvalues.h"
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

// The export values of a beam of 20 spans and 17 actions as the support
// exports write them: per support (21) a folder of the envelope (15 values)
// and one of each action (6 values), 2,457 values in all, each folder found
// once, into a fresh "exports" element each time.
static void BM_ExportValuesOfALargeBeam(benchmark::State& state)
{
    int32_t doc = KVDOM_CreateDoc("bench");
    int32_t root = KVDOM_GetRootElement(doc);
    const char* const rows[] = {"max Az", "min Az", "Az (g)", "Az (max-g)", "Az (min-g)",
                                "max My", "min My", "My (g)", "My (max-g)", "My (min-g)",
                                "max Mx", "min Mx", "Mx (g)", "Mx (max-g)", "Mx (min-g)"};
    for (auto _ : state) {
        KVDOM_DeleteElement(KVDOM_FindFirstChild(root, "exports"));
        const int32_t exports = KVDOM_AddChildElement(root, "exports");
        for (char support = 'A'; support < 'A' + 21; ++support) {
            for (int action = 0; action <= 17; ++action) {
                const std::string group = action == 0 ? "extremal" : "Einwirkung " + std::to_string(action);
                const std::string path = std::string("Auflager ") + support + "\\" + group + "\\";
                const int32_t folder = export_folder(exports, path);
                for (int row = 0; row < 15; ++row) {
                    if (action != 0 && row % 5 > 1) continue;
                    const std::string varName = std::string("v") + support + std::to_string(row);
                    write_export_value(folder, rows[row], varName, 0.5f * static_cast<float>(row), "kN");
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 21 * (15 + 17 * 6));
    KVDOM_CloseDoc(doc);
}
BENCHMARK(BM_ExportValuesOfALargeBeam);
