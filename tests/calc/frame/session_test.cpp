// FrameSession set-up of a run and the host services.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame_test_support.h"
#include "ftnrt.h"
#include "kvrdom.h"
#include "session.h"
#include "textutil.h"
#include "translate.h"
#include "units.h"

using namespace frametest;

class FrameSession : public ::testing::Test {
public:
    void SetUp() override
    {
        settings = std::make_unique<ScopedSettings>(folder, "ENTWI");
        tmp = std::make_unique<ScopedEnv>("TMPDIR", folder.path().string());
        unsetenv("KvrUser");
        sys::end_run_temp_folder();
        kvr_host_reset();
        SITZUNG.programName = "LintraDINr";  // as the driver sets it
    }
    void TearDown() override
    {
        if (doc != 0) KVDOM_CloseDoc(doc);
        kvr_host_reset();
        sys::end_run_temp_folder();
    }
    // A saved position at folder/name.
    int32_t Saved(int32_t d, const std::string& name = "pos1.kvx")
    {
        doc = d;
        path = folder.file(name);
        EXPECT_EQ(KVDOM_SaveDocAs(doc, path.c_str()), 1);
        return doc;
    }
    int32_t Root() const { return KVDOM_GetRootElement(doc); }
    int32_t AbbruchOfResult() const
    {
        int32_t value = -1;
        kvdom_get_int_p(KVDOM_FindFirstChild(Root(), "result"), "abbruch", &value);
        return value;
    }

    TestFolder folder;
    std::unique_ptr<ScopedSettings> settings;
    std::unique_ptr<ScopedEnv> tmp;
    int32_t doc = 0;
    std::string path;
};

TEST_F(FrameSession, SetUpBindsDocumentHostAndFreshResult)
{
    Saved(MakePosition());
    // Two "result" elements of an old version go; one fresh one comes.
    KVDOM_SetInt(KVDOM_AddChildElement(Root(), "result"), "abbruch", 0);
    KVDOM_AddChildElement(Root(), "result");
    sys::MessageCapture capture;
    ASSERT_EQ(MKVR_INIT(doc, 1, nullptr), 1);
    EXPECT_TRUE(capture.messages().empty());

    int32_t result = KVDOM_FindFirstChild(Root(), "result");
    ASSERT_GT(result, 0);
    EXPECT_EQ(KVDOM_FindNextChild(result, "result"), 0);
    EXPECT_EQ(AbbruchOfResult(), 1);  // until the run ends normally

    EXPECT_EQ(SITZUNG.hostFlag, 1);
    EXPECT_EQ(SITZUNG.noOutput, 0);
    EXPECT_EQ(SITZUNG.rootElement, Root());
    EXPECT_EQ(SITZUNG.inputElement, KVDOM_FindFirstChild(Root(), "input"));
    EXPECT_EQ(SITZUNG.moduleName.str(), "LintrB");
    const std::string stem = folder.file("pos1");
    EXPECT_EQ(SITZUNG.documentName.str(), stem);  // the host's "file/f"
    EXPECT_EQ(SITZUNG.pathWithFileName.str(), stem);
    EXPECT_EQ(SITZUNG.fullPath.str(), path);
    EXPECT_EQ(SITZUNG.folder.str(), folder.path().string() + "/");
    EXPECT_EQ(SITZUNG.vardefFile.str(), "");
    EXPECT_EQ(std::string(ftn::trimmed(MKVR_GETPOSITIONNAMEWITHNEWEXTENSION("rtf"))), stem + ".rtf");
    EXPECT_EQ(std::string(ftn::trimmed(MKVR_GETPOSITIONNAMEWITHNEWEXTENSION("kvc  "))), stem + ".kvc");
    EXPECT_EQ(SITZUNG.commandText.str(), "LintraDINr.dll \"" + path + "\"");
}

TEST_F(FrameSession, OutputFlagOnlyOneWritesAReport)
{
    Saved(MakePosition());
    for (auto [flag, noOutput] : {std::pair{1, 0}, {0, 1}, {2, 1}, {-1, 1}}) {
        ASSERT_EQ(MKVR_INIT(doc, flag, nullptr), 1);
        EXPECT_EQ(SITZUNG.noOutput, noOutput) << flag;
    }
}

