// Speed of the result records and the result tables: tidying and storing a
// curve of a long beam, and the support-moment and reaction tables of twenty
// spans with the report off (the sections' own work).
#include <benchmark/benchmark.h>

#include <cmath>

#include "kvdom.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "session.h"

namespace {

void Beam20()
{
    reset_model_tables();
    Steuerdaten& S = STEUERDATEN;
    S.NSPAN = 20;
    S.NAUFL = 21;
    for (int k = 1; k <= 21; ++k) {
        S.XKNOT[k] = 5.0f * static_cast<float>(k - 1);
        S.AUFKENN[k] = 1;
        S.CMYCODE[k] = k % 3 == 0 ? 4 : 0;
        S.VERTO[k] = 0.6f;
        S.VERTU[k] = 0.4f;
    }
    for (int i = 1; i <= 20; ++i) {
        S.KNANF[i] = i;
        S.KNEND[i] = i + 1;
        S.FELDL[i] = 5.0f;
        S.HBL[i] = S.HBR[i] = 0.15f;
    }
    S.PROTSTUETZMOMENTE = S.PROTAUFLEINW = S.PROTAUFLEXTR = S.PROTAUFLDESIGN = 1;
    for (int e = 1; e <= 17; ++e) LASTDATEN.EWKAT[e] = e % 2 ? 'G' : 'Q';
    LASTDATEN.EWKAT[18] = '0';
    LASTDATEN.EWKAT[19] = '1';
    LASTDATEN.EWKAT[20] = '2';
}

void BM_CurveRecord(benchmark::State& state)
{
    Beam20();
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
    for (auto _ : state) WriteCurveRecord(element, l1, l2, true, "My", "kNm", false);
    KVDOM_CloseDoc(doc);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CurveRecord)->Arg(200)->Arg(2000);

void BM_SupportTablesWithoutReport(benchmark::State& state)
{
    Beam20();
    SITZUNG.noOutput = 1;
    for (auto _ : state) {
        MBAUSG();
        AUFLAUSG();
    }
}
BENCHMARK(BM_SupportTablesWithoutReport);

}  // namespace
