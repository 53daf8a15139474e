// The shared dialog parts on the UI layer: tree paths, the plausibility
// dialogs, the page tab control and the buffered file copy.
#include "beam_fixture.h"

#include "page_tabs.h"
#include "plau_dialogs.h"

#include <filesystem>
#include <fstream>

namespace {

TEST(TreePaths, InsertFindAndPath)
{
    ui::CControl tree(1, ui::ControlKind::Tree);
    int item = 0;
    ASSERT_TRUE(InsertTreeItemByPath("System\\Feld 1\\Länge", &tree, true, item));
    EXPECT_EQ(tree.TreeItems().size(), 3u) << "three items, each below the one before";
    int second = 0;
    ASSERT_TRUE(InsertTreeItemByPath("system\\Feld 1\\Breite", &tree, true, second));
    EXPECT_EQ(tree.TreeItems().size(), 4u) << "one more item, below the second";
    EXPECT_EQ(tree.TreeItems().back().parent, tree.TreeItems()[1].id);
    std::string path;
    ASSERT_TRUE(GetTreeItemPath(second, &tree, path));
    EXPECT_EQ(path, "System\\Feld 1\\Breite");
    EXPECT_FALSE(InsertTreeItemByPath("", &tree, true, item));

    // Two top items of the same text: the second part is looked for below the first only.
    ui::CControl twins(2, ui::ControlKind::Tree);
    twins.InsertItem("A");
    const int secondA = twins.InsertItem("A");
    twins.InsertItem("x", secondA);
    int found = 0;
    EXPECT_FALSE(FindTreeItemByPath(0, "A\\x", &twins, false, found));
    EXPECT_FALSE(FindTreeItemByPath(0, "a", &twins, false, found)) << "case counts when asked to";
}

class PlausibilityDialog : public BeamTest {};

TEST_F(PlausibilityDialog, ErrorsOfferCancelWarningsOnlyTheCalculation)
{
    CPlauMessages messages;
    PlauMessage warning;
    warning.level = PlauMessage::kWarning;
    warning.text = "System\\Auflager 1 ist breit";
    messages.Add(warning);
    PlauCtrlV2 onlyWarnings;
    onlyWarnings.SetMessages(&messages);
    onlyWarnings.OnInitDialog();
    EXPECT_TRUE(onlyWarnings.GetDlgItem(PlauCtrlV2::kCalculate)->IsWindowVisible());
    EXPECT_FALSE(onlyWarnings.GetDlgItem(PlauCtrlV2::kCancel)->IsWindowVisible());
    EXPECT_FALSE(onlyWarnings.GetDlgItem(PlauCtrlV2::kJump)->IsWindowEnabled()) << "no jump target";

    PlauMessage error;
    error.text = "System\\Auflager 2 besitzt keine Senkfeder";
    error.page = 2;
    messages.Add(error);
    PlauCtrlV2 withError;
    withError.SetMessages(&messages);
    withError.OnInitDialog();
    EXPECT_EQ(withError.GetDlgItem(PlauCtrlV2::kErrors)->GetWindowText(), "1");
    EXPECT_EQ(withError.GetDlgItem(PlauCtrlV2::kWarnings)->GetWindowText(), "1");
    EXPECT_TRUE(withError.GetDlgItem(PlauCtrlV2::kCancel)->IsWindowVisible());
    EXPECT_FALSE(withError.GetDlgItem(PlauCtrlV2::kCalculate)->IsWindowVisible());
    ui::CControl& tree = *withError.GetDlgItem(PlauCtrlV2::kTree);
    EXPECT_EQ(tree.TreeItems().size(), 3u) << "one node for the shared part, two leaves";
    tree.select_item(tree.TreeItems().back().id);
    withError.on_selection_changed();
    EXPECT_TRUE(withError.GetDlgItem(PlauCtrlV2::kJump)->IsWindowEnabled());
    withError.on_jump();
    EXPECT_EQ(withError.Result(), PlauCtrlV2::kResultJump);
    EXPECT_EQ(withError.GetSelectedMessage().page, 2);
}

TEST(PageTabs, PagesAreFoundByIdWhateverTheirTab)
{
    ui::CControl tabs(1, ui::ControlKind::Tab);
    CKVRTabCtrl pages(tabs);
    pages.add_page(509, "Vortext");
    pages.add_page(8026, "Steuerwerte");
    tabs.SetCurSel(0);
    EXPECT_EQ(pages.GetCurrentPage(), 509);
    EXPECT_EQ(pages.SelectPage(8026), 509);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(pages.SelectPage(1234), -1);
    EXPECT_EQ(tabs.GetCurSel(), 1) << "an unknown page changes nothing";
}

TEST_F(PlausibilityDialog, BufferedCopyOfAnEmptyAndAMissingFile)
{
    const std::string empty = folder.path() + "/empty", copy = folder.path() + "/copy";
    std::ofstream(empty).close();
    EXPECT_TRUE(CopyFileBuffered(copy, empty));
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), 0u);
    EXPECT_FALSE(CopyFileBuffered(folder.path() + "/other", folder.path() + "/missing"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/other"));
}

}  // namespace
