// The beam's input dialog in its Qt window with a position of N variable
// definitions (BM_VariablesTabShown/N, N chained: BM_ChainedVariablesTabShown/N)
// or N loads (BM_LoadTabShown/N): the dialog initialised, its window made
// and the tab shown and painted, as lintra-gui opens such a position. Each
// fits O(N).
#include "offscreen_app.h"
#include "beam_dialog_view.h"
#include "lintra_dlg.h"
#include "ui.h"
#include "vardef.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>

#include <memory>
#include <string>

namespace {

QApplication& app() { return offscreen_app("beam_pages_benchmark"); }

// A two-span beam; with variables "v1" ... "vN" (chained: each the one
// before it plus one) or with N loads on the first span.
void fill(LintraData& data, int variables, bool chained, int loads)
{
    data.SetDefaults();
    data.fields.assign(3, CFieldRecord{});
    data.fields[1].length = 5.0;
    data.fields[2].length = 5.0;
    CVarDef& def = data.m_varDef;
    def.SetSize(variables);
    for (int i = 0; i < variables; ++i) {
        def.SetEntryType(i, CVarDefEntry::Variable);
        auto& v = dynamic_cast<CVarDefVariable&>(*def.get_at(i));
        v.varName = "v" + std::to_string(i + 1);
        v.desc = "Wert " + std::to_string(i + 1);
        v.unit = "kN";
        v.val = chained && i > 0 ? CFormulaValue(("v" + std::to_string(i) + "+1").c_str()) : CFormulaValue(1.0);
    }
    data.loads.clear();
    for (int i = 0; i < loads; ++i) {
        CLastRecord r;
        r.art = i % 2 == 0 ? kLoadPoint : kLoadUniform;
        r.la = 1.0;
        r.ll = 2.0;
        r.q1 = r.q2 = 10.0;
        data.loads.push_back(r);
    }
    data.FillVarTable();
}

void tab_shown(benchmark::State& state, int tab, int variables, bool chained, int loads)
{
    app();
    ui::ScriptedResponder responder;
    for (auto _ : state) {
        auto dlg = std::make_unique<CLintraDlg>();
        fill(dlg->m_data, variables, chained, loads);
        dlg->OnInitDialog();
        dlg->choose_tab(tab);
        auto view = std::make_unique<BeamDialogView>(*dlg);
        view->resize(1200, 820);
        view->show();
        view->Refresh();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        view.reset();
        dlg.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_VariablesTabShown(benchmark::State& state)
{
    tab_shown(state, CLintraDlg::kVariablesTab, static_cast<int>(state.range(0)), false, 0);
}
BENCHMARK(BM_VariablesTabShown)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ChainedVariablesTabShown(benchmark::State& state)
{
    tab_shown(state, CLintraDlg::kVariablesTab, static_cast<int>(state.range(0)), true, 0);
}
BENCHMARK(BM_ChainedVariablesTabShown)
    ->RangeMultiplier(4)
    ->Range(256, 4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LoadTabShown(benchmark::State& state)
{
    tab_shown(state, CLintraDlg::kLoadTab, 0, false, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadTabShown)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
