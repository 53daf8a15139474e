// The settings file: values survive a save and a fresh read, key paths work
// as registry paths, the file is found where the user expects it, and a
// damaged or unwritable file loses nothing.
#include "system.h"
#include "test_env.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : env_("LINTRA_SETTINGS", (dir_.path() + "/cfg/settings").c_str()) { sys::reload_settings(); }
    ~SettingsTest() override { sys::reload_settings(); }

    fs::path file() const { return dir_.path() + "/cfg/settings"; }

    sys::TempFolder dir_;
    ScopedEnv env_;
};

TEST_F(SettingsTest, ValuesOfEveryTypeSurviveSaveAndFreshRead)
{
    const std::string awkward = "C:\\Daten\\\"Projekt\" Nr. 1\nzweite Zeile\tFeldl\xC3\xA4nge\x01\x7f Ende";
    const std::vector<std::uint8_t> blob{0x00, 0xFF, 0x10, 0x0A};
    ASSERT_TRUE(sys::set_setting_string("software\\KVR\\VidorUZU", "Projekt", awkward));
    ASSERT_TRUE(sys::set_setting_dword("software\\KVR\\Vektra2005", "SaveBeforeCalc", 1));
    ASSERT_TRUE(sys::set_setting_dword("software\\KVR\\Vektra2005", "Max", 0xFFFFFFFFu));
    ASSERT_TRUE(sys::set_setting_binary("software\\KVR\\Vektra2005", "Layout", blob));
    ASSERT_TRUE(sys::set_setting_binary("software\\KVR\\Vektra2005", "Empty", {}));
    ASSERT_TRUE(sys::set_setting_string("software\\KVR", "", "unnamed"));

    sys::reload_settings();  // read back from the file, not from memory
    EXPECT_EQ(sys::get_setting_string("software\\KVR\\VidorUZU", "Projekt"), awkward);
    EXPECT_EQ(sys::get_setting_dword("software\\KVR\\Vektra2005", "SaveBeforeCalc"), 1u);
    EXPECT_EQ(sys::get_setting_dword("software\\KVR\\Vektra2005", "Max"), 0xFFFFFFFFu);
    EXPECT_EQ(sys::get_setting_binary("software\\KVR\\Vektra2005", "Layout"), blob);
    EXPECT_EQ(sys::get_setting_binary("software\\KVR\\Vektra2005", "Empty"), std::vector<std::uint8_t>{});
    EXPECT_EQ(sys::get_setting_string("software\\KVR", ""), "unnamed");
    EXPECT_EQ(sys::setting_names("software\\KVR\\Vektra2005"),
              (std::vector<std::string>{"SaveBeforeCalc", "Max", "Layout", "Empty"}));
    EXPECT_EQ(sys::settings_error(), "");

    // A plain text a person can read and edit.
    const std::string text = ReadFile(file());
    EXPECT_NE(text.find("[software\\KVR\\Vektra2005]\n\"SaveBeforeCalc\"=dword:00000001\n"), std::string::npos);
    EXPECT_NE(text.find("\"Layout\"=hex:00,ff,10,0a\n"), std::string::npos);
    // Control characters are written as escapes, so every value stays on its line.
    EXPECT_NE(text.find("Feldl\xC3\xA4nge\\x01\\x7f Ende\"\n"), std::string::npos);
}

TEST_F(SettingsTest, KeyPathsAndNamesIgnoreCaseAndStraySeparators)
{
    ASSERT_TRUE(sys::set_setting_string("software\\KVR\\Vektra2005", "AngleUnit", "Grad"));
    for (const char* key : {"SOFTWARE\\kvr\\vektra2005", "\\software\\KVR\\Vektra2005\\", "software\\\\KVR\\Vektra2005",
                            "software/KVR/Vektra2005"})
        EXPECT_EQ(sys::get_setting_string(key, "angleunit"), "Grad") << key;

    // Another key and another type give nothing.
    EXPECT_FALSE(sys::get_setting_string("software\\KVR", "AngleUnit"));
    EXPECT_FALSE(sys::get_setting_dword("software\\KVR\\Vektra2005", "AngleUnit"));

    // Writing under another spelling replaces the one value.
    ASSERT_TRUE(sys::set_setting_string("Software\\kvr\\VEKTRA2005", "ANGLEUNIT", "Gon"));
    sys::reload_settings();
    EXPECT_EQ(sys::setting_names("software\\KVR\\Vektra2005"), std::vector<std::string>{"AngleUnit"});
    EXPECT_EQ(sys::get_setting_string("software\\KVR\\Vektra2005", "AngleUnit"), "Gon");

    ASSERT_TRUE(sys::delete_setting("software\\KVR\\Vektra2005", "angleUnit"));
    sys::reload_settings();
    EXPECT_FALSE(sys::get_setting("software\\KVR\\Vektra2005", "AngleUnit"));
}

