// The module database read from description files, and module calls through
// its records.
#include "kvdom.h"
#include "progdb.h"
#include "system.h"
#include "ui.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// An installation folder with a "pi" folder of descriptions.
class Installation {
public:
    Installation() { fs::create_directories(m_folder.path() + "/pi"); }
    const std::string& path() const { return m_folder.path(); }

    // A description; extra holds further root attributes or children.
    void Describe(const std::string& file, const std::string& program, const std::string& module, double version,
                  const std::string& rootExtra = "bModularisieren=\"i:1\"",
                  const std::string& children =
                      "<interface DLLName=\"s:\" ProcName=\"s:\"/><icon/>"
                      "<additionalFiles num=\"i:1\" mask_0=\"s:%s.rtf\"/>")
    {
        std::ofstream out(path() + "/pi/" + file);
        out << "<root progname=\"ProgDB\" modulename=\"pi\" version=\"1\" shortProgName=\"s:" << program
            << "\" shortModuleName=\"s:" << module << "\" progName=\"s:Name " << file
            << "\" progVersion=\"d:" << version << "\" " << rootExtra << ">" << children << "</root>\n";
    }
    void Touch(const std::string& file) { std::ofstream(path() + "/" + file) << "x"; }

private:
    sys::TempFolder m_folder;
};

}  // namespace

// Among descriptions of one module the higher version stays whatever the
// reading order; with equal versions the first file of the list stays.
TEST(ModuleDatabase, VersionArbitration)
{
    for (const bool higherFirst : {true, false}) {
        Installation inst;
        inst.Describe("a.pi", "ABC", "M", higherFirst ? 3.0 : 2.0);
        inst.Describe("b.pi", "ABC", "M", higherFirst ? 2.0 : 3.0);
        ProgDB db(inst.path());
        const ProgDBRecord* record = db.GetRecord("ABC", "M");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->progVersion, 3.0);
        EXPECT_EQ(record->progDesc, higherFirst ? "Name a.pi" : "Name b.pi");
    }
    Installation inst;
    inst.Describe("a.pi", "ABC", "M", 2.0);
    inst.Describe("b.pi", "ABC", "M", 2.0);
    ProgDB db(inst.path());
    EXPECT_EQ(db.GetRecord("ABC", "M")->progDesc, "Name a.pi");
    // Keys are exact in letter case.
    EXPECT_EQ(db.GetRecord("abc", "M"), nullptr);
}

// What a description gives: masks, context menus, libraries, icons; what is
// dropped: damaged files, modules not modular or not installed.
TEST(ModuleDatabase, DescriptionsReadAndDropped)
{
    Installation inst;
    inst.Describe("full.pi", "FULL", "X", 1.5, "bModularisieren=\"i:1\" iconName=\"s:IDI_LINTR\" progGroup=\"s:G\"",
                  "<interface DLLName=\"s:\" ProcName=\"s:entry\" calcDLLName=\"s:calc\" calcProcName=\"s:Run\"/>"
                  "<icon/><additionalFiles num=\"i:2\" mask_0=\"s:%s.rtf\" mask_1=\"s:%s.sdb\"/>"
                  "<contextmenue desc=\"s:Öffnen\" command=\"s:open\"/><contextmenue desc=\"s:Drucken\" "
                  "command=\"s:print\"/>");
    inst.Describe("nomask.pi", "NOMASK", "", 1.0, "bModularisieren=\"i:1\" iconName=\"s:IDI_UNBEKANNT\"",
                  "<interface/><icon/><additionalFiles num=\"i:0\"/>");
    inst.Describe("flat.pi", "FLAT", "", 1.0, "bModularisieren=\"i:0\"");
    inst.Describe("missing.pi", "MISSING", "", 1.0, "bModularisieren=\"i:1\" progType=\"i:0\"",
                  "<interface DLLName=\"s:NoSuchLibrary\"/><icon/><additionalFiles num=\"i:0\"/>");
    inst.Describe("noicon.pi", "NOICON", "", 1.0, "bModularisieren=\"i:1\"",
                  "<interface/><additionalFiles num=\"i:0\"/>");
    std::ofstream(inst.path() + "/pi/broken.pi") << "<root progname=\"ProgDB\" modulename=\"pi\"";
    std::ofstream(inst.path() + "/pi/other.txt") << "not a description";

    ui::ScriptedResponder responder;
    ProgDB db(inst.path());
    const ProgDBRecord* full = db.GetRecord("FULL", "X");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->fileMasks, (std::vector<std::string>{"%s.rtf", "%s.sdb"}));
    EXPECT_EQ(full->contextMenuTexts, (std::vector<std::string>{"Öffnen", "Drucken"}));
    EXPECT_EQ(full->contextMenuCommands, (std::vector<std::string>{"open", "print"}));
    EXPECT_EQ(full->calcDLLName, "calc");
    EXPECT_EQ(full->calcProcName, "Run");
    EXPECT_EQ(full->procName, "entry");
    EXPECT_EQ(full->icon, 104);
    EXPECT_EQ(full->progGroup, "G");
    EXPECT_GT(full->descriptionTime, 0);
    ASSERT_NE(db.GetRecord("NOMASK", ""), nullptr);
    EXPECT_TRUE(db.GetRecord("NOMASK", "")->fileMasks.empty());
    EXPECT_EQ(db.GetRecord("NOMASK", "")->icon, 101);
    for (const char* dropped : {"FLAT", "MISSING", "NOICON"}) EXPECT_EQ(db.GetRecord(dropped, ""), nullptr) << dropped;
    EXPECT_TRUE(responder.boxes.empty());  // dropped without a message

    // A module whose interface library is there counts as installed.
    inst.Touch("libNoSuchLibrary.so");
    EXPECT_NE(ProgDB(inst.path()).GetRecord("MISSING", ""), nullptr);
}

