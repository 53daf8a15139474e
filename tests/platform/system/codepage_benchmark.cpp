// The code-page conversions and the marks' test as the report's texts use
// them: short, nearly all ASCII, fields padded with blanks.
#include "marked_texts.h"
#include "system.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

// A table's cell texts of the reinforcement part, UTF-8 turned into code page 1252.
void BM_Utf8ToCodePageOfCellTexts(benchmark::State& state)
{
    const std::string texts[] = {"Feld 3", "12.35", "4 \xC3\x98 16", "Bewehrung oben, Stoß bei x = 4.20 m",
                                 "cm\xC2\xB2"};
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(sys::utf8_to_cp1252(t));
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_Utf8ToCodePageOfCellTexts);

// The used length of a field of 80 characters, 12 of them text: every blank
// behind the text is asked whether it is a mark.
void BM_MarksInABlankPaddedField(benchmark::State& state)
{
    std::string field = "Einwirkung 4";
    field.resize(80, ' ');
    for (auto _ : state) {
        std::size_t n = field.size();
        while (n > 0 && !(field[n - 1] > ' ' || sys::is_lost_character_mark(field[n - 1]))) --n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_MarksInABlankPaddedField);

}  // namespace