TEST_F(SettingsTest, ChangeSavedByAnotherProgramIsSeenAndKept)
{
    ASSERT_TRUE(sys::set_setting_string("software\\KVR", "LOC", "de"));
    EXPECT_EQ(sys::get_setting_string("software\\KVR", "LOC"), "de");
    // Another program replaces the file, as every save does.
    const fs::path other = file().string() + ".other";
    std::ofstream(other) << "[software\\KVR]\n\"LOC\"=\"en\"\n\"User\"=\"abc\"\n";
    fs::rename(other, file());

    EXPECT_EQ(sys::get_setting_string("software\\KVR", "LOC"), "en");
    ASSERT_TRUE(sys::set_setting_string("software\\KVR\\Vektra2005", "SaveBeforeCalc", "1"));
    sys::reload_settings();
    EXPECT_EQ(sys::get_setting_string("software\\KVR", "User"), "abc");
    EXPECT_EQ(sys::get_setting_string("software\\KVR\\Vektra2005", "SaveBeforeCalc"), "1");
}

TEST_F(SettingsTest, HandWrittenFileIsRead)
{
    fs::create_directories(file().parent_path());
    std::ofstream(file()) << "# written by hand\n\n"
                             "[software\\KVR]\n"
                             "  \"LOC\" = \"en\"\n"
                             "; another comment\n"
                             "[software\\KVR\\INI\\start]\n"
                             "\"Vorlagen\"=\"/srv/vorlagen\"\r\n"
                             "\"Farbe1\"=dword:ff\n";
    sys::reload_settings();
    EXPECT_EQ(sys::settings_error(), "");
    EXPECT_EQ(sys::get_setting_string("software\\KVR", "LOC"), "en");
    EXPECT_EQ(sys::get_setting_string("software\\KVR\\INI\\start", "Vorlagen"), "/srv/vorlagen");
    EXPECT_EQ(sys::get_setting_dword("software\\KVR\\INI\\start", "Farbe1"), 0xFFu);
}

TEST_F(SettingsTest, DamagedFileIsReportedAndNeverOverwritten)
{
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"\"Name\"=\"x\"\n", "line 1: value outside a key"},
        {"[a]\nName=\"x\"\n", "line 2: value name is not quoted"},
        {"[a]\n\"Name\"=\"x\n", "line 2: value is not"},
        {"[a]\n\"Name\"=dword:123456789\n", "line 2: value is not"},
        {"[a]\n\n\"Name\"=hex:1,2\n", "line 3: value is not"},
        {"[a\n", "line 1: key without closing ']'"},
    };
    for (const auto& c : cases) {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::trunc) << c.text;
        sys::reload_settings();
        const std::string error = sys::settings_error();
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find("damaged"), std::string::npos);

        std::string why;
        EXPECT_FALSE(sys::set_setting_string("software\\KVR", "LOC", "en", &why));
        EXPECT_NE(why.find("nothing is saved"), std::string::npos) << why;
        EXPECT_EQ(ReadFile(file()), c.text);
    }
}

TEST_F(SettingsTest, FailedSaveKeepsOldFileAndOldValues)
{
    ASSERT_TRUE(sys::set_setting_string("software\\KVR", "LOC", "de"));
    // Make the file's folder unusable: replace it by a plain file.
    const fs::path cfg = file().parent_path();
    const std::string before = ReadFile(file());
    {
        ScopedEnv elsewhere("LINTRA_SETTINGS", (cfg / "settings" / "below-a-file").c_str());
        std::string why;
        EXPECT_FALSE(sys::set_setting_string("software\\KVR", "LOC", "en", &why));
        EXPECT_NE(why.find("cannot be"), std::string::npos) << why;
        EXPECT_FALSE(sys::get_setting("software\\KVR", "LOC"));
    }
    EXPECT_EQ(sys::get_setting_string("software\\KVR", "LOC"), "de");
    EXPECT_EQ(ReadFile(file()), before);
    // Nothing but the settings file is left in its folder.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(cfg)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings"});
}

TEST_F(SettingsTest, LinkedFileStaysALinkAndModeIsKept)
{
    const fs::path real = fs::path(dir_.path()) / "dotfiles" / "lintra-settings";
    fs::create_directories(real.parent_path());
    std::ofstream(real) << "[software\\KVR]\n\"LOC\"=\"de\"\n";
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directories(file().parent_path());
    fs::create_symlink(real, file());
    sys::reload_settings();

    ASSERT_TRUE(sys::set_setting_string("software\\KVR", "LOC", "en"));
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_NE(ReadFile(real).find("\"LOC\"=\"en\""), std::string::npos);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SettingsTest, KeysThatCannotBeWrittenAreRefused)
{
    for (const char* key : {"", "\\", "software\\a]b", "software\nKVR"}) {
        std::string why;
        EXPECT_FALSE(sys::set_setting_string(key, "x", "y", &why)) << key;
        EXPECT_NE(why.find("not a valid key"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(file()));
}

TEST(SettingsPathTest, EnvironmentDecidesWhereTheFileLies)
{
    struct Case {
        const char* settings;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/own", "/cfg", "/home/u", "/x/own"},
        {nullptr, "/cfg", "/home/u", "/cfg/lintra/settings"},
        {"", "/cfg", "/home/u", "/cfg/lintra/settings"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/lintra/settings"},
        {nullptr, "relative/cfg", "/home/u", "/home/u/.config/lintra/settings"},
    };
    for (const auto& c : cases) {
        ScopedEnv s("LINTRA_SETTINGS", c.settings);
        ScopedEnv x("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(sys::settings_path(), c.expected);
    }
}

}  // namespace
