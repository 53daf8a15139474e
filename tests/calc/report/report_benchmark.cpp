// Speed of the report writer: loading a block of templates, and writing a
// table row into an open report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame_stub.h"
#include "kvrrtfx_report.h"
#include "report.h"
#include "session.h"

namespace {

void Prepare(int no_output)
{
    stub::Reset();
    SITZUNG.noOutput = no_output;
    std::memset(RTFEINSTELLUNGEN.section, ' ', sizeof RTFEINSTELLUNGEN.section);
    std::memcpy(RTFEINSTELLUNGEN.section, "vektra_o_LintrB", 15);
    RTF_INIT2(-1, 0, 1, 1, "Lintr5", nullptr);
}

void LoadSpansBlock(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LIESFORMAT(31, 15);
        benchmark::DoNotOptimize(ZEILENPUFFER[5][1]);
        stub::log().translated.clear();
    }
}
BENCHMARK(LoadSpansBlock)->Arg(0)->Arg(1);

void write_table_row(benchmark::State& state)
{
    Prepare(1);
    LIESFORMAT(31, 15);
    SITZUNG.noOutput = 0;
    std::string folder = "/tmp/report_benchmark_XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    kvrrtfx_set_report_file((folder + "/bench.rtf").c_str());
    std::string props(1024, ' ');
    kvrrtfx_open_report("", 0, 0, 1, props.data(), 1024);
    const std::string head = "     |  l  |   ges.l |  |  b [cm]| | Art    |      [kN/m]     |[kNm/rad]      #Z 4 ";
    const std::string body = " 1 |  5.000 |   5.000 | A |  24.0| |Mauerwerk       |     starr |     frei   #Z 6 ";
    std::memcpy(ZEILE, head.data(), head.size());
    WRILIN74(1);
    for (auto _ : state) {
        std::memcpy(ZEILE, body.data(), body.size());
        WRILIN74(1);
    }
    kvrrtfx_close_report(0);
    kvrrtfx_set_report_file(nullptr);
    std::remove((folder + "/bench.rtf").c_str());
    ::rmdir(folder.c_str());
}
BENCHMARK(write_table_row);

// The report library alone: rows of seven cells handed with their lengths, as
// the line writer hands them (numbers, left-aligned names, an empty cell).
void LibraryTableCells(benchmark::State& state)
{
    std::string folder = "/tmp/report_benchmark_XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string report = folder + "/cells.rtf";
    kvrrtfx_set_report_file(report.c_str());
    const std::string props(1024, ' ');
    kvrrtfx_open_report("", 0, 0, 1, props.data(), 1024);
    const double widths[7] = {1.2, 5.5, 1.3, 1.3, 1.3, 0.4, 4.5};
    const std::string_view cells[7] = {"    1", "\\ql   4: Einwirkung 4", "    1.35", "    1.00", "    0.70",
                                       "     ", "\\ql Tragf\xe4higkeit"};
    long rows = 0;
    for (auto _ : state) {
        kvrrtfx_table_row(7, widths);
        kvrrtfx_table_frame(0);
        for (std::string_view cell : cells) kvrrtfx_table_cell_text(cell.data(), static_cast<int>(cell.size()));
        if (++rows % 4096 == 0) {
            // A new report now and then, so that the one in memory stays small.
            state.PauseTiming();
            kvrrtfx_close_report(0);
            kvrrtfx_open_report("", 0, 0, 1, props.data(), 1024);
            state.ResumeTiming();
        }
    }
    kvrrtfx_close_report(0);
    kvrrtfx_set_report_file(nullptr);
    std::remove(report.c_str());
    ::rmdir(folder.c_str());
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(LibraryTableCells);

}  // namespace