// Hostile descriptions: a FIFO named "*.pi" is passed over without blocking
// the reading, a mask count the file cannot hold drops its description at
// once (it neither runs for minutes nor fills the memory), and a version
// that is not a finite number never wins the version choice, whichever file
// is read first.
TEST(ModuleDatabase, HostileDescriptionsAreDropped)
{
    Installation inst;
    ASSERT_EQ(::mkfifo((inst.path() + "/pi/a_fifo.pi").c_str(), 0600), 0);
    inst.Describe("b_masks.pi", "MASKS", "", 1.0, "bModularisieren=\"i:1\"",
                  "<interface/><icon/><additionalFiles num=\"i:2147483647\" mask_0=\"s:%s.rtf\"/>");
    inst.Describe("c_negative.pi", "NEGATIVE", "", 1.0, "bModularisieren=\"i:1\"",
                  "<interface/><icon/><additionalFiles num=\"i:-5\"/>");
    inst.Describe("d_good.pi", "GOOD", "", 1.0);
    // A NaN version read first, then a valid one; an infinite one read last.
    inst.Describe("e_nan.pi", "VER", "M", std::numeric_limits<double>::quiet_NaN());
    inst.Describe("f_valid.pi", "VER", "M", 2.0);
    inst.Describe("g_inf.pi", "VER", "M", std::numeric_limits<double>::infinity());
    ProgDB db(inst.path());
    EXPECT_EQ(db.GetRecord("MASKS", ""), nullptr);
    EXPECT_EQ(db.GetRecord("NEGATIVE", ""), nullptr);
    ASSERT_NE(db.GetRecord("GOOD", ""), nullptr);
    const ProgDBRecord* version = db.GetRecord("VER", "M");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->progVersion, 2.0);
    EXPECT_EQ(version->progDesc, "Name f_valid.pi");
}

// The free-text records replace descriptions of their key; older programs
// are listed only when their program file is there.
TEST(ModuleDatabase, BuiltInRecords)
{
    Installation inst;
    inst.Describe("rtf.pi", "RTFPOS", "", 9.0);
    ProgDB db(inst.path());
    const ProgDBRecord* text = db.GetRecord("RTFPOS", "");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->progVersion, 1.0);
    EXPECT_EQ(text->progName, "Freie Textposition");
    EXPECT_EQ(text->progType, 1);
    EXPECT_TRUE(text->fileMasks.empty());
    EXPECT_TRUE(text->progDesc.empty());
    ASSERT_NE(db.GetRecord("VORRTF", ""), nullptr);
    EXPECT_EQ(db.GetRecord("VORRTF", "")->progType, 4);
    EXPECT_EQ(db.GetRecord("RAVO", "classic"), nullptr);
    inst.Touch("ravo");
    const ProgDB withOld(inst.path());
    ASSERT_NE(withOld.GetRecord("RAVO", "classic"), nullptr);
    EXPECT_EQ(withOld.GetRecord("RAVO", "classic")->fileMasks.size(), 3u);
}

