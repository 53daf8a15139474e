// Main dialog base, control layout arithmetic and document templates.
#include "dialog_base.h"
#include "file_services.h"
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
    const CCtrlLayout::Rect r = layout.placement(0);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right - r.left, 489);
    EXPECT_EQ(r.bottom - r.top, 289);
    EXPECT_EQ(layout.placement(2).left, 249);  // 50 % of 500
    EXPECT_EQ(moved, 3);
    layout.Apply({0, 0, 400, 300});
    // 100 % of 400 is 399: x from 319 to 394, y from 10 to 30.
    const CCtrlLayout::Rect s = layout.placement(1);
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

    // No template and no destination: no document, no file.
    const std::string destination = folder.path() + "/Pos.kvx";
    EXPECT_EQ(CreateDocFromTemplate("LintraDINr", "Lintra", destination), 0);
    EXPECT_FALSE(fs::exists(destination));
    // No template: a read-only destination is used as it stands, made
    // writable (its time kept) and opened.
    {
        const int32_t old = KVDOM_CreateDoc("root");
        KVDOM_SetString(KVDOM_GetRootElement(old), "progname", "Alt");
        KVDOM_SetString(KVDOM_GetRootElement(old), "modulename", "Lintra");
        ASSERT_EQ(KVDOM_SaveDocAs(old, destination.c_str()), 1);
        KVDOM_CloseDoc(old);
    }
    fs::permissions(destination, fs::perms::owner_read);
    const auto time = fs::last_write_time(destination);
    const int32_t opened = CreateDocFromTemplate("LintraDINr", "Lintra", destination);
    ASSERT_NE(opened, 0);
    EXPECT_EQ(kvdom::GetString(KVDOM_GetRootElement(opened), "progname"), "Alt");
    KVDOM_CloseDoc(opened);
    EXPECT_NE(fs::status(destination).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(fs::last_write_time(destination), time);
    fs::permissions(destination, fs::perms::owner_read);

    // With a template: copied over it, writable, opened.
    const int32_t doc = KVDOM_CreateDoc("root");
    KVDOM_SetString(KVDOM_GetRootElement(doc), "progname", "LintraDINr");
    KVDOM_SetString(KVDOM_GetRootElement(doc), "modulename", "Lintra");
    ASSERT_EQ(KVDOM_SaveDocAs(doc, GetTemplatePath("LintraDINr", "Lintra").c_str()), 1);
    KVDOM_CloseDoc(doc);
    const int32_t created = CreateDocFromTemplate("LintraDINr", "Lintra", destination);
    ASSERT_NE(created, 0);
    EXPECT_EQ(kvdom::GetString(KVDOM_GetRootElement(created), "progname"), "LintraDINr");
    EXPECT_NE(fs::status(destination).permissions() & fs::perms::owner_write, fs::perms::none);
    KVDOM_CloseDoc(created);
    unsetenv("LINTRA_SETTINGS");
    sys::reload_settings();
}

// The buffered copy: an empty source gives an empty copy; a missing one
// copies nothing; a copy takes the source's contents over a longer file.
TEST(BufferedCopy, EmptyMissingAndOverwritten)
{
    sys::TempFolder folder;
    const std::string empty = folder.path() + "/empty", copy = folder.path() + "/copy";
    std::ofstream(empty).close();
    EXPECT_TRUE(CopyFileBuffered(copy, empty));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(fs::file_size(copy), 0u);
    EXPECT_FALSE(CopyFileBuffered(folder.path() + "/other", folder.path() + "/missing"));
    EXPECT_FALSE(fs::exists(folder.path() + "/other"));
    // More than one block (64 KiB) over a longer destination.
    const std::string source = folder.path() + "/source";
    std::string bytes(65536 + 100, 'x');
    bytes.back() = 'y';
    std::ofstream(source, std::ios::binary) << bytes;
    std::ofstream(copy, std::ios::binary) << std::string(200000, 'z');
    EXPECT_TRUE(CopyFileBuffered(copy, source));
    std::ifstream in(copy, std::ios::binary);
    const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, bytes);
    EXPECT_EQ(fs::last_write_time(copy), fs::last_write_time(source));
}
