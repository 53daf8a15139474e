// An input grid of N rows shown in its Qt view: the view made, its column
// widths and row heights applied and painted once (BM_GridViewShown/N), and
// the view following a change of the grid (BM_GridViewRefreshed/N). Both fit
// O(N).
#include "offscreen_app.h"
#include "grid_view.h"
#include "input_grid.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

namespace {

QApplication& app() { return offscreen_app("grid_view_benchmark"); }

void fill(CInputGrid& grid, int rows)
{
    grid.set_client_size(760, 500);
    grid.Setup(1, 6, 1, 0);
    grid.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row) {
        grid.SetItemText(row, 0, "Variable");
        grid.SetItemText(row, 1, "Wert " + std::to_string(row));
        grid.SetCellType(row, 3, kKindDouble);
        grid.SetCellDouble(row, 3, row);
    }
    grid.AdjustLayout();
}

void BM_GridViewShown(benchmark::State& state)
{
    app();
    CInputGrid grid;
    fill(grid, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GridView view(grid);
        view.resize(800, 560);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.grab());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridViewShown)->RangeMultiplier(4)->Range(256, 65536)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GridViewRefreshed(benchmark::State& state)
{
    app();
    CInputGrid grid;
    fill(grid, static_cast<int>(state.range(0)));
    GridView view(grid);
    view.resize(800, 560);
    view.show();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        grid.SetItemText(1, 1, std::to_string(++n));
        grid.invalidate();
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridViewRefreshed)->RangeMultiplier(4)->Range(256, 65536)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
