// File lists and names, programs started from argument vectors, the viewer
// and print helpers, fingerprints and the rich-text box.
#include "base_data.h"
#include "file_services.h"
#include "reg_settings.h"
#include "kvdom.h"
#include "system.h"
#include "ui.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FileList, MatchesInNameOrderWithTheFolderPart)
{
    sys::TempFolder folder;
    for (const char* name : {"b.pi", "a.pi", "c.txt", ".hidden.pi"}) std::ofstream(folder.file(name)) << "x";
    fs::create_directory(folder.path() + "/sub.pi");
    const std::string base = folder.path() + "/";
    EXPECT_EQ(CFileList::ListFiles(base + "*.pi"),
              (std::vector<std::string>{base + "a.pi", base + "b.pi", base + "sub.pi"}));
    // A filter of the read-only bit skips the folder (its attributes share no bit).
    EXPECT_EQ(CFileList::ListFiles(base + "*.pi", 0x01), (std::vector<std::string>{base + "a.pi", base + "b.pi"}));
    EXPECT_TRUE(CFileList::ListFiles(base + "*.kvx").empty());
    EXPECT_TRUE(CFileList::ListFiles(base + "none/*.pi").empty());
    EXPECT_TRUE(CFileList::FileExists(base + "c.txt"));
    EXPECT_FALSE(CFileList::FileExists(base + "d.txt"));
    std::time_t time = 0;
    EXPECT_TRUE(GetFileModTime(base + "c.txt", time));
    EXPECT_GT(time, 1600000000);
    EXPECT_FALSE(GetFileModTime(base + "d.txt", time));
}

TEST(FileNames, DirectoryPartAndSorting)
{
    struct Case {
        const char* path;
        bool keepDrive;
        const char* part;
    };
    for (const Case& c :
         {Case{"C:\\Suite\\pi\\*.pi", true, "C:\\Suite\\pi\\"}, Case{"C:\\Suite\\pi\\*.pi", false, "\\Suite\\pi\\"},
          Case{"/opt/pi/*.pi", true, "/opt/pi/"}, Case{"*.pi", true, ""}})
        EXPECT_EQ(GetDirectoryPart(c.path, c.keepDrive), c.part) << c.path;
    std::vector<std::string> list{"b", "A", "c"};
    SortStringList(list, false);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "b", "c"}));
    list = {"b", "a", "C"};
    SortStringList(list, true);
    EXPECT_EQ(list, (std::vector<std::string>{"C", "a", "b"}));
}

// Arguments reach the program as they are (no shell reads them), a bare
// program name is refused, and no open descriptor of ours is inherited.
TEST(Processes, ArgumentVectorsOnly)
{
    ui::ScriptedResponder responder;
    EXPECT_EQ(RunProcess({"/bin/true"}), 0);
    EXPECT_EQ(RunProcess({"/bin/false"}), 1);
    const std::string odd = "a b; touch /tmp/x $(id) \"'";
    EXPECT_EQ(RunProcess({find_system_program("test"), odd, "=", odd}), 0);
    EXPECT_TRUE(responder.boxes.empty());

    EXPECT_EQ(RunProcess({"true"}), 0);
    EXPECT_FALSE(StartProcess({"true"}));
    EXPECT_FALSE(StartProcess({}));
    ASSERT_EQ(responder.boxes.size(), 3u);
    // Said in the program's words, never the system's English.
    EXPECT_EQ(responder.boxes[1], "Das Programm 'true' konnte nicht gestartet werden: es ist nicht installiert.");
    EXPECT_EQ(responder.boxes[2], "Das Programm '(keins)' konnte nicht gestartet werden: es ist nicht installiert.");
    // Captioned "Fehler", shown as one.
    EXPECT_EQ(responder.boxStyles[1], unsigned(sys::kMbIconHand));

    const int fd = ::open("/dev/null", O_RDONLY);  // no close-on-exec on purpose
    ASSERT_GE(fd, 3);
    EXPECT_EQ(RunProcess({find_system_program("test"), "-e", "/proc/self/fd/" + std::to_string(fd)}), 1);
    ::close(fd);
    EXPECT_TRUE(StartProcess({"/bin/true"}));

    EXPECT_EQ(find_system_program("sh"), "/usr/bin/sh");
    EXPECT_EQ(find_system_program("../sh"), "");
    EXPECT_EQ(find_system_program("no-such-program-here"), "");
}

