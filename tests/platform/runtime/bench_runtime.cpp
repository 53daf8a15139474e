// Speed of the runtime paths a calculation run uses most: filling report
// lines, direct-access records and code-page conversion.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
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

// A report fills its lines from the formats of its template lines, each in a
// 512-character buffer padded with blanks and closed in its last column, one
// line after another: the eight formats of a block in turn.
void FormatTemplateLines(benchmark::State& state)
{
    const char* lists[] = {
        "F6.3,'  | ',F7.3,'|  ',I2,'  | ',F8.0,' |  ',F11.0,'                            #Z29 '",
        "I2,' |',F7.3,' | ',F7.3,' | ',A1,' |',A6,'| |',A15,' |',A10,' |',A10,'   #Z 6 '",
        "'   ',A1,'     | ',I3,' | ',F5.2,'|',F12.1,' | ',I3,'   |   ',F5.2,'|',F12.1,' | ',I3,'     #Z 6 '",
        "'max M   |',F11.2,'| |kNm                                      #Z2  '",
        "A8,' |',F9.2,' |',F9.2,' |',F9.2,' |',F9.2,' |',F9.2,'  #Z 4 '",
        "I3,' |',I3,' |',F10.3,' |',F10.3,' |',F10.3,'   #Z 8 '",
        "'Beton   ',A9,'      Elastizit',A1,'tsmodul ',F12.1,'   MN/m2                #Z 7 '",
        "F8.2,F8.2,F8.2,F8.2,F8.2,F8.2,F8.2,F8.2,F8.2,F8.2,'  #Z12 '",
    };
    static char formats[8][512];
    for (int i = 0; i < 8; ++i) {
        std::memset(formats[i], ' ', sizeof formats[i]);
        formats[i][0] = '(';
        std::memcpy(formats[i] + 1, lists[i], std::strlen(lists[i]));
        formats[i][511] = ')';
    }
    const std::vector<ftn::FormatArg> args[] = {
        {1.25, -0.5, 3LL, 1234.0, 98765.0},
        {3LL, 1.25, -0.5, std::string_view("x"), std::string_view("Feld"), std::string_view("Auflager"),
         std::string_view("frei"), std::string_view("fest")},
        {std::string_view("A"), 12LL, 0.35, 31900.0, 4LL, 0.2, 12000.5, 6LL},
        {-123.456},
        {std::string_view("1 G"), 10.0, -20.5, 30.25, -0.004, 12345.678},
        {1LL, 17LL, 0.125, -0.25, 1.5},
        {std::string_view("C30/37"), std::string_view("a"), 31900.0},
        {1.0, -2.0, 3.5, -4.25, 5.125, 6.0, -7.75, 8.5, 9.0, 10.0},
    };
    char line[256];
    for (int i = 0; i < 8; ++i) {
        if (ftn::write_to_buffer(line, sizeof line, std::string_view(formats[i], 512), args[i]) != ftn::kOk) {
            state.SkipWithError("a template line's format does not take its values");
            return;
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            ftn::write_to_buffer(line, sizeof line, std::string_view(formats[i], 512), args[i]);
            benchmark::DoNotOptimize(line);
        }
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(FormatTemplateLines);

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

// The texts a run writes into its document (names, units, descriptions): code
// page 1252 turned into UTF-8, nearly all of it ASCII.
void CodePageOfDocumentTexts(benchmark::State& state)
{
    const std::string text = "Auflager B: max Az [kN] aus Einwirkung 12 (Nutzlast, Kategorie B)";
    for (auto _ : state) benchmark::DoNotOptimize(ftn::cp1252_to_utf8(text));
}
BENCHMARK(CodePageOfDocumentTexts);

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
