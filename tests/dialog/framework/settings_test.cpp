// Registry wrapper and program settings over the settings file.
#include "reg_settings.h"
#include "system.h"
#include "ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = folder.path() + "/settings";
        setenv("LINTRA_SETTINGS", file.c_str(), 1);
        sys::reload_settings();
    }
    void TearDown() override
    {
        unsetenv("LINTRA_SETTINGS");
        sys::reload_settings();
    }
    sys::TempFolder folder;
    std::string file;
    ui::ScriptedResponder responder;
};

}  // namespace

TEST_F(Settings, ConnectOpenAndValues)
{
    CRegistry r;
    EXPECT_FALSE(r.Connect(CRegistry::kHkeyCurrentUser, "SERVER"));
    EXPECT_EQ(r.GetErrorCode(), 6);
    ASSERT_TRUE(r.Connect(CRegistry::kHkeyCurrentUser, nullptr));
    EXPECT_EQ(r.GetRegistryName(), "HKEY_CURRENT_USER");
    EXPECT_FALSE(r.GetComputerName().empty());
    EXPECT_FALSE(r.Open("software\\KVR\\Neu", 0));
    ASSERT_TRUE(r.Create("software\\KVR\\Neu"));
    ASSERT_TRUE(r.SetStringValue("a", std::string(2047, 'x')));
    ASSERT_TRUE(r.SetDWordValue("d", 7));
    ASSERT_TRUE(r.SetStringValue("long", std::string(2048, 'y')));
    r.Close();

    ASSERT_TRUE(r.Connect(CRegistry::kHkeyCurrentUser, nullptr));
    ASSERT_TRUE(r.Open("software\\KVR\\Neu", 0));
    std::string text = "old";
    EXPECT_TRUE(r.GetStringValue("a", text));
    EXPECT_EQ(text.size(), 2047u);
    EXPECT_FALSE(r.GetStringValue("long", text));  // beyond the read buffer
    EXPECT_EQ(text, "");
    EXPECT_FALSE(r.GetStringValue(nullptr, text));
    EXPECT_EQ(r.GetErrorCode(), 87);
    unsigned long d = 0;
    EXPECT_TRUE(r.GetDWordValue("d", d));
    EXPECT_EQ(d, 7u);
    EXPECT_EQ(r.GetStringValueOrDefault("fehlt", "x"), "x");
    EXPECT_TRUE(r.DeleteValue("d"));
    d = 3;
    EXPECT_FALSE(r.GetDWordValue("d", d));
    EXPECT_EQ(d, 3u);  // untouched
}

