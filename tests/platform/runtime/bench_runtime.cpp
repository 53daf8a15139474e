// Speed of the runtime paths a calculation run uses most: filling report
// lines, direct-access records and code-page conversion.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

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

// The scratch units of one calculation run, opened, written, read back and
// closed with Delete: as files in a temporary folder (argument 0) or as
// scratch units in memory (argument 1). Four direct-access units of the run's
// record lengths, 40 records each, and a sequential unit of 100 lines.
void ScratchUnitsOfARun(benchmark::State& state)
{
    const bool inMemory = state.range(0) == 1;
    char dir[] = "/tmp/ftnrt-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(dir) + "/";
    const ftn::Status status = inMemory ? ftn::Status::Scratch : ftn::Status::Replace;
    const std::pair<int, int> units[] = {{20, 1556}, {5, 1024}, {6, 32}, {14, 300}};
    std::vector<unsigned char> bytes(1556, 1);
    const std::string line(60, 'x');
    std::string back;
    for (auto _ : state) {
        ftn::OpenOptions sequential;
        sequential.status = status;
        ftn::open_unit(9, folder + "ZELMLAST.TMP", sequential);
        for (const auto& [unit, recl] : units) {
            ftn::OpenOptions o;
            o.access = ftn::Access::Direct;
            o.recl = recl;
            o.status = status;
            ftn::open_unit(unit, folder + "unit" + std::to_string(unit) + ".TMP", o);
        }
        for (int i = 0; i < 100; ++i) ftn::write_line(9, line);
        ftn::rewind_unit(9);
        while (ftn::read_line(9, back) == ftn::kOk) {
        }
        for (const auto& [unit, recl] : units) {
            for (int rec = 1; rec <= 40; ++rec)
                ftn::write_record(unit, rec, bytes.data(), static_cast<std::size_t>(recl));
            for (int rec = 1; rec <= 40; ++rec)
                ftn::read_record(unit, rec, bytes.data(), static_cast<std::size_t>(recl));
        }
        for (const auto& [unit, recl] : units) ftn::close_unit(unit, ftn::CloseStatus::Delete);
        ftn::close_unit(9, ftn::CloseStatus::Delete);
    }
    rmdir(dir);
}
BENCHMARK(ScratchUnitsOfARun)->Arg(0)->Arg(1);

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
