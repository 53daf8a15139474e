// The results tab of the desktop program on the largest generated beam: a
// position whose results are not current is calculated on a worker thread
// while the window keeps answering, and the page then lists the same records
// as when it calculates at once on the window's thread; chosen again with the
// results current, it reads them at once. The longest gap of a 10 ms timer
// from the click until the page is filled is printed and kept as the property
// "longest_gap_ms".
#include "offscreen_app.h"
#include "gap_meter.h"
#include "beam_dialog_view.h"
#include "dialog_view.h"
#include "generated_beam.h"
#include "gui_window.h"
#include "lintra_dlg.h"
#include "results_page.h"
#include "system.h"
#include "ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The leak check's tracer crashes now and then on the window system's
// threads at exit (as in the other desktop tests).
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

QApplication& app() { return offscreen_app("results_tab_test"); }

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The results page's tree as the dialog holds it, one line an item: its
// parent's place in the list and its text.
std::vector<std::string> tree_lines(LintraGuiWindow& window)
{
    const auto& items = window.dialog().m_resultsPage.get_dlg_item(ResultsDlg::kTree)->tree_items();
    std::vector<std::string> lines;
    for (const auto& item : items) {
        const auto parent =
            std::find_if(items.begin(), items.end(), [&](const auto& p) { return p.id == item.parent; });
        lines.push_back(std::to_string(parent == items.end() ? -1 : parent - items.begin()) + " " + item.text);
    }
    return lines;
}

int shown_rows(LintraGuiWindow& window)
{
    auto* tree = qobject_cast<QTreeWidget*>(
        window.dialog_view().page_view(CLintraDlg::kResultsTab).control_widget(ResultsDlg::kTree));
    if (!tree) return -1;
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++rows;
    return rows;
}

// How the results tab is reached.
enum class Reach { Click, PageDownFromSection, PageUpFromVariables };

void reach_results(LintraGuiWindow& window, Reach reach)
{
    BeamDialogView& view = window.dialog_view();
    if (reach == Reach::Click) {
        view.tabs().setCurrentIndex(CLintraDlg::kResultsTab);
        return;
    }
    const bool down = reach == Reach::PageDownFromSection;
    view.show_tab(down ? CLintraDlg::kSectionTab : CLintraDlg::kVariablesTab);
    QTest::keyClick(&window, down ? Qt::Key_PageDown : Qt::Key_PageUp);
}

class ResultsTab : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override
    {
        setenv("LINTRA_SETTINGS", (folder.path() + "/settings").c_str(), 1);
        sys::reload_settings();
        ui::set_responder(&answers);
        position = folder.path() + "/largest.kvx";
        std::ofstream(position) << generated_beam::largest_heavy_position();
    }
    void TearDown() override
    {
        ui::set_responder(nullptr);
        unsetenv("LINTRA_SETTINGS");
        sys::reload_settings();
    }
    std::unique_ptr<LintraGuiWindow> open_window()
    {
        auto window = std::make_unique<LintraGuiWindow>();
        EXPECT_TRUE(window->open_position(QString::fromStdString(position)));
        window->resize(1400, 860);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // The page as it lists the records when it calculates at once on the
    // window's thread (no run offered to it).
    std::vector<std::string> lines_calculated_at_once()
    {
        auto window = open_window();
        window->dialog_view().onResultsChosen = nullptr;
        window->dialog_view().tabs().setCurrentIndex(CLintraDlg::kResultsTab);
        EXPECT_FALSE(window->calculating());
        return tree_lines(*window);
    }
    sys::TempFolder folder;
    ui::ScriptedResponder answers;
    std::string position;
};

TEST_F(ResultsTab, IsCalculatedOffTheWindowsThreadAndListsEveryRecordAsBefore)
{
    const std::vector<std::string> expected = lines_calculated_at_once();
    ASSERT_GT(expected.size(), 40u);
    const std::string stored = file_bytes(position);

    for (const Reach reach : {Reach::Click, Reach::PageDownFromSection, Reach::PageUpFromVariables}) {
        SCOPED_TRACE(static_cast<int>(reach));
        auto window = open_window();
        GapMeter gaps;
        gaps.start();
        reach_results(*window, reach);
        // The click is answered at once: the tab shows, the run goes on.
        ASSERT_TRUE(window->calculating());
        EXPECT_EQ(window->dialog_view().tabs().currentIndex(), CLintraDlg::kResultsTab);
        EXPECT_FALSE(window->dialog_view().isEnabled());
        EXPECT_TRUE(window->wait_for_calculation());
        QTest::qWait(50);
        gaps.stop();
        EXPECT_EQ(window->dialog().current_tab(), CLintraDlg::kResultsTab);
        EXPECT_TRUE(window->dialog_view().isEnabled());
        EXPECT_EQ(tree_lines(*window), expected);
        EXPECT_EQ(shown_rows(*window), static_cast<int>(expected.size()));
        EXPECT_TRUE(answers.boxes.empty()) << ::testing::PrintToString(answers.boxes);
        // The page saves nothing, as when it calculates at once.
        EXPECT_EQ(file_bytes(position), stored);
        if (reach == Reach::Click) {
            RecordProperty("longest_gap_ms", static_cast<int>(gaps.longest()));
            std::printf("longest gap between timer ticks from the click until the results show: %lld ms\n",
                        static_cast<long long>(gaps.longest()));
            // Chosen again with the results current: read at once, no run.
            window->dialog_view().show_tab(CLintraDlg::kSystemTab);
            window->dialog_view().tabs().setCurrentIndex(CLintraDlg::kResultsTab);
            EXPECT_FALSE(window->calculating());
            EXPECT_EQ(tree_lines(*window), expected);
        }
    }
}

// A position never saved has no report beside it: the page calculates at
// once, as before.
TEST_F(ResultsTab, OfAPositionNeverSavedIsCalculatedAtOnce)
{
    LintraGuiWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.dialog_view().tabs().setCurrentIndex(CLintraDlg::kResultsTab);
    EXPECT_FALSE(window.calculating());
    EXPECT_EQ(window.dialog().current_tab(), CLintraDlg::kResultsTab);
}

}  // namespace