TEST(Viewer, MissingFilesAreReportedAndNothingStarts)
{
    ui::ScriptedResponder responder;
    OpenInViewer("/nonexistent/report.rtf");
    PrintFile("/nonexistent/report.rtf");
    ASSERT_EQ(responder.boxes.size(), 2u);
    EXPECT_EQ(responder.boxes[0], "Fehler beim Öffnen der Datei /nonexistent/report.rtf");
    EXPECT_EQ(responder.boxes[1], "Datei '/nonexistent/report.rtf' nicht gefunden!");
}

TEST(FingerPrint, EqualContentsEqualWords)
{
    CFingerPrint none;
    EXPECT_TRUE(none.is_none());
    const int32_t a = KVDOM_CreateDoc("a"), b = KVDOM_CreateDoc("b");
    KVDOM_SetInt(KVDOM_GetRootElement(a), "n", 1);
    KVDOM_SetInt(KVDOM_GetRootElement(b), "n", 1);
    CFingerPrint fa, fb;
    EXPECT_TRUE(fa.from_element(KVDOM_GetRootElement(a)));
    EXPECT_TRUE(fb.from_element(KVDOM_GetRootElement(b)));
    EXPECT_FALSE(fa.is_none());
    EXPECT_EQ(fa, fb);
    KVDOM_SetInt(KVDOM_GetRootElement(b), "n", 2);
    fb.from_element(KVDOM_GetRootElement(b));
    EXPECT_NE(fa, fb);
    KVDOM_CloseDoc(a);
    KVDOM_CloseDoc(b);
    EXPECT_FALSE(fa.from_file("/nonexistent/file"));
    EXPECT_TRUE(fa.is_none());
}

TEST(RichTextBox, FileOrMessageWithTheCaretAtTheStart)
{
    sys::TempFolder folder;
    std::ofstream(folder.file("r.rtf")) << "{\\rtf1 Bericht}";
    CRichText box;
    box.m_nSelStart = 5;
    box.m_nSelLength = 2;
    EXPECT_TRUE(box.ShowRtfFile(folder.file("r.rtf")));
    EXPECT_EQ(box.m_text, "{\\rtf1 Bericht}");
    EXPECT_TRUE(box.m_bIsRtf);
    EXPECT_EQ(box.m_nSelStart, 0);
    EXPECT_EQ(box.m_nSelLength, 0);
    box.ShowText("Moment bitte...");
    EXPECT_FALSE(box.m_bIsRtf);
    EXPECT_EQ(box.m_text, "Moment bitte...");
    EXPECT_FALSE(box.ShowRtfFile(folder.file("none.rtf")));
    EXPECT_EQ(box.m_text, "");
    EXPECT_EQ(box.m_nRepaints, 3);
}

