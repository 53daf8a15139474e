// Main dialog base, control layout arithmetic and document templates.
#include "dialog_base.h"
#include "kvdom.h"
#include "reg_settings.h"
#include "system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(CtrlLayout, Arithmetic)
{
    CCtrlLayout layout;
    int moved = 0;
    layout.set_mover([&](const void*, const CCtrlLayout::Rect&) { ++moved; });
    const int a = 0, b = 0, c = 0;
    layout.Add(&a, 0, 0, 100, 100, 5, 5, -5, -5);
    layout.Add(&b, 100, 0, 100, 0, -80, 10, -5, 30);
    layout.Add(&c, 50, 50, 50, 50, 0, 0, 0, 0);
    layout.Apply({0, 0, 500, 300});
    // 100 % of 500 is 499 (the factor 0.01 in single precision, truncated):
    // (5, 5) with size 489 x 289.
    const CCtrlLayout::Rect r = layout.Placement(0);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right - r.left, 489);
    EXPECT_EQ(r.bottom - r.top, 289);
    EXPECT_EQ(layout.Placement(2).left, 249);  // 50 % of 500
    EXPECT_EQ(moved, 3);
    layout.Apply({0, 0, 400, 300});
    // 100 % of 400 is 399: x from 319 to 394, y from 10 to 30.
    const CCtrlLayout::Rect s = layout.Placement(1);
    EXPECT_EQ(s.left, 319);
    EXPECT_EQ(s.right, 394);
    EXPECT_EQ(s.top, 10);
    EXPECT_EQ(s.bottom, 30);
    layout.Apply({0, 0, 0, 300});  // minimised: nothing moves
    EXPECT_EQ(moved, 6);
}

// A child's rectangle relative to its parent's outer rectangle, from the
// screen rectangles the front end gives; an unknown window leaves rect alone.
TEST(CtrlLayout, ChildRectRelativeToTheParent)
{
    CCtrlLayout layout;
    const int dialog = 0, edit = 0, gone = 0;
    CCtrlLayout::Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(layout.GetChildRect(&dialog, &edit, rect)) << "no front end";
    layout.set_locator([&](const void* window, CCtrlLayout::Rect& screen) {
        if (window == &dialog)
            screen = {100, 50, 700, 450};
        else if (window == &edit)
            screen = {130, 90, 330, 112};
        else
            return false;
        return true;
    });
    ASSERT_TRUE(layout.GetChildRect(&dialog, &edit, rect));
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 230);
    EXPECT_EQ(rect.bottom, 62);
    const CCtrlLayout::Rect before = rect;
    EXPECT_FALSE(layout.GetChildRect(&dialog, &gone, rect));
    EXPECT_FALSE(layout.GetChildRect(nullptr, &edit, rect));
    EXPECT_EQ(rect.left, before.left);
    EXPECT_EQ(rect.bottom, before.bottom);
}

TEST(MainDlgBase, TabsEnterAndEscape)
{
    struct Dlg : CMainDlgBase {
        void OnTabChanged() override { ++changes; }
        int changes = 0;
    } dlg;
    ui::CControl& tab = dlg.add_control(1, ui::ControlKind::Tab);
    for (const char* t : {"System", "Querschnitte", "Lasten"}) tab.add_string(t);
    dlg.SelectTab(2, tab);
    EXPECT_EQ(tab.get_cur_sel(), 2);
    EXPECT_EQ(dlg.changes, 1);
    dlg.SelectTab(2, tab);
    EXPECT_EQ(dlg.changes, 1);
    dlg.SelectTab(0, tab);
    dlg.SelectTab(0, tab);
    EXPECT_EQ(dlg.changes, 3);
    dlg.OnOK();
    dlg.OnCancel();
    EXPECT_FALSE(dlg.has_ended());
}

TEST(Templates, PathAndRefusalWithoutTemplate)
{
    sys::TempFolder folder;
    const std::string settings = folder.path() + "/settings";
    setenv("LINTRA_SETTINGS", settings.c_str(), 1);
    sys::reload_settings();
    EXPECT_EQ(GetTemplatePath("LintraDINr", ""), GetUserDataDir() + "/Vorlagen/KV-LintraDINr Vorbelegung.kvx");
    // The shared "kvr" folder when it exists, else the installation folder.
    setenv("LINTRA_SHARED_DATA", folder.path().c_str(), 1);
    EXPECT_EQ(GetUserDataDir(), sys::installation_folder());
    ASSERT_EQ(::mkdir((folder.path() + "/kvr").c_str(), 0700), 0);
    EXPECT_EQ(GetUserDataDir(), folder.path() + "/kvr");
    unsetenv("LINTRA_SHARED_DATA");
    ASSERT_TRUE(CRegSettings::SetString("", "VorlagenDir", folder.path(), "software\\KVR\\INI\\start"));
    EXPECT_EQ(GetTemplatePath("LintraDINr", "Lintra"), folder.path() + "/KV-LintraDINr_Lintra Vorbelegung.kvx");

    // No template: refused, and a read-only destination stays as it was.
    const std::string destination = folder.path() + "/Pos.kvx";
    std::ofstream(destination) << "alt";
    fs::permissions(destination, fs::perms::owner_read);
    EXPECT_EQ(CreateDocFromTemplate("LintraDINr", "Lintra", destination), 0);
    EXPECT_EQ(fs::status(destination).permissions() & fs::perms::owner_write, fs::perms::none);

    // With a template: copied over it, writable, opened.
    const int32_t doc = KVDOM_CreateDoc("root");
    KVDOM_SetString(KVDOM_GetRootElement(doc), "progname", "LintraDINr");
    KVDOM_SetString(KVDOM_GetRootElement(doc), "modulename", "Lintra");
    ASSERT_EQ(KVDOM_SaveDocAs(doc, GetTemplatePath("LintraDINr", "Lintra").c_str()), 1);
    KVDOM_CloseDoc(doc);
    const int32_t created = CreateDocFromTemplate("LintraDINr", "Lintra", destination);
    ASSERT_NE(created, 0);
    EXPECT_NE(fs::status(destination).permissions() & fs::perms::owner_write, fs::perms::none);
    KVDOM_CloseDoc(created);
    unsetenv("LINTRA_SETTINGS");
    sys::reload_settings();
}