// A plug-in whose icon is "-1" gets its program's picture in the image list;
// the index passes GetIconIndex unchanged, as do numbers not in the map.
TEST(ModuleDatabase, PlugInIconAndImageList)
{
    Installation inst;
    const std::string plugIn = "bModularisieren=\"i:1\" progType=\"i:6\" iconName=\"s:-1\"";
    inst.Describe("plug.pi", "PLUG", "", 1.0, plugIn,
                  "<interface plugInExe=\"s:tools/plug\" plugInExt=\"s:.plg\"/><icon/><additionalFiles num=\"i:0\"/>");
    inst.Describe("lin.pi", "LIN", "", 1.0, "bModularisieren=\"i:1\" iconName=\"s:IDI_STAHL\"");
    inst.Describe("unknown.pi", "UNK", "", 1.0, "bModularisieren=\"i:1\" iconName=\"s:IDI_NIRGENDS\"");
    EXPECT_EQ(ProgDB(inst.path()).GetRecord("PLUG", ""), nullptr);  // program missing: not installed
    fs::create_directories(inst.path() + "/tools");
    inst.Touch("tools/plug");
    inst.Touch("tools/plug.png");
    ProgDB db(inst.path());
    ASSERT_NE(db.GetRecord("PLUG", ""), nullptr);
    EXPECT_EQ(db.GetRecord("PLUG", "")->icon, -1);
    EXPECT_EQ(db.GetRecord("PLUG", "")->plugInExt, ".plg");
    const ProgDBImageList& list = db.GetImageList();
    // Eight library icons first, then per record (map order LIN, PLUG, ...,
    // UNK): IDI_STAHL is 174, already held; the plug-in's picture; icon 101.
    const int32_t plugIndex = db.GetRecord("PLUG", "")->icon;
    EXPECT_EQ(plugIndex, 8);
    EXPECT_EQ(list.images[8], inst.path() + "/tools/plug.png");
    EXPECT_EQ(db.GetIconIndex(plugIndex), plugIndex);
    EXPECT_EQ(db.GetIconIndex(174), 7);
    EXPECT_EQ(db.GetIconIndex(101), 9);  // after the picture (RTFPOS: icon 106, held at 2)
    EXPECT_EQ(db.GetIconIndex(-1), -1);
    EXPECT_EQ(db.GetIconIndex(530), static_cast<int32_t>(list.images.size()) - 1);
    EXPECT_EQ(ProgDB::GetIconFromName("idi_lintr"), 101);
    // The library's icons hold their pictures (a beam, 16 x 16); the plug-in's is its file.
    ASSERT_NE(list.picture(db.GetIconIndex(104)), nullptr);
    EXPECT_EQ(list.picture(db.GetIconIndex(104))->width, 16);
    EXPECT_NE(list.picture(db.GetIconIndex(101)), nullptr);
    EXPECT_EQ(list.picture(plugIndex), nullptr);
    EXPECT_EQ(list.picture(-1), nullptr);
    EXPECT_EQ(list.picture(static_cast<int32_t>(list.images.size())), nullptr);
}

// The parameter document of a module call.
TEST(ModuleCall, ParameterDocument)
{
    const int32_t doc = ModuleCall_Create("GetData", 1);
    ASSERT_NE(doc, 0);
    EXPECT_EQ(ModuleCall_GetNumOfParams(doc), 0);
    ModuleCall_AddParam(doc, "CWnd*", 17);
    ModuleCall_AddParam(doc, "int", 42);
    EXPECT_EQ(ModuleCall_GetAction(doc), "GetData");
    EXPECT_EQ(ModuleCall_GetNumOfParams(doc), 2);
    EXPECT_EQ(KVDOM_GetInt(KVDOM_GetRootElement(doc), "NotImplementedWarning"), 1);
    std::string type = "unchanged";
    int32_t value = -5;
    ModuleCall_GetParam(doc, 1, type, value);
    EXPECT_EQ(type, "int");
    EXPECT_EQ(value, 42);
    ModuleCall_GetParam(doc, 5, type, value);
    EXPECT_EQ(type, "int");
    EXPECT_EQ(value, 42);
    KVDOM_CloseDoc(doc);
    const int32_t quiet = ModuleCall_Create("Run", 0);
    EXPECT_EQ(kvdom_get_int_p(KVDOM_GetRootElement(quiet), "NotImplementedWarning", &value), 0);
    KVDOM_CloseDoc(quiet);
    EXPECT_EQ(ModuleCall_GetNumOfParams(0), 0);
    EXPECT_EQ(ModuleCall_GetAction(0), "");
}

