// Speed of the report writer: loading a block of templates, and writing a
// table row into an open report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>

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

void WriteTableRow(benchmark::State& state)
{
    Prepare(1);
    LIESFORMAT(31, 15);
    SITZUNG.noOutput = 0;
    std::string folder = "/tmp/report_benchmark_XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    KVRRTFX_SetReportFile((folder + "/bench.rtf").c_str());
    std::string props(1024, ' ');
    KVRRTFX_OpenReport("", 0, 0, 1, props.data(), 1024);
    const std::string head = "     |  l  |   ges.l |  |  b [cm]| | Art    |      [kN/m]     |[kNm/rad]      #Z 4 ";
    const std::string body = " 1 |  5.000 |   5.000 | A |  24.0| |Mauerwerk       |     starr |     frei   #Z 6 ";
    std::memcpy(ZEILE, head.data(), head.size());
    WRILIN74(1);
    for (auto _ : state) {
        std::memcpy(ZEILE, body.data(), body.size());
        WRILIN74(1);
    }
    KVRRTFX_CloseReport(0);
    KVRRTFX_SetReportFile(nullptr);
    std::remove((folder + "/bench.rtf").c_str());
    ::rmdir(folder.c_str());
}
BENCHMARK(WriteTableRow);

}  // namespace