TEST_F(FrameSession, FailuresShowTheirMessageAndMarkTheRun)
{
    struct Case {
        const char* what;
        std::function<int32_t(FrameSession&)> document;
        const char* message;
    } cases[] = {
        {"no document", [](FrameSession&) { return 0; }, "mKVRInit: ihDoc = 0"},
        {"never saved", [](FrameSession& s) { return s.doc = MakePosition(); }, "mKVRInit: PostionsName ist leer"},
        {"no input", [](FrameSession& s) { return s.Saved(MakePosition(false)); }, "mKVRInit: ihInput = 0"},
    };
    for (const Case& c : cases) {
        if (doc != 0) KVDOM_CloseDoc(doc);
        doc = 0;
        int32_t d = c.document(*this);
        sys::MessageCapture capture;
        EXPECT_EQ(MKVR_INIT(d, 1, nullptr), 0) << c.what;
        ASSERT_EQ(capture.messages().size(), 1u) << c.what;
        EXPECT_EQ(capture.messages()[0].text, c.message);
        EXPECT_EQ(capture.messages()[0].style, 0u);
        if (d != 0) {
            EXPECT_EQ(AbbruchOfResult(), 1) << c.what;  // never looks successful
        }
    }
}

TEST_F(FrameSession, HostWithoutPathsIsAnErrorNotAReportInTheWorkingFolder)
{
    Saved(MakePosition());
    // The host answers "file/f" with nothing.
    kvr_init_ex(("LintraDINr.dll \"" + path + "\"").c_str());
    kvr_set_info("file/f", "");
    sys::MessageCapture capture;
    EXPECT_EQ(MKVR_INIT(doc, 1, nullptr), 0);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].text, "mKVRInit: Pfad \"file/f\" ist leer");
    EXPECT_EQ(AbbruchOfResult(), 1);

    // An answer that does not fit the 256-character field would be cut: refused.
    kvr_set_info("file/f", nullptr);
    kvr_set_info("file/dpf", std::string(300, 'p').c_str());
    capture.clear();
    EXPECT_EQ(MKVR_INIT(doc, 1, nullptr), 0);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(capture.messages()[0].text, "mKVRInit: Pfad \"file/dpf\" ist zu lang");
}

TEST_F(FrameSession, DocumentPathIsQuotedAndEscapedInTheCommandText)
{
    fs::create_directories(folder.path() / "a\"b c");
    Saved(MakePosition(), "a\"b c/pos.kvx");
    kvr_host_set_position(path.c_str(), nullptr);  // as the host does before a run
    ASSERT_EQ(MKVR_INIT(doc, 1, nullptr), 1);
    std::string dir = folder.path().string();
    EXPECT_EQ(SITZUNG.commandText.str(), "LintraDINr.dll \"" + dir + "/a\\\"b c/pos.kvx\"");
}

TEST_F(FrameSession, DeveloperSwitchAddsNoFormAndFollowsTheConfiguredName)
{
    Saved(MakePosition());
    struct Case {
        const char* value;
        bool on;
    } cases[] = {
        {"entwi", true},       // compared in capitals
        {"ENTWICKLER", true},  // the first five characters count
        {"ENTW", false},       // four characters
        {"ANDER", false},
    };
    for (const Case& c : cases) {
        ScopedEnv env("KvrUser", c.value);
        EXPECT_EQ(developer_switch_on(), c.on) << c.value;
        ASSERT_EQ(MKVR_INIT(doc, 1, nullptr), 1);
        EXPECT_EQ(SITZUNG.commandText.str(), "LintraDINr.dll \"" + path + "\"" + (c.on ? " /noform" : ""));
    }
}

TEST_F(FrameSession, DeveloperModeOfTheClassSupportComparesTheWholeName)
{
    struct Case {
        const char* value;
        int32_t on;
    } cases[] = {{"ENTWI", 1}, {"entwi", 1}, {"Entwi", 0}, {"ENTWICKLER", 0}, {"", 0}};
    for (const Case& c : cases) {
        ScopedEnv env("KvrUser", c.value);
        EXPECT_EQ(IsDeveloperMode(), c.on) << c.value;
    }
    unsetenv("KvrUser");
    EXPECT_EQ(IsDeveloperMode(), 0);
}