namespace {

int g_hostCalls = 0;
int32_t HostEntry(int32_t doc)
{
    ++g_hostCalls;
    return ModuleCall_GetNumOfParams(doc) * 10;
}

bool IsClosed(int32_t doc) { return KVDOM_GetRootElement(doc) == 0; }

}  // namespace

// Entries are bound by name only: the host's registered entries, or a
// library of the installation folder; an address text is never called.
TEST(ModuleCall, BindingByNameOnly)
{
    ui::ScriptedResponder responder;
    ProgDBRecord host;
    host.dllName = "vektra2005.exe";
    host.procName = "TestEntry";
    ProgDBRecord::register_host_module_entry("TestEntry", HostEntry);
    int32_t doc = ModuleCall_Create("Show", 0);
    ModuleCall_AddParam(doc, "int", 1);
    EXPECT_EQ(host.CallModule(doc), 10);
    EXPECT_TRUE(IsClosed(doc));
    EXPECT_EQ(g_hostCalls, 1);
    EXPECT_TRUE(responder.boxes.empty());

    host.procName = "40A3F0";  // an address from an old description: refused
    doc = ModuleCall_Create("Show", 0);
    EXPECT_EQ(host.CallModule(doc), 0);
    EXPECT_TRUE(IsClosed(doc));
    EXPECT_EQ(g_hostCalls, 1);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0], "Interface im Modul vektra2005.exe nicht gefunden");
    ProgDBRecord::register_host_module_entry("TestEntry", nullptr);

    // Another letter case is an ordinary library name, and none is there.
    ProgDBRecord other = host;
    other.dllName = "Vektra2005.exe";
    for (int call = 0; call < 2; ++call) {
        doc = ModuleCall_Create("Show", 0);
        EXPECT_EQ(other.CallModule(doc), 0);
        EXPECT_TRUE(IsClosed(doc));
    }
    ASSERT_EQ(responder.boxes.size(), 3u);
    EXPECT_EQ(responder.boxes[2], "Modul Vektra2005.exe nicht gefunden");

    // A name with a folder never reaches the loader.
    ProgDBRecord outside;
    outside.dllName = "../../tmp/evil";
    outside.procName = "interfaceFunc";
    EXPECT_EQ(outside.CallModule(ModuleCall_Create("Show", 0)), 0);
    EXPECT_EQ(outside.libraryHandle, nullptr);
}

// The dialog library of the installation folder answers through its
// interface entry; two calls load it once and look the entry up each time.
TEST(ModuleCall, CallsTheInterfaceLibraryOnce)
{
    ui::ScriptedResponder responder;
    ProgDBRecord record;
    record.dllName = "DlgLintra";
    record.procName = "interfaceFunc";
    // A window token that names no input dialog: the module has nothing to write and says so with 1.
    EXPECT_EQ(record.CallGetData(0, 0), 1);
    void* const loaded = record.libraryHandle;
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(record.boundEntry, nullptr);
    const int32_t doc = ModuleCall_Create("NoSuchCommand", 1);
    EXPECT_EQ(record.CallModule(doc), 0);
    EXPECT_TRUE(IsClosed(doc));
    EXPECT_EQ(record.libraryHandle, loaded);
    ASSERT_FALSE(responder.boxes.empty());
    EXPECT_EQ(responder.boxes.back(), "Funktion 'NoSuchCommand' nicht implementiert!");

    record.procName = "NoSuchEntry";
    EXPECT_EQ(record.CallModule(ModuleCall_Create("GetData", 0)), 0);
    EXPECT_EQ(responder.boxes.back(), "Interface im Modul DlgLintra nicht gefunden");
    EXPECT_EQ(record.libraryHandle, loaded);  // a failed lookup leaves it loaded
}

// The shipped description of this module is read and installed.
TEST(ModuleDatabase, ShippedDescriptionOfThisModule)
{
    const ProgDBRecord* record = ProgDB::instance().GetRecord("LintraDINr", "Lintra");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->calcDLLName, "DlgLintra");
    EXPECT_EQ(record->calcProcName, "LINTRA_Calc");
    EXPECT_EQ(record->procName, "interfaceFunc");
    EXPECT_EQ(record->progVersion, 2016.0);
    EXPECT_EQ(record->progDesc, "Durchlaufträger Stahlbeton");
}
