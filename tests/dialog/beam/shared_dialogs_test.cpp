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
    EXPECT_EQ(tree.tree_items().size(), 3u) << "three items, each below the one before";
    int second = 0;
    ASSERT_TRUE(InsertTreeItemByPath("system\\Feld 1\\Breite", &tree, true, second));
    EXPECT_EQ(tree.tree_items().size(), 4u) << "one more item, below the second";
    EXPECT_EQ(tree.tree_items().back().parent, tree.tree_items()[1].id);
    std::string path;
    ASSERT_TRUE(GetTreeItemPath(second, &tree, path));
    EXPECT_EQ(path, "System\\Feld 1\\Breite");
    EXPECT_FALSE(InsertTreeItemByPath("", &tree, true, item));

    // Two top items of the same text: the second part is looked for below the first only.
    ui::CControl twins(2, ui::ControlKind::Tree);
    twins.insert_item("A");
    const int secondA = twins.insert_item("A");
    twins.insert_item("x", secondA);
    int found = 0;
    EXPECT_FALSE(FindTreeItemByPath(0, "A\\x", &twins, false, found));
    EXPECT_FALSE(FindTreeItemByPath(0, "a", &twins, false, found)) << "case counts when asked to";

    // A (B (C), D), E: depth first with the item itself, or level by level.
    ui::CControl t(3, ui::ControlKind::Tree);
    const int a = t.insert_item("A"), b = t.insert_item("B", a), c = t.insert_item("C", b), d = t.insert_item("D", a);
    const int e = t.insert_item("E");
    std::vector<int> depth, level;
    CollectTreeItems(a, &t, depth, true);
    EXPECT_EQ(depth, (std::vector<int>{a, b, c, d}));
    CollectTreeItems(0, &t, level, false);
    EXPECT_EQ(level, (std::vector<int>{a, e, b, d, c}));
    CollectTreeItems(a, nullptr, level, true);
    EXPECT_EQ(level.size(), 5u) << "no tree, nothing collected";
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
    EXPECT_TRUE(onlyWarnings.get_dlg_item(PlauCtrlV2::kCalculate)->is_window_visible());
    EXPECT_FALSE(onlyWarnings.get_dlg_item(PlauCtrlV2::kCancel)->is_window_visible());
    EXPECT_FALSE(onlyWarnings.get_dlg_item(PlauCtrlV2::kJump)->is_window_enabled()) << "no jump target";

    PlauMessage error;
    error.text = "System\\Auflager 2 besitzt keine Senkfeder";
    error.page = 2;
    messages.Add(error);
    PlauCtrlV2 withError;
    withError.SetMessages(&messages);
    withError.OnInitDialog();
    EXPECT_EQ(withError.get_dlg_item(PlauCtrlV2::kErrors)->get_window_text(), "1");
    EXPECT_EQ(withError.get_dlg_item(PlauCtrlV2::kWarnings)->get_window_text(), "1");
    EXPECT_TRUE(withError.get_dlg_item(PlauCtrlV2::kCancel)->is_window_visible());
    EXPECT_FALSE(withError.get_dlg_item(PlauCtrlV2::kCalculate)->is_window_visible());
    ui::CControl& tree = *withError.get_dlg_item(PlauCtrlV2::kTree);
    EXPECT_EQ(tree.tree_items().size(), 3u) << "one node for the shared part, two leaves";
    tree.select_item(tree.tree_items().back().id);
    withError.on_selection_changed();
    EXPECT_TRUE(withError.get_dlg_item(PlauCtrlV2::kJump)->is_window_enabled());
    withError.on_jump();
    EXPECT_EQ(withError.modal_result(), PlauCtrlV2::kResultJump);
    EXPECT_EQ(withError.GetSelectedMessage().page, 2);
}

// A message that quotes an element of the document is one line of the tree:
// its backslashes are the element's path, not the message's.
TEST_F(PlausibilityDialog, AQuotedElementPathStaysInItsMessage)
{
    const std::string quoted = "Unzulässiger Zahlenwert -1 im Element \"input\\expositionsKlassen\", Attribut \"XM\"";
    CPlauMessages messages;
    for (const std::string& text : {quoted, std::string("System\\Auflager 2 besitzt keine Senkfeder")}) {
        PlauMessage m;
        m.text = text;
        messages.Add(m);
    }
    PlauCtrlV2 check;
    check.SetMessages(&messages);
    check.OnInitDialog();
    const auto& items = check.get_dlg_item(PlauCtrlV2::kTree)->tree_items();
    ASSERT_EQ(items.size(), 3u) << "the quoted message, and the node and leaf of the path";
    EXPECT_EQ(items[0].text, quoted);
    EXPECT_EQ(items[0].parent, 0);
    EXPECT_EQ(items[0].data, 0);
    EXPECT_EQ(items[1].text, "System");
    EXPECT_EQ(items[2].parent, items[1].id);
    EXPECT_EQ(items[2].data, 1);
}