// A report read ahead on the run's worker is shown only while the file is as
// it was read: a file written again (in place with its time set back too) or
// replaced is read anew, and so is the file after the box showed a text.
// The read-ahead's bytes are marked to tell them from the file's.
TEST(RichTextBox, AReportReadAheadIsShownOnlyWhileTheFileIsAsRead)
{
    enum class Change { kNone, kInPlace, kLonger, kReplaced, kOtherFile, kTextBetween };
    struct Case {
        Change change;
        const char* shown;   // by the showing that may take the read-ahead
        const char* reread;  // by the next showing of the report, which reads the file
    };
    const Case cases[] = {
        {Change::kNone, "{\\rtf1 Vorab}", "{\\rtf1 Alt}"},
        {Change::kInPlace, "{\\rtf1 Neu}", "{\\rtf1 Neu}"},
        {Change::kLonger, "{\\rtf1 Neu lang}", "{\\rtf1 Neu lang}"},
        {Change::kReplaced, "{\\rtf1 Neu}", "{\\rtf1 Neu}"},
        {Change::kOtherFile, "{\\rtf1 Anders}", "{\\rtf1 Alt}"},
        {Change::kTextBetween, "{\\rtf1 Alt}", "{\\rtf1 Alt}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change));
        sys::TempFolder folder;
        const std::string report = folder.file("r.rtf"), other = folder.file("o.rtf");
        std::ofstream(report) << "{\\rtf1 Alt}";
        std::ofstream(other) << "{\\rtf1 Anders}";
        const fs::file_time_type written = fs::last_write_time(report);
        CRichText box;
        CRichText::ReadAhead ahead = CRichText::read_file_ahead(report);
        ASSERT_EQ(ahead.bytes, "{\\rtf1 Alt}");
        ahead.bytes = "{\\rtf1 Vorab}";
        box.take_read_ahead(std::move(ahead));
        switch (c.change) {
        case Change::kNone:
        case Change::kOtherFile:
            break;
        case Change::kInPlace: {
            std::fstream(report, std::ios::in | std::ios::out | std::ios::binary) << "{\\rtf1 Neu}";
            fs::last_write_time(report, written);
            break;
        }
        case Change::kLonger:
            std::ofstream(report) << "{\\rtf1 Neu lang}";
            break;
        case Change::kReplaced:
            std::ofstream(folder.file("n.rtf")) << "{\\rtf1 Neu}";
            fs::last_write_time(folder.file("n.rtf"), written);
            fs::rename(folder.file("n.rtf"), report);
            break;
        case Change::kTextBetween:
            box.ShowText("Moment bitte...");
            break;
        }
        EXPECT_TRUE(box.ShowRtfFile(c.change == Change::kOtherFile ? other : report));
        EXPECT_EQ(box.m_text, c.shown);
        EXPECT_TRUE(box.m_bIsRtf);
        // taken once: the next showing reads the file
        EXPECT_TRUE(box.ShowRtfFile(report));
        EXPECT_EQ(box.m_text, c.reread);
    }
    // A file that cannot be read gives nothing to take.
    sys::TempFolder folder;
    CRichText box;
    box.take_read_ahead(CRichText::read_file_ahead(folder.file("none.rtf")));
    EXPECT_FALSE(box.ShowRtfFile(folder.file("none.rtf")));
    EXPECT_EQ(box.m_text, "");
}

namespace {

// The help pages are the installation's (bin/help, beside this test): a
// topic opens its page, a missing topic the start page, a topic or help file
// naming a path stays inside the help folder, and a help that is not
// installed says so and starts nothing.
TEST(Help, TopicsOpenTheirPagesInsideTheHelpFolder)
{
    const std::string folder = sys::executable_folder() + "/help/lintrb/";
    EXPECT_EQ(CBaseData::help_page("lintrb.chm", "LNTB_System.htm"), folder + "LNTB_System.htm");
    EXPECT_EQ(CBaseData::help_page("LINTRB.CHM", "LNTB_System.htm"), "");  // file names keep their case
    EXPECT_EQ(CBaseData::help_page("lintrb.chm", "Gibt_es_nicht.htm"), folder + "Inhalt.htm");
    EXPECT_EQ(CBaseData::help_page("lintrb.chm", nullptr), folder + "Inhalt.htm");
    EXPECT_EQ(CBaseData::help_page("lintrb.chm", "../../pi/lintra.pi"), folder + "Inhalt.htm");
    EXPECT_EQ(CBaseData::help_page("../lintrb.chm", "LNTB_System.htm"), folder + "LNTB_System.htm");
    EXPECT_EQ(CBaseData::help_page("..", "Inhalt.htm"), "");
    EXPECT_EQ(CBaseData::help_page("", "Inhalt.htm"), "");
    // Every topic the beam dialog and its sub-dialogs name has its page.
    for (const char* topic : {"Vortexttabellen.htm", "LNTB_Steuerwerte.htm", "LNTB_System.htm", "LNTB_Belastung.htm",
                              "LNTB_Querschnitt.htm", "LNTB_Ergebnisse.htm", "Inhalt.htm"})
        EXPECT_EQ(CBaseData::help_page("lintrb.chm", topic), folder + topic);
    for (const auto& [file, topic] : {std::pair{"lintra.chm", "LNTB_Querschnitt.htm"},
                                      {"lintra.chm", "LNTB_Steuerwerte.htm"},
                                      {"torm_sb.chm", "LNTB_Brandschutz.htm"}})
        EXPECT_NE(CBaseData::help_page(file, topic).find(topic), std::string::npos) << file;

    ui::ScriptedResponder responder;
    EXPECT_EQ(CBaseData::ShowHelp("nicht_da.chm", "Inhalt.htm"), "");
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0], "Die Hilfe 'nicht_da.chm' ist nicht installiert.");
    EXPECT_FALSE(CBaseData::OpenProgramFile("help\\Gibt es nicht.pdf"));
    ASSERT_EQ(responder.boxes.size(), 2u);
    EXPECT_EQ(responder.boxes[1].rfind("Fehler beim Öffnen der Datei ", 0), 0u);
    EXPECT_FALSE(CBaseData::OpenProgramFile("..\\etc\\passwd"));
    EXPECT_EQ(responder.boxes.size(), 2u);
}

