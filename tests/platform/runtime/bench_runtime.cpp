// Speed of the runtime paths a calculation run uses most: filling report
// lines, direct-access records and code-page conversion.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "ftnrt.h"

namespace {

void FormatReportLine(benchmark::State& state)
{
    char line[256];
    const char* format = "(I2,' |',F7.3,' | ',F7.3,' | ',A1,' |',A6,'| |',A15,' |',A10,' |',A10,'   #Z 6 ')";
    float x = 1.25f;
    for (auto _ : state) {
        ftn::write_buffer(line, sizeof line, format, 3, x, -0.5f, "x", "Feld", "Auflager", "frei", "fest");
        benchmark::DoNotOptimize(line);
        x += 0.001f;
    }
}
BENCHMARK(FormatReportLine);

void EditFixed(benchmark::State& state)
{
    double x = 1234.5678;
    for (auto _ : state) {
        std::string s = ftn::edit_fixed(x, 12, 2);
        benchmark::DoNotOptimize(s);
        x += 0.01;
    }
}
BENCHMARK(EditFixed);

void DirectRecords(benchmark::State& state)
{
    char dir[] = "/tmp/ftnrt-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(dir) + "/records.bin";
    ftn::OpenOptions o;
    o.access = ftn::Access::Direct;
    o.recl = 256;
    o.status = ftn::Status::Replace;
    ftn::open_unit(352, file, o);
    ftn::Record r(176);
    int rec = 1;
    for (auto _ : state) {
        r.put_f32(4, static_cast<float>(rec));
        r.write(352, rec);
        r.read(352, rec);
        rec = rec % 1000 + 1;
    }
    ftn::close_unit(352, ftn::CloseStatus::Delete);
    rmdir(dir);
}
BENCHMARK(DirectRecords);

void CodePageRoundTrip(benchmark::State& state)
{
    const std::string text = "Stützmomente [kNm] nach Elastizitätstheorie, charakteristisch";
    for (auto _ : state) {
        std::string cp = ftn::utf8_to_cp1252(text);
        std::string back = ftn::cp1252_to_utf8(cp);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(CodePageRoundTrip);

// Characters outside code page 1252 each become '?': the cost must grow
// linearly with the text (compare the figures of 16k, 64k and 256k).
void CodePageOfForeignText(benchmark::State& state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "\xE4\xB8\xAD";
    for (auto _ : state) benchmark::DoNotOptimize(ftn::utf8_to_cp1252(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CodePageOfForeignText)->RangeMultiplier(4)->Range(1 << 14, 1 << 18)->Complexity(benchmark::oN);

}  // namespace
