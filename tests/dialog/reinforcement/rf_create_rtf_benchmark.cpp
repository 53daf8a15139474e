// Speed of the reinforcement part: RF_CreateRTF (proposal, existing curves,
// the three diagrams as metafiles and the report part) on the largest beam
// the tables allow (20 spans, 17 actions, about 45 calculation points per span), calculated
// once beforehand so that its required curves stand in the document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver.h"
#include "generated_beam.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "system.h"

extern "C" void RF_CreateRTF(int32_t element, int32_t flag);

namespace {

using generated_beam::kLargestBeamDivisions;
using generated_beam::kMaxActions;
using generated_beam::kMaxSpans;

constexpr double kSpan = 5.0;  // m, the generated beam's spans

// Entries as an engineer lays them over a continuous beam: bars over each
// inner support (diameter left to the proposal), bars in each span (count
// left to the proposal), stirrups per span (spacing left to the proposal).
std::string reinforcement_input(int spans)
{
    std::string top, bottom, stirrups;
    int nTop = 0;
    for (int s = 1; s < spans; ++s, ++nTop) {
        const double x = s * kSpan;
        top += "<rebar_" + std::to_string(nTop) + " xa=\"d:" + std::to_string(x - 1.5) +
               "\" xe=\"d:" + std::to_string(x + 1.5) +
               "\" bMatte=\"i:0\" bDia=\"i:1\" bNum=\"i:0\" num=\"i:3\" desc=\"s:\"/>\n";
    }
    for (int s = 0; s < spans; ++s) {
        const std::string range =
            "xa=\"d:" + std::to_string(s * kSpan) + "\" xe=\"d:" + std::to_string((s + 1) * kSpan) + "\"";
        bottom += "<rebar_" + std::to_string(s) + " " + range +
                  " bMatte=\"i:0\" bDia=\"i:0\" bNum=\"i:1\" dia=\"i:16\" desc=\"s:\"/>\n";
        stirrups += "<stirrup_" + std::to_string(s) + " " + range +
                    " bDia=\"i:0\" bDist=\"i:1\" multiplicity=\"i:2\" dia=\"i:8\" desc=\"s:\"/>\n";
    }
    return "<rfData bSymetric=\"i:0\" pathReqTopBotAS=\"s:result\\Extremals\\Biegebewehrung\" "
           "pathReqShearAS=\"s:result\\Extremals\\Schubbewehrung\" "
           "pathExTopAS=\"s:result\\Bewehrung\\Biegebewehrung_oben_vorhanden\" "
           "pathExBotAS=\"s:result\\Bewehrung\\Biegebewehrung_unten_vorhanden\" "
           "pathExShearAS=\"s:result\\Bewehrung\\Schubbewehrung_vorhanden\">\n<rebarTop num=\"i:" +
           std::to_string(nTop) + "\">\n" + top + "</rebarTop>\n<rebarBot num=\"i:" + std::to_string(spans) + "\">\n" +
           bottom + "</rebarBot>\n<stirrups num=\"i:" + std::to_string(spans) + "\">\n" + stirrups +
           "</stirrups>\n<settings bOutputGraphic=\"i:1\" bOutputTable=\"i:1\" iScale=\"i:0\" "
           "roundStirrupDist=\"d:5\" maxStirrupDist=\"d:20\" bRebarMin2=\"i:1\" bSeparateFile=\"i:0\" "
           "tFactor=\"d:1\"/>\n</rfData>\n";
}

void BM_RF_CreateRTF_LargestBeam(benchmark::State& state)
{
    sys::TempFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() + "/settings").c_str(), 1);
    std::string text = generated_beam::generated_position(kMaxSpans, kMaxActions, kLargestBeamDivisions);
    const std::size_t inputEnd = text.find("</input>");
    if (inputEnd == std::string::npos) {
        state.SkipWithError("no input element in the generated beam");
        return;
    }
    text.insert(inputEnd, reinforcement_input(kMaxSpans));
    const std::string file = dir.path() + "/beam.kvx";
    std::ofstream(file, std::ios::binary) << text;

    const int32_t doc = KVDOM_OpenDoc(file.c_str());
    kvr_host_reset();
    kvr_host_set_position(file.c_str(), nullptr);
    {
        sys::RunTempScope runFolder;
        LINTRA_Calc(doc, 1);
    }
    const int32_t root = KVDOM_GetRootElement(doc);
    const int32_t rfData = KVDOM_FindFirstChild(KVDOM_FindFirstChild(root, "input"), "rfData");
    if (rfData == 0 || KVDOM_GetHandleByPath(root, "result\\Extremals\\Biegebewehrung") == 0) {
        state.SkipWithError("the calculation left no required curves");
        KVDOM_CloseDoc(doc);
        return;
    }
    for (auto _ : state) RF_CreateRTF(rfData, 1);
    const int32_t files = KVDOM_FindFirstChild(root, "rtfFiles");
    state.counters["report_bytes"] = files != 0 ? KVDOM_GetBinDataLength(files, "RFData") : 0;
    KVDOM_CloseDoc(doc);
}
BENCHMARK(BM_RF_CreateRTF_LargestBeam)->Unit(benchmark::kMillisecond);

}  // namespace