// Without the viewer of the settings, the help page, a manual and a report
// each get the message that no program to open the file was found, naming the
// file and the program looked for, as an error; nothing says "(keins)".
TEST(Help, WithoutAViewerTheMessageSaysWhatIsMissing)
{
    sys::TempFolder folder;
    setenv("LINTRA_SETTINGS", (folder.path() + "/settings").c_str(), 1);
    sys::reload_settings();
    ASSERT_TRUE(CRegSettings::SetString("", "Viewer", "lintra-kein-betrachter"));
    const std::string report = folder.file("bericht.rtf");
    std::ofstream(report) << "{\\rtf1}";
    const std::string page = CBaseData::help_page("lintrb.chm", "LNTB_System.htm");
    ASSERT_FALSE(page.empty());
    ui::ScriptedResponder responder;
    EXPECT_EQ(CBaseData::ShowHelp("lintrb.chm", "LNTB_System.htm"), "");
    EXPECT_FALSE(CBaseData::OpenProgramFile("help\\Dialoge Federwerte.pdf"));
    OpenInViewer(report);
    unsetenv("LINTRA_SETTINGS");
    sys::reload_settings();
    ASSERT_EQ(responder.boxes.size(), 3u);
    for (std::size_t i = 0; i < responder.boxes.size(); ++i) {
        const std::string& text = responder.boxes[i];
        EXPECT_EQ(text.rfind("Die Datei /", 0), 0u) << text;
        EXPECT_NE(text.find(" kann nicht geöffnet werden: es wurde kein Programm gefunden, das Dateien dieser Art "
                            "öffnet (gesucht wurde 'lintra-kein-betrachter')."),
                  std::string::npos)
            << text;
        EXPECT_EQ(responder.boxStyles[i], unsigned(sys::kMbIconHand)) << text;
    }
    EXPECT_NE(responder.boxes[0].find(page), std::string::npos);
    EXPECT_NE(responder.boxes[1].find("Dialoge Federwerte.htm"), std::string::npos);
    EXPECT_NE(responder.boxes[2].find(report), std::string::npos);
}

// The manuals the dialogs open ("help\NAME.pdf") are answered by the
// system's own pages (bin/help/NAME.htm) while no manual is installed.
TEST(Help, ManualsAreAnsweredByTheSystemsOwnPages)
{
    sys::TempFolder folder;
    setenv("LINTRA_SETTINGS", (folder.path() + "/settings").c_str(), 1);
    sys::reload_settings();
    ASSERT_TRUE(CRegSettings::SetString("", "Viewer", "true"));  // a viewer that shows nothing
    ui::ScriptedResponder responder;
    for (const char* manual : {"help\\Dialoge Federwerte.pdf", "help\\Klimalasten-Generator-Hilfe.pdf",
                               "help\\Lastübernahme Einzelwerte.pdf", "help\\Lastübernahme Gesamtposition .pdf"})
        EXPECT_TRUE(CBaseData::OpenProgramFile(manual)) << manual;
    EXPECT_TRUE(responder.boxes.empty());
    // The sheet's and the script's help.
    EXPECT_NE(CBaseData::help_page("kv-etex.chm", "/Visual_Basic_Script.htm").find("kv-etex/Visual_Basic_Script.htm"),
              std::string::npos);
    EXPECT_NE(CBaseData::help_page("kv-etex.chm", "H_ufig_gestellte_Fragen.htm").find("H_ufig"), std::string::npos);
    const std::string language = CBaseData::help_page("script56.chm", "/html/vsgrpfeatures.htm");
    EXPECT_NE(language.find("script56/vsgrpfeatures.htm"), std::string::npos);
    // The sheet's script page names the language page, which alone holds the
    // description (one text, not two copies): its link leads to that file.
    const std::string scripts = CBaseData::help_page("kv-etex.chm", "/Visual_Basic_Script.htm");
    auto read = [](const std::string& name) {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string page = read(scripts);
    const std::size_t link = page.find("href=\"../script56/vsgrpfeatures.htm\"");
    ASSERT_NE(link, std::string::npos) << page;
    EXPECT_TRUE(fs::equivalent(fs::path(scripts).parent_path() / "../script56/vsgrpfeatures.htm", language));
    EXPECT_NE(read(language).find("<h2>Anweisungen</h2>"), std::string::npos);
    EXPECT_EQ(page.find("<h2>Anweisungen</h2>"), std::string::npos);
    unsetenv("LINTRA_SETTINGS");
    sys::reload_settings();
}

}  // namespace
