// Reading a rich-text sheet of many paragraphs, each with a format of its
// own (the worst case of the format lookup), and of many paragraphs of one
// format: the cost grows with the size of the text, not with its square.
#include "rtf_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Sheet(int paragraphs, bool ownFormats)
{
    std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}";
    for (int i = 0; i < paragraphs; ++i)
        text += "\\pard\\li" + std::to_string(ownFormats ? i : 0) + "\\fs20 Zeile\\par\r\n";
    return text + "}";
}

void read_sheet(benchmark::State& state, bool ownFormats)
{
    const std::string text = Sheet(static_cast<int>(state.range(0)), ownFormats);
    for (auto _ : state) {
        rtf::Document document;
        benchmark::DoNotOptimize(rtf::read_rtf(text, document));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ReadParagraphsOfOwnFormats(benchmark::State& state) { read_sheet(state, true); }
void BM_ReadParagraphsOfOneFormat(benchmark::State& state) { read_sheet(state, false); }

}  // namespace

BENCHMARK(BM_ReadParagraphsOfOwnFormats)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();
BENCHMARK(BM_ReadParagraphsOfOneFormat)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();