TEST_F(FrameSession, StoredVariableDefinitionsGoIntoTheRunFolder)
{
    Saved(MakePosition());
    int32_t rtfFiles = KVDOM_AddChildElement(Root(), "rtfFiles");
    KVDOM_SetBinData(rtfFiles, "vardef", 0, "", 1);
    ASSERT_EQ(MKVR_INIT(doc, 1, nullptr), 1);
    EXPECT_EQ(SITZUNG.vardefFile.str(), "");  // empty block: nothing included

    const std::string part = "{\\rtf1 Variablen}";
    KVDOM_SetBinData(rtfFiles, "vardef", static_cast<int32_t>(part.size()), part.data(), 1);
    ASSERT_EQ(MKVR_INIT(doc, 1, nullptr), 1);
    EXPECT_EQ(SITZUNG.vardefFile.str(), sys::run_temp_folder() + "/vardef.rtf");
    EXPECT_EQ(ReadFile(SITZUNG.vardefFile.str()), part);
}

TEST_F(FrameSession, HostServicesPassKeysWithoutTrailingBlanksAndRespectTheBuffer)
{
    Saved(MakePosition());
    kvr_host_set_position(path.c_str(), nullptr);
    char answer[8];
    std::memset(answer, '#', sizeof answer);
    int32_t n = IKV_INFO("file/dpfe    ", std::span<char>(answer, 6));
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(answer, 6), path.substr(0, 6));
    EXPECT_EQ(answer[6], '#');
    EXPECT_LT(IKV_INFO("gibt/es/nicht", std::span<char>(answer)), 0);
    EXPECT_EQ(IKV_INITEX(""), 0);
    EXPECT_NE(IKV_INITEX("LintraDINr.dll \"" + path + "\""), 0);
}

// The run's scratch units are files only under the developer switch; without it
// they live in the process and the run's folder holds none of them.
TEST_F(FrameSession, ScratchUnitsAreFilesOnlyUnderTheDeveloperSwitch)
{
    Saved(MakePosition());
    ASSERT_EQ(MKVR_INIT(doc, 1, nullptr), 1);
    const auto closeAll = [] {
        const Units& u = EINHEITEN;
        for (int32_t unit : {u.ng1, u.ng5, u.ng7, u.iund, u.zelmlast}) ftn::close_unit(unit, ftn::CloseStatus::Delete);
        ftn::close_unit(u.listing, ftn::CloseStatus::Delete);
        ftn::close_unit(u.nul);
    };
    const std::string run = sys::run_temp_folder();
    const std::string names[] = {"NG1_HNeu.TMP", "NG5_HNeu.TMP", "NG7_HNeu.TMP", "IUND_HNeu.TMP"};
    for (const bool developer : {false, true}) {
        ScopedEnv env("KvrUser", developer ? "ENTWI" : "");
        INIZELM();
        const Units& u = EINHEITEN;
        for (int32_t unit : {u.ng1, u.ng5, u.ng7, u.iund, u.zelmlast}) EXPECT_TRUE(ftn::unit_is_open(unit)) << unit;
        const char record[4] = {1, 2, 3, 4};
        char back[4] = {};
        EXPECT_EQ(ftn::write_record(u.ng7, 2, record, sizeof record), ftn::kOk);
        EXPECT_EQ(ftn::read_record(u.ng7, 1, back, sizeof back), ftn::kOk);  // a gap: zeros
        EXPECT_EQ(std::string(back, 4), std::string(4, '\0'));
        EXPECT_EQ(ftn::read_record(u.ng7, 3, back, sizeof back), ftn::kBadRecord);
        EXPECT_EQ(ftn::write_line(u.zelmlast, "   1"), ftn::kOk);
        for (const std::string& name : names)
            EXPECT_EQ(fs::exists(run + "/" + name), developer) << name << (developer ? " on" : " off");
        EXPECT_EQ(fs::exists(fs::path(path).parent_path() / "ZELMLAST.TMP"), developer);
        closeAll();
    }
}
