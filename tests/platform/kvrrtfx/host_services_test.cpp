// Host services: the keys the calculation asks for, answered from the run's
// position and from the settings file; the session start text.
#include "kvrrtfx.h"

#include "system.h"
#include "test_env.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The answer to a key as the calculation takes it: the first max(n, 0)
// characters of a 256-character buffer.
std::string Ask(const char* key, int* result = nullptr)
{
    char buf[256];
    std::memset(buf, ' ', sizeof buf);
    const int n = kvr_info(key, buf, sizeof buf);
    if (result) *result = n;
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

class HostServicesTest : public ::testing::Test {
protected:
    HostServicesTest() : settings_("LINTRA_SETTINGS", (dir_.path() + "/settings").c_str())
    {
        sys::reload_settings();
        kvr_host_reset();
    }
    ~HostServicesTest() override
    {
        kvr_host_reset();
        sys::reload_settings();
    }

    sys::TempFolder dir_;
    ScopedEnv settings_;
};

TEST_F(HostServicesTest, PathsOfThePositionDocument)
{
    kvr_host_set_position("/p/proj/Pos 1.bew.kvx", nullptr);
    struct Case {
        const char* key;
        const char* answer;
    };
    const Case cases[] = {
        {"file/dpfe", "/p/proj/Pos 1.bew.kvx"},
        {"file/dpf", "/p/proj/Pos 1.bew"},
        {"file/dp", "/p/proj/"},
        {"file/f", "/p/proj/Pos 1.bew"},
        {"FILE/f", "/p/proj/Pos 1.bew"},
        {"file/fe", "Pos 1.bew.kvx"},
        {"projekt", "/p/proj"},
        {"Projekt", "/p/proj"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ask(c.key), c.answer) << c.key;

    kvr_host_set_position("/p/proj/pos2.kvx", "/p");
    EXPECT_EQ(Ask("projekt"), "/p");
    EXPECT_EQ(Ask("file/dpf"), "/p/proj/pos2");
}

TEST_F(HostServicesTest, RelativeDocumentPathBecomesAbsolute)
{
    kvr_host_set_position("sub/../pos.kvx", nullptr);
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(Ask("file/dpfe"), cwd + "/pos.kvx");
    EXPECT_EQ(Ask("file/dp"), cwd + "/");
}

TEST_F(HostServicesTest, UnknownKeyHasNoAnswerAndLeavesTheBuffer)
{
    char buf[16] = "unchanged";
    EXPECT_LT(kvr_info("file/dpfe", buf, sizeof buf), 0);  // no position yet
    EXPECT_LT(kvr_info("gets/Lister", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "unchanged");
    EXPECT_LT(kvr_info(nullptr, buf, sizeof buf), 0);
    EXPECT_LT(kvr_info("", buf, sizeof buf), 0);
    EXPECT_LT(kvr_info("projekt", nullptr, 16), 0);
}

TEST_F(HostServicesTest, LongAnswerIsCutToTheBuffer)
{
    const std::string deep = "/p/" + std::string(300, 'x') + "/pos.kvx";
    kvr_host_set_position(deep.c_str(), nullptr);
    char buf[257];
    buf[256] = '#';
    EXPECT_EQ(kvr_info("file/dpfe", buf, 256), 256);
    EXPECT_EQ(std::string(buf, 256), deep.substr(0, 256));
    EXPECT_EQ(buf[256], '#');  // nothing written past the capacity

    char small[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(kvr_info("file/fe", small, 0), 0);
    EXPECT_EQ(small[0], 'a');
    EXPECT_EQ(kvr_info("file/fe", small, 3), 3);
    EXPECT_EQ(std::string(small, 4), "posd");
}

TEST_F(HostServicesTest, OptionsDataPathsAndLetterheadFromTheSettings)
{
    const char* info = "software\\KVR\\Vektra2005\\HostInfo";
    ASSERT_TRUE(sys::set_setting_string(info, "Common", "/srv/kvr/common"));
    ASSERT_TRUE(sys::set_setting_string(info, "gets/Material", "/srv/kvr/common/Mate.Kvr"));
    ASSERT_TRUE(sys::set_setting_dword(info, "Option/Quick", 1));
    ASSERT_TRUE(sys::set_setting_string(info, "Briefkopf/1", "Ingenieurb\xC3\xBCro Muster"));
    ASSERT_TRUE(sys::set_setting_binary(info, "Option/alt", {1}));

    EXPECT_EQ(Ask("Common"), "/srv/kvr/common");
    EXPECT_EQ(Ask("GETS/MATERIAL"), "/srv/kvr/common/Mate.Kvr");
    EXPECT_EQ(Ask("Option/Quick"), "1");
    EXPECT_EQ(Ask("Briefkopf/1"), "Ingenieurb\xC3\xBCro Muster");
    int result = 0;
    Ask("Option/alt", &result);  // a binary value is no answer
    EXPECT_LT(result, 0);

    // A value set for the run answers before the settings, until it is removed.
    EXPECT_EQ(kvr_set_info("common", "/run/common"), 1);
    EXPECT_EQ(Ask("Common"), "/run/common");
    EXPECT_EQ(kvr_set_info("COMMON", nullptr), 1);
    EXPECT_EQ(Ask("Common"), "/srv/kvr/common");
    EXPECT_EQ(kvr_set_info("", "x"), 0);
    EXPECT_EQ(kvr_set_info(nullptr, "x"), 0);
}

TEST_F(HostServicesTest, SessionStartText)
{
    struct Case {
        const char* command;
        int accepted;
        int noForm;
    };
    const Case cases[] = {
        {"LintraDINr.dll \"/p/proj/pos1.kvx\"", 1, 0},
        {"LintraDINr.dll \"/p/proj/pos1.kvx\" /noform", 1, 1},
        {"LintraDINr.dll \"/p/proj/noform.kvx\"", 1, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
        {"LintraDINr.dll /p/proj/pos1.kvx", 0, 0},
        {"LintraDINr.dll \"\"", 0, 0},
        {"LintraDINr.dll \"/p/proj/pos1.kvx", 0, 0},
    };
    for (const auto& c : cases) {
        kvr_host_reset();
        EXPECT_EQ(kvr_init_ex(c.command), c.accepted) << (c.command ? c.command : "(null)");
        EXPECT_EQ(kvr_session_no_form(), c.noForm);
        EXPECT_STREQ(kvr_session_command(), c.accepted ? c.command : "");
    }

    // Without a position from the host the document of the start text is used ...
    kvr_host_reset();
    ASSERT_EQ(kvr_init_ex("LintraDINr.dll \"/p/proj/pos1.kvx\""), 1);
    EXPECT_EQ(Ask("file/dpf"), "/p/proj/pos1");
    // ... but the host's own position stays.
    kvr_host_reset();
    kvr_host_set_position("/q/pos9.kvx", nullptr);
    ASSERT_EQ(kvr_init_ex("LintraDINr.dll \"/p/proj/pos1.kvx\""), 1);
    EXPECT_EQ(Ask("file/dpf"), "/q/pos9");

    // Quotes and backslashes inside the name come escaped; other backslashes stay.
    struct Named {
        const char* command;
        const char* fe;
    };
    const Named named[] = {
        {"LintraDINr.dll \"/p/Decke \\\"EG\\\".kvx\" /noform", "Decke \"EG\".kvx"},
        {"LintraDINr.dll \"/p/a\\\\b.kvx\"", "a\\b.kvx"},
        {"LintraDINr.dll \"/p/a\\b.kvx\"", "a\\b.kvx"},
    };
    for (const auto& n : named) {
        kvr_host_reset();
        EXPECT_EQ(kvr_init_ex(n.command), 1) << n.command;
        EXPECT_EQ(Ask("file/fe"), n.fe) << n.command;
    }
    kvr_host_reset();
    EXPECT_EQ(kvr_init_ex("LintraDINr.dll \"/p/open\\\""), 0);  // the only closing quote is escaped
    EXPECT_EQ(kvr_session_no_form(), 0);

    // A start text that fills a whole 256-character field.
    const std::string longName = "/p/" + std::string(256 - 22, 'y') + ".kvx";
    const std::string command = "LintraDINr.dll \"" + longName + "\"";
    kvr_host_reset();
    EXPECT_EQ(kvr_init_ex(command.c_str()), 1);
    EXPECT_EQ(Ask("file/fe"), longName.substr(3));

    kvr_host_reset();
    EXPECT_LT(kvr_info("file/dpf", nullptr, 0), 0);
    EXPECT_STREQ(kvr_session_command(), "");
}

}  // namespace
