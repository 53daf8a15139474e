// Speed of a whole calculation as `lintra calc` runs it, in one process: reading the
// position, the analysis, the report and saving the results, on generated beams of
// 1 to 20 spans and 1 to 17 actions (the input tables take at most 17 actions:
// 14 permanent or variable ones and the accidental actions 15 to 17).
//
// The beams are the two-span example stretched: spans of 5 m, 30/60, C30/37; action 1
// is a permanent load of 10 kN/m on every span, every further action a load of
// 5 kN/m on one span (variable actions 2..14, accidental 15..17), so that the load
// cases grow with the actions and every span is loaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "system.h"

namespace {

constexpr int kMaxActions = 17;
constexpr int kMaxSpans = 20;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the element <tag ...>...</tag> (first occurrence) of the text.
void replace_element(std::string& text, const std::string& tag, const std::string& with)
{
    const std::size_t a = text.find("<" + tag);
    const std::string close = "</" + tag + ">";
    const std::size_t b = text.find(close, a);
    if (a == std::string::npos || b == std::string::npos) return;
    text.replace(a, b + close.size() - a, with);
}

std::string generated_position(int spans, int actions, int pointsPerSpan)
{
    const char* src = std::getenv("LINTRA_SOURCE_DIR");
    std::string text = read_file(std::filesystem::path(src ? src : LINTRA_SOURCE_DIR) / "examples/zweifeld.kvx");
    const std::string support = "<support art=\"i:0\" breite=\"d:30\" cz=\"d:-1\" cmy=\"d:0\" cmy_type=\"i:0\"/>";
    std::string system = "<system>\n<field>" + support + "</field>\n";
    for (int s = 1; s <= spans; ++s)
        system += "<field length=\"d:5\" nt=\"i:" + std::to_string(pointsPerSpan) + "\">" + support + "</field>\n";
    replace_element(text, "system", system + "</system>");

    std::string einw = "<einwirkungen version=\"i:1\">\n";
    std::string loads = "<lasten>\n";
    for (int s = 1; s <= spans; ++s)
        loads += "<last art=\"i:0\" feld=\"i:" + std::to_string(s) +
                 "\" la=\"d:0\" ll=\"d:5\" a=\"d:0\" b=\"d:0\" c=\"d:0\" q1=\"d:10\" q2=\"d:10\" einwirkung=\"i:1\" "
                 "Text=\"s:g\"/>\n";
    for (int e = 1; e <= actions; ++e) {
        const int group = e == 1 ? 0 : (e >= 15 ? 3 : 1);
        einw += "<einwirkung einw=\"i:" + std::to_string(e) +
                "\" indexKategorie=\"i:0\" indexGruppeHHHH=\"i:" + std::to_string(group) +
                "\" einwNichtAufteilen=\"i:0\" desc=\"s:Einwirkung " + std::to_string(e) +
                "\" alternativgruppe=\"i:0\"/>\n";
        if (e == 1) continue;
        const int span = (e - 2) % spans + 1;
        loads += "<last art=\"i:0\" feld=\"i:" + std::to_string(span) +
                 "\" la=\"d:0\" ll=\"d:5\" a=\"d:0\" b=\"d:0\" c=\"d:0\" q1=\"d:5\" q2=\"d:5\" einwirkung=\"i:" +
                 std::to_string(e) + "\" Text=\"s:q\"/>\n";
    }
    replace_element(text, "einwirkungen", einw + "</einwirkungen>");
    replace_element(text, "lasten", loads + "</lasten>");
    return text;
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        char tmpl[] = "/tmp/calc_bench_XXXXXX";
        if (mkdtemp(tmpl) != nullptr) path_ = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One calculation as the host runs it: open, calculate, save, close.
bool calculate(const std::string& input, const std::string& output)
{
    const int32_t doc = KVDOM_OpenDoc(input.c_str());
    if (doc == 0) return false;
    KVR_HostReset();
    KVR_HostSetPosition(output.c_str(), nullptr);
    {
        sys::RunTempScope runFolder;
        LINTRA_Calc(doc, 1);
    }
    const int32_t result = KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "result");
    int32_t abbruch = -1;
    const bool ok = result != 0 && KVDOM_GetIntP(result, "abbruch", &abbruch) == 1 && abbruch == 0 &&
                    KVDOM_SaveDocAs(doc, output.c_str()) == 1;
    KVDOM_CloseDoc(doc);
    return ok;
}

void run(benchmark::State& state, int spans, int actions, int points)
{
    ScratchFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() / "settings").c_str(), 1);
    const std::string input = (dir.path() / "beam.kvx").string();
    const std::string output = (dir.path() / "result.kvx").string();
    std::ofstream(input, std::ios::binary) << generated_position(spans, actions, points);
    for (auto _ : state)
        if (!calculate(input, output)) {
            state.SkipWithError("calculation failed");
            break;
        }
    state.counters["spans_x_actions"] = spans * actions;
}

void BM_WholeCalculation(benchmark::State& state)
{
    run(state, int(state.range(0)), int(std::min<int64_t>(state.range(1), kMaxActions)), 10);
}
BENCHMARK(BM_WholeCalculation)
    ->ArgNames({"spans", "actions"})
    ->ArgsProduct({{1, 5, 10, 20}, {1, 5, 10, 17}})
    ->Unit(benchmark::kMillisecond);

// The largest beam the tables allow: 20 spans, 17 actions, 30 points per span.
void BM_LargestBeam(benchmark::State& state) { run(state, kMaxSpans, kMaxActions, 30); }
BENCHMARK(BM_LargestBeam)->Unit(benchmark::kMillisecond);

}  // namespace