TEST_F(Settings, TypedReadsWritesAndDefaults)
{
    int zoom = 0;
    CRegSettings::GetInt("eTEX", "iZoom", &zoom, 9);
    EXPECT_EQ(zoom, 9);
    ASSERT_TRUE(CRegSettings::SetInt("eTEX", "iZoom", 12));
    EXPECT_EQ(sys::get_setting_string("software\\KVR\\Vektra2005\\eTEX", "iZoom").value_or(""), "12");
    CRegSettings::GetInt("eTEX", "iZoom", &zoom, 9);
    EXPECT_EQ(zoom, 12);

    ASSERT_TRUE(CRegSettings::SetDouble("", "graficFactor", 1.5));
    EXPECT_EQ(sys::get_setting_string(CRegSettings::kProgramKey, "graficFactor").value_or(""), "1.5");
    ASSERT_TRUE(CRegSettings::SetString("", "graficFactor", "abc"));
    double factor = 0;
    CRegSettings::GetDouble("", "graficFactor", &factor, 1.0);
    EXPECT_EQ(factor, 1.0);

    // A value of another type (binary) reads as the default.
    ASSERT_TRUE(sys::set_setting_binary(CRegSettings::kProgramKey, "bSaveAlways", {1, 2, 3}));
    int save = -1;
    CRegSettings::GetInt("", "bSaveAlways", &save, 0);
    EXPECT_EQ(save, 0);
    std::string text;
    CRegSettings::GetString("", "bSaveAlways", text, "dflt");
    EXPECT_EQ(text, "dflt");

    CRegSettings::GetString("", "KVR Eingabe", text, "deutsch", "software\\KVR\\LOC");
    EXPECT_EQ(text, "deutsch");
    EXPECT_EQ(CRegSettings::GetDefaultNorm(), "DIN");
    ASSERT_TRUE(CRegSettings::SetString("", "defaultNorm", "", CRegSettings::kVidorKey));
    EXPECT_EQ(CRegSettings::GetDefaultNorm(), "DIN");
    ASSERT_TRUE(CRegSettings::SetString("", "defaultNorm", "EC2", CRegSettings::kVidorKey));
    EXPECT_EQ(CRegSettings::GetDefaultNorm(), "EC2");
    EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(Settings, UnwritableSettingsAreReported)
{
    // A settings file that cannot be read is never overwritten: the write is
    // refused with the message and nothing is stored.
    {
        std::ofstream out(file);
        out << "\x01 not a settings file \x02\n[[[";
    }
    sys::reload_settings();
    if (sys::settings_error().empty()) GTEST_SKIP() << "the file was accepted";
    EXPECT_FALSE(CRegSettings::SetInt("eTEX", "iZoom", 3));
    ASSERT_EQ(responder.boxes.size(), 1u);
    // The box names the file, where the user can look for the cause.
    EXPECT_EQ(responder.boxes[0],
              "Fehler beim Anlegen des Registry-Schlüssels 'iZoom' in 'software\\KVR\\Vektra2005\\eTEX'\n"
              "Die Einstellungen liegen in der Datei " +
                  file + ".");
}

TEST_F(Settings, ResolvePath)
{
    ASSERT_TRUE(CRegSettings::SetString("", "ProjectDir", "/home/p", CRegSettings::kVidorKey));
    std::string path = "[$HCU\\software\\KVR\\VidorUZU\\ProjectDir]/pi";
    CRegSettings::ResolvePath(path);
    EXPECT_EQ(path, "/home/p/pi");
    path = "[$software\\KVR\\VidorUZU\\ProjectDir]/x";
    CRegSettings::ResolvePath(path);
    EXPECT_EQ(path, "/home/p/x");
    path = "/plain/path";
    CRegSettings::ResolvePath(path);
    EXPECT_EQ(path, "/plain/path");
    path = "[$HCU\\software\\KVR\\VidorUZU\\Missing]/pi";
    CRegSettings::ResolvePath(path);
    EXPECT_EQ(path, "/pi");
    path = "[$HLM\\software\\KVR\\VidorUZU\\ProjectDir]/pi";  // no machine hive here
    CRegSettings::ResolvePath(path);
    EXPECT_EQ(path, "/pi");
}

// Lists and byte blocks: read into a buffer sized by the last QueryInfo, so a
// read before it (or of a value that grew since) fails; a list ends at its
// empty string.
TEST_F(Settings, StringArraysBinaryValuesAndQueryInfo)
{
    CRegistry r;
    ASSERT_TRUE(r.Connect(CRegistry::kHkeyCurrentUser, nullptr));
    ASSERT_TRUE(r.Create("software\\KVR\\Listen"));
    ASSERT_TRUE(r.SetStringArrayValue("normen", {"DIN", "EC", "SIA"}));
    ASSERT_TRUE(r.SetBinaryValue("block", {1, 0, 2, 255}));
    ASSERT_TRUE(r.SetStringValue("text", "abc"));
    std::vector<std::string> list;
    EXPECT_FALSE(r.GetStringArrayValue("normen", list));  // Create runs no QueryInfo
    EXPECT_EQ(r.GetErrorCode(), CRegistry::kMoreData);

    ASSERT_TRUE(r.QueryInfo());
    EXPECT_EQ(r.GetNumberOfValues(), 3u);
    EXPECT_EQ(r.longest_value_data(), 12u);  // "DIN\0EC\0SIA\0\0"
    EXPECT_EQ(r.longest_value_name(), 6u);
    ASSERT_TRUE(r.GetStringArrayValue("normen", list));
    EXPECT_EQ(list, (std::vector<std::string>{"DIN", "EC", "SIA"}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(r.GetBinaryValue("block", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 0, 2, 255}));
    unsigned long type = 0, size = 0;
    ASSERT_TRUE(r.QueryValue("text", type, size));
    EXPECT_EQ(type, CRegistry::kRegSz);
    EXPECT_EQ(size, 4u);  // with its zero
    EXPECT_FALSE(r.QueryValue("fehlt", type, size));
    EXPECT_FALSE(r.QueryValue(nullptr, type, size));
    EXPECT_EQ(r.GetErrorCode(), 87);

    // A value longer than the buffer of the last QueryInfo cannot be read.
    ASSERT_TRUE(r.SetBinaryValue("block", std::vector<std::uint8_t>(40, 7)));
    EXPECT_FALSE(r.GetBinaryValue("block", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 0, 2, 255}));  // untouched
    ASSERT_TRUE(r.QueryInfo());
    EXPECT_TRUE(r.GetBinaryValue("block", bytes));

    // A list stops at its first empty string; a dword through SetValue is four bytes.
    ASSERT_TRUE(r.SetStringArrayValue("kurz", {"A", "", "B"}));
    ASSERT_TRUE(r.QueryInfo());
    ASSERT_TRUE(r.GetStringArrayValue("kurz", list));
    EXPECT_EQ(list, (std::vector<std::string>{"A"}));
    const std::uint8_t four[] = {0x10, 0x27, 0, 0};
    ASSERT_TRUE(r.SetValue("zahl", CRegistry::kRegDword, four, 4));
    unsigned long d = 0;
    ASSERT_TRUE(r.GetDWordValue("zahl", d));
    EXPECT_EQ(d, 10000u);
    EXPECT_FALSE(r.SetValue("zahl", CRegistry::kRegDword, four, 3));
    EXPECT_FALSE(r.SetValue(nullptr, CRegistry::kRegSz, "x", 2));
}

// The folders: the installation folder is the parent of the program's own,
// the shared data folder comes from LINTRA_SHARED_DATA, the current folder
// has no trailing slash.
TEST_F(Settings, ProgramFolders)
{
    const std::string exe = GetExeDir();
    EXPECT_EQ(exe, sys::executable_folder());
    EXPECT_EQ(GetProgramDir() + exe.substr(exe.rfind('/')), exe);
    setenv("LINTRA_SHARED_DATA", folder.path().c_str(), 1);
    EXPECT_EQ(GetCommonAppDataDir(), folder.path());
    unsetenv("LINTRA_SHARED_DATA");

    const std::string before = GetCurrentDirString();
    EXPECT_TRUE(SetCurrentDir(folder.path() + "/"));
    char real[4096];
    ASSERT_NE(::realpath(folder.path().c_str(), real), nullptr);
    EXPECT_EQ(GetCurrentDir(), std::string(real));
    EXPECT_FALSE(SetCurrentDir(folder.path() + "/fehlt"));
    EXPECT_TRUE(SetCurrentDir("/"));
    EXPECT_EQ(GetCurrentDirString(), "/");
    EXPECT_TRUE(SetCurrentDir(before));
}