// The messages carry their icons (an error's, a warning's by kind), the
// window its grey bands; the plain window the calculation shows lists every
// text as an error with the last one in view.
TEST_F(PlausibilityDialog, IconsBandsAndThePlainWindow)
{
    CPlauMessages messages;
    PlauMessage error;
    error.text = "System\\Feld 1 hat keine Länge";
    messages.Add(error);
    PlauMessage warning;
    warning.kind = 1;
    warning.level = PlauMessage::kWarning;
    warning.text = "System\\Auflager 1 ist breit";
    messages.Add(warning);
    PlauCtrlV2 check;
    check.SetMessages(&messages);
    check.OnInitDialog();
    EXPECT_EQ(check.caption(), "Plausibilitätskontrolle v.2.0");
    const auto& items = check.get_dlg_item(PlauCtrlV2::kTree)->tree_items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(check.icon_of_item(items[0].id), PlauIcon::None) << "a node has no icon";
    EXPECT_EQ(check.icon_of_item(items[1].id), PlauIcon::Error);
    EXPECT_EQ(check.icon_of_item(items[2].id), PlauIcon::Warning);
    EXPECT_EQ(items[2].data, 1) << "the leaf carries the message's index";
    ASSERT_NE(check.get_dlg_item(PlauCtrlV2::kHeading)->GetFont(), nullptr);
    EXPECT_EQ(check.get_dlg_item(PlauCtrlV2::kHeading)->GetFont()->weight, 700);
    ui::PaintList bands;
    ASSERT_TRUE(check.OnEraseBkgnd({0, 0, 400, 300}, bands));
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].colour, ui::RGB(150, 150, 150));
    EXPECT_EQ(bands[1].rect.bottom, 30) << "top strip 0.1 of 300";
    EXPECT_EQ(bands[2].rect.top, 258) << "bottom strip 0.14 of 300";
    // Enter without a selection does not end the dialog with an empty jump.
    check.get_dlg_item(PlauCtrlV2::kTree)->select_item(0);
    check.OnOK();
    EXPECT_FALSE(check.has_ended());

    install_plausibility_window();
    responder.modalScript = [](ui::CDialog& d) {
        auto& plain = dynamic_cast<CPlauMsgDlg&>(d);
        const ui::CControl& tree = *plain.get_dlg_item(CPlauMsgDlg::kTree);
        EXPECT_FALSE(tree.tree_items().empty());
        EXPECT_EQ(tree.selected_item(), tree.tree_items().back().id) << "the last message in view";
        EXPECT_EQ(plain.icon_of_item(tree.tree_items().back().id), PlauIcon::Error);
        EXPECT_FALSE(plain.get_dlg_item(CPlauMsgDlg::kJump)->is_window_visible());
        plain.OnOK();
        return plain.modal_result();
    };
    LintraData data;
    data.SetDefaults();
    data.m_sProgName = "LintraDINr";
    data.m_sModuleName = "Lintra";
    data.m_hDoc = KVDOM_CreateDoc("");
    data.WriteData(data.m_hDoc);
    const RecalcStatus status = data.Recalc(0, 0);
    set_plausibility_window(nullptr);
    EXPECT_EQ(status.plausible, 0);
    EXPECT_EQ(responder.modals, std::vector<std::string>{"CPlauMsgDlg"});
    KVDOM_CloseDoc(data.m_hDoc);
}

TEST(PageTabs, PagesAreFoundByIdWhateverTheirTab)
{
    ui::CControl tabs(1, ui::ControlKind::Tab);
    CKVRTabCtrl pages(tabs);
    pages.add_page(509, "Vortext");
    pages.add_page(8026, "Steuerwerte");
    tabs.set_cur_sel(0);
    EXPECT_EQ(pages.GetCurrentPage(), 509);
    EXPECT_EQ(pages.SelectPage(8026), 509);
    EXPECT_EQ(tabs.get_cur_sel(), 1);
    EXPECT_EQ(pages.SelectPage(1234), -1);
    EXPECT_EQ(tabs.get_cur_sel(), 1) << "an unknown page changes nothing";

    // The main dialog selects a page tab control's pages by id: the current
    // page again changes nothing, page 0 always calls the page change.
    struct Main : CMainDlgBase {
        int changes = 0;
        void OnTabChanged() override { ++changes; }
    } main;
    pages.add_page(0, "Variablen");
    main.SelectTab(509, pages);
    EXPECT_EQ(tabs.get_cur_sel(), 0);
    EXPECT_EQ(main.changes, 1);
    main.SelectTab(509, pages);
    EXPECT_EQ(main.changes, 1);
    main.SelectTab(0, pages);
    EXPECT_EQ(tabs.get_cur_sel(), 2);
    main.SelectTab(0, pages);
    EXPECT_EQ(main.changes, 3);

    // The plausibility window's jump on that tab control takes the message's
    // page as a page id: 8026 is the second tab, not the 8027th.
    PlauMessage message;
    message.page = 8026;
    PlauCtrlV2::JumpToField(message, &main, &tabs);
    EXPECT_EQ(tabs.get_cur_sel(), 1);
    EXPECT_EQ(main.changes, 4);
}

TEST(PageTabs, APlainTabControlTakesTabIndexesOnceItsPageTabsAreGone)
{
    ui::CControl tabs(1, ui::ControlKind::Tab);
    struct Main : CMainDlgBase {
    } main;
    {
        CKVRTabCtrl pages(tabs);
        pages.add_page(509, "Vortext");
        pages.add_page(8026, "Steuerwerte");
        pages.add_page(8007, "System");
        EXPECT_EQ(page_tabs_of(tabs), &pages);
    }
    EXPECT_EQ(page_tabs_of(tabs), nullptr);
    PlauMessage message;
    message.page = 2;
    PlauCtrlV2::JumpToField(message, &main, &tabs);
    EXPECT_EQ(tabs.get_cur_sel(), 2);
}

}  // namespace
