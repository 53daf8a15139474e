// The report view and the sheet editor laid out: every shipped example's
// report, calculated once at the start, shown in a RichTextView and laid out
// to its end (BM_ReportShown/NAME, each well under a second), a report file
// named by LINTRA_REPORT shown the same way and read and built on a worker
// thread (BM_ReportShownInBackground/FILE: the counter longest_gap_ms is the
// longest the view's thread was kept from its events), a paragraph of
// one long word (BM_LongWordShown/N, linear in N; as the desktop program
// shows it, BM_LongWordShownInBackground/N), and a key typed
// into a sheet of N paragraphs with the layout that follows
// (BM_KeyTypedIntoSheet/N, linear in N).
#include "offscreen_app.h"
#include "gap_meter.h"
#include "base_data.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "rich_text_view.h"
#include "sheet_editor_view.h"
#include "sub_dlg.h"
#include "subdata.h"
#include "system.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

QApplication& app() { return offscreen_app("report_view_benchmark"); }

std::string source_dir()
{
    const char* dir = std::getenv("LINTRA_SOURCE_DIR");
    return dir ? dir : LINTRA_TEST_SOURCE_DIR;
}

using CalcEntry = void (*)(int32_t, int32_t);

// The example calculated in the folder with its report; the report's text
// (empty when the run failed).
std::string calculated_report(const fs::path& example, const sys::TempFolder& folder)
{
    const std::string file = folder.path() + "/" + example.filename().string();
    fs::copy_file(example, file, fs::copy_options::overwrite_existing);
    void* library = sys::load_library_by_name("lintraDINr");
    auto entry = reinterpret_cast<CalcEntry>(sys::find_symbol(library, "LINTRA_Calc"));
    const int32_t doc = entry ? KVDOM_OpenDoc(file.c_str()) : 0;
    if (doc == 0) return {};
    kvr_host_reset();
    kvr_host_set_position(file.c_str(), nullptr);
    {
        sys::RunTempScope run;
        entry(doc, 1);
    }
    KVDOM_CloseDoc(doc);
    kvr_host_reset();
    std::ifstream in(fs::path(file).replace_extension(".rtf"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole document laid out (Qt lays a long document out step by step
// while it is shown; the page count asks for all of it).
void lay_out_to_the_end(QTextEdit& view) { benchmark::DoNotOptimize(view.document()->pageCount()); }

void BM_ReportShown(benchmark::State& state, const std::string& report)
{
    app();
    for (auto _ : state) {
        RichTextView view;
        view.resize(900, 700);
        if (!view.setRtf(report)) state.SkipWithError("no RTF");
        lay_out_to_the_end(view);
    }
    state.counters["bytes"] = static_cast<double>(report.size());
}

// The report read and built on a worker thread until it is shown (its
// first page laid out) or, with `toTheEnd`, laid out to its end; the view's
// thread runs its events meanwhile. The longest it was kept from them (ms)
// comes back.
qint64 shown_in_background(const std::string& report, bool toTheEnd)
{
    RichTextView view;
    view.resize(900, 700);
    view.show();
    GapMeter gaps(5);
    QEventLoop loop;
    QObject::connect(&view, &RichTextView::prepared, &loop, &QEventLoop::quit);
    gaps.start();
    view.setRtfInBackground(report);
    gaps.tick();
    loop.exec();
    QCoreApplication::processEvents();
    while (toTheEnd && view.layingOut()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    gaps.tick();
    gaps.stop();
    return gaps.longest();
}

void BM_ReportShownInBackground(benchmark::State& state, const std::string& report)
{
    app();
    qint64 longestGap = 0;
    for (auto _ : state) longestGap = std::max(longestGap, shown_in_background(report, false));
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
    state.counters["bytes"] = static_cast<double>(report.size());
}

// A report of one paragraph holding one word of N characters.
std::string long_word_report(benchmark::State& state)
{
    return "{\\rtf1\\ansi " + std::string(static_cast<std::size_t>(state.range(0)), 'x') + "\\par}";
}

// The paragraph of one long word shown and laid out to its end: linear in N
// (the view gives such a word places to break).
void BM_LongWordShown(benchmark::State& state)
{
    app();
    const std::string report = long_word_report(state);
    for (auto _ : state) {
        RichTextView view;
        view.resize(900, 700);
        if (!view.setRtf(report)) state.SkipWithError("no RTF");
        lay_out_to_the_end(view);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordShown)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

// The same paragraph as the desktop program shows a report: read and built on
// a worker thread, laid out to its end on the view's thread in slices.
void BM_LongWordShownInBackground(benchmark::State& state)
{
    app();
    const std::string report = long_word_report(state);
    qint64 longestGap = 0;
    for (auto _ : state) longestGap = std::max(longestGap, shown_in_background(report, true));
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordShownInBackground)
    ->RangeMultiplier(16)
    ->Range(1 << 12, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity();

class Model : public CBaseData {
public:
    bool CheckPlausibility(std::vector<std::string>&, int) override { return true; }
};

void BM_KeyTypedIntoSheet(benchmark::State& state)
{
    app();
    const int paragraphs = static_cast<int>(state.range(0));
    Model model;
    SubDlg page;
    page.set_document(dynamic_cast<SubData*>(&model.m_eTex));
    SheetEditorView view(page);
    view.resize(980, 560);
    std::string text;
    for (int i = 0; i < paragraphs; ++i)
        text += "Zeile " + std::to_string(i) + ": Biegebemessung im Feld mit b = 30 cm und h = 60 cm\n";
    page.m_editor.ReplaceSelection(text);
    view.text().refresh();
    lay_out_to_the_end(view.text());
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&view.text(), &key);
        lay_out_to_the_end(view.text());
    }
    state.SetComplexityN(paragraphs);
}
BENCHMARK(BM_KeyTypedIntoSheet)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond)->Complexity();

// The reports are made once, before the benchmarks run.
const bool kRegistered = [] {
    static sys::TempFolder folder;
    static std::vector<std::pair<std::string, std::string>> reports;
    std::vector<fs::path> examples;
    for (const auto& entry : fs::directory_iterator(source_dir() + "/examples"))
        if (entry.path().extension() == ".kvx") examples.push_back(entry.path());
    std::sort(examples.begin(), examples.end());
    for (const fs::path& example : examples)
        reports.emplace_back(example.stem().string(), calculated_report(example, folder));
    for (const auto& [name, report] : reports)
        benchmark::RegisterBenchmark(("BM_ReportShown/" + name).c_str(), BM_ReportShown, report)
            ->Unit(benchmark::kMillisecond);
    // A report made elsewhere (the largest generated beam's), shown both ways.
    if (const char* file = std::getenv("LINTRA_REPORT")) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        static const std::string report = text.str();
        const std::string name = fs::path(file).stem().string();
        benchmark::RegisterBenchmark(("BM_ReportShown/" + name).c_str(), BM_ReportShown, report)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_ReportShownInBackground/" + name).c_str(), BM_ReportShownInBackground, report)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
