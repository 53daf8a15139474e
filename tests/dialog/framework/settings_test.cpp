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
        sys::ReloadSettings();
    }
    void TearDown() override
    {
        unsetenv("LINTRA_SETTINGS");
        sys::ReloadSettings();
    }
    sys::TempFolder folder;
    std::string file;
    ui::ScriptedResponder responder;
};

}  // namespace

TEST_F(Settings, ConnectOpenAndValues)
{
    CRegistry r;
    EXPECT_FALSE(r.Connect(CRegistry::HKEY_CURRENT_USER, "SERVER"));
    EXPECT_EQ(r.GetErrorCode(), 6);
    ASSERT_TRUE(r.Connect(CRegistry::HKEY_CURRENT_USER, nullptr));
    EXPECT_EQ(r.GetRegistryName(), "HKEY_CURRENT_USER");
    EXPECT_FALSE(r.GetComputerName().empty());
    EXPECT_FALSE(r.Open("software\\KVR\\Neu", 0));
    ASSERT_TRUE(r.Create("software\\KVR\\Neu"));
    ASSERT_TRUE(r.SetStringValue("a", std::string(2047, 'x')));
    ASSERT_TRUE(r.SetDWordValue("d", 7));
    ASSERT_TRUE(r.SetStringValue("long", std::string(2048, 'y')));
    r.Close();

    ASSERT_TRUE(r.Connect(CRegistry::HKEY_CURRENT_USER, nullptr));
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
    EXPECT_EQ(sys::GetSettingString("software\\KVR\\Vektra2005\\eTEX", "iZoom").value_or(""), "12");
    CRegSettings::GetInt("eTEX", "iZoom", &zoom, 9);
    EXPECT_EQ(zoom, 12);

    ASSERT_TRUE(CRegSettings::SetDouble("", "graficFactor", 1.5));
    EXPECT_EQ(sys::GetSettingString(CRegSettings::kProgramKey, "graficFactor").value_or(""), "1.5");
    ASSERT_TRUE(CRegSettings::SetString("", "graficFactor", "abc"));
    double factor = 0;
    CRegSettings::GetDouble("", "graficFactor", &factor, 1.0);
    EXPECT_EQ(factor, 1.0);

    // A value of another type (binary) reads as the default.
    ASSERT_TRUE(sys::SetSettingBinary(CRegSettings::kProgramKey, "bSaveAlways", {1, 2, 3}));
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
    sys::ReloadSettings();
    if (sys::SettingsError().empty()) GTEST_SKIP() << "the file was accepted";
    EXPECT_FALSE(CRegSettings::SetInt("eTEX", "iZoom", 3));
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0],
              "Fehler beim Anlegen des Registry-Schlüssels 'iZoom' in 'software\\KVR\\Vektra2005\\eTEX'");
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
