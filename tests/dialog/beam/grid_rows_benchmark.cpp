// The input grids filled with many rows on the UI layer: the variables page
// with N plain variables (BM_VariablesPage/N), with N variables each defined
// on the one before it (BM_ChainedVariables/N), and the load page with N
// loads (BM_LoadPage/N). Each fits O(N): a grid costs what its rows cost.
#include "lintra_dlg.h"
#include "ui.h"
#include "vardef.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// N variables "v1" ... "vN"; chained: each is the one before it plus one.
void fill_variables(CVarDef& def, int n, bool chained)
{
    def.SetSize(n);
    for (int i = 0; i < n; ++i) {
        def.SetEntryType(i, CVarDefEntry::Variable);
        auto& v = dynamic_cast<CVarDefVariable&>(*def.get_at(i));
        v.varName = "v" + std::to_string(i + 1);
        v.desc = "Wert " + std::to_string(i + 1);
        v.unit = "kN";
        if (chained && i > 0)
            v.val = CFormulaValue(("v" + std::to_string(i) + "+1").c_str());
        else
            v.val = CFormulaValue(1.0);
    }
}

void variables_page(benchmark::State& state, bool chained)
{
    ui::ScriptedResponder responder;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = std::make_unique<CLintraDlg>();
        dlg->m_data.SetDefaults();
        fill_variables(dlg->m_data.m_varDef, n, chained);
        state.ResumeTiming();
        dlg->m_varPage.OnInitDialog();
        dlg->m_varPage.UpdatePage(false);
        benchmark::DoNotOptimize(dlg->m_varPage.m_grid.get_row_count());
        state.PauseTiming();
        dlg.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_VariablesPage(benchmark::State& state) { variables_page(state, false); }
BENCHMARK(BM_VariablesPage)->RangeMultiplier(4)->Range(256, 65536)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ChainedVariables(benchmark::State& state) { variables_page(state, true); }
BENCHMARK(BM_ChainedVariables)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadPage(benchmark::State& state)
{
    ui::ScriptedResponder responder;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = std::make_unique<CLintraDlg>();
        LintraData& data = dlg->m_data;
        data.SetDefaults();
        data.fields.assign(2, CFieldRecord{});
        data.fields[1].length = 5.0;
        data.loads.clear();
        for (int i = 0; i < n; ++i) {
            CLastRecord r;
            r.art = i % 2 == 0 ? kLoadPoint : kLoadUniform;
            r.la = 1.0;
            r.ll = 2.0;
            r.q1 = r.q2 = 10.0;
            data.loads.push_back(r);
        }
        state.ResumeTiming();
        dlg->OnInitDialog();
        dlg->choose_tab(CLintraDlg::kLoadTab);
        benchmark::DoNotOptimize(dlg->m_lastPage.m_grid.get_row_count());
        state.PauseTiming();
        dlg.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LoadPage)->RangeMultiplier(4)->Range(256, 65536)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
