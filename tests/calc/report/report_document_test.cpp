// A whole report through the writer and the report library, read back as a
// word processor would read it.
#include <unistd.h>

#include <algorithm>

#include "kvrrtfx_report.h"
#include "report_fixture.h"
#include "lintra_version.h"
#include "rtf_check.h"

namespace {

class DocumentTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        record_library_calls(nullptr);
        char pattern[] = "/tmp/report_document_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        kvrrtfx_set_report_file((folder + "/pos.rtf").c_str());
        stub::header()["progname"] = "LINTR";
        stub::header()["modulename"] = "B1";
        stub::header()["version"] = "5.0";
        stub::header()["info/progDesc"] = "Stahlbetontr\xe4ger";
        RTF_OPEN_2005(1, 1, "Pos. 7 {Dach}", 0, "Lintrdw", "", "", 0);
    }
    void TearDown() override
    {
        if (kvrrtfx_report_is_open()) kvrrtfx_close_report(0);
        kvrrtfx_set_report_file(nullptr);
        std::remove((folder + "/pos.rtf").c_str());
        ::rmdir(folder.c_str());
        ReportTest::TearDown();
    }
    rtfcheck::Result CloseAndRead()
    {
        RTF_CLOSE(0);
        rtf = rtfcheck::ReadFile(folder + "/pos.rtf");
        rtfcheck::Result r = rtfcheck::Check(rtf);
        for (const auto& e : r.errors) ADD_FAILURE() << e;
        return r;
    }
    static void Line(const std::string& text)
    {
        SetZeile(text);
        WRILIN74(1);
    }
    std::string folder, rtf;
};

TEST_F(DocumentTest, EmptyCalculationWritesAValidReportWithItsTitleBlock)
{
    rtfcheck::Result r = CloseAndRead();
    EXPECT_NE(r.text.find("Stahlbetontr\xe4ger\n"), std::string::npos);
    // The title block names the calculating program's version, not the document's.
    EXPECT_NE(r.text.find("KV-LINTR  V " LINTRA_VERSION "\n"), std::string::npos);
    EXPECT_NE(r.text.find("Pos. 7 {Dach}\n"), std::string::npos);
}

TEST_F(DocumentTest, SpansAndSupportsTableReadsBack)
{
    LIESFORMAT(31, 15);
    Line("Felder und Auflager                                                          #Z 1 ");
    Line("Feld | Feldl\xe4nge     |       Auflager       |      Senk-Feder |Dreh-Feder     #Z 3 ");
    Line("     |  l  |   ges.l |  |  b [cm]| | Art    |      [kN/m]     |[kNm/rad]      #Z 4 ");
    Line(" 1 |  5.000 |   5.000 | A |  24.0| |Mauerwerk       |     starr |     frei   #Z 6 ");
    RTF_ENDTABLE();
    rtfcheck::Result r = CloseAndRead();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].cells,
              (std::vector<std::string>{"Feld", "Feldl\xe4nge", "Auflager", "Senk-Feder", "Dreh-Feder"}));
    EXPECT_EQ(r.rows[2].cells.size(), 9u);
    EXPECT_EQ(r.rows[2].cells[6], "Mauerwerk");
    EXPECT_NE(r.text.find("Felder und Auflager\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\s2"), std::string::npos);
}

// A description typed by a user with the characters that carry structure:
// it comes out as the same text, and the report keeps its shape.
TEST_F(DocumentTest, HostileUserTextComesOutLiteral)
{
    const std::string hostile = "}{\\page|#Z 1 #V15";  // 17 characters
    UseStrings({{900, "Last | Beschreibung                  #Z 1 #V11 001 10-50"},
                {901, "@I   |@AAAAAAAAAAAAAAAAAAAAAAAAA      #Z 2 #V13 000"},
                {902, "Hinweis: @AAAAAAAAAAAAAAAAAAAAAAAAA     #Z 3 #V1  000"}});
    LIESFORMAT(900, 3);
    Line("Last | Beschreibung                  #Z 1 ");
    std::string value = hostile;
    value.resize(26, ' ');
    Line(" 1   |" + value + "      #Z 2 ");
    std::memcpy(RTFZUSTAND.footnotes[1], "aus {Pos. 3}\\", 13);
    Line(" 2   |" + value + "      #Z 2 ");
    RTF_ENDTABLE();
    Line("Hinweis: " + value + "     #Z 3 ");
    SetZeile(hostile + " als freier Text");
    WRILIN(1);
    rtfcheck::Result r = CloseAndRead();
    EXPECT_TRUE(stub::log().stops.empty());
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[1].cells, (std::vector<std::string>{"1", hostile}));
    EXPECT_EQ(r.rows[2].cells[1].substr(0, hostile.size()), hostile);  // the footnote follows the whole value
    EXPECT_NE(r.rows[2].cells[1].find("aus {Pos. 3}\\"), std::string::npos);
    EXPECT_NE(r.text.find("Hinweis: " + hostile + "\n"), std::string::npos);
    EXPECT_NE(r.text.find(hostile + " als freier Text\n"), std::string::npos);
    EXPECT_EQ(std::count(r.words.begin(), r.words.end(), "page"), 0);
}

TEST_F(DocumentTest, FatalMessageAfterTheCloseStaysOutOfTheReport)
{
    RTF_CLOSE(0);
    std::string closed = rtfcheck::ReadFile(folder + "/pos.rtf");
    // What a stop would write, were the report still marked open.
    if (RTFZUSTAND.open_status > 0) IR_ABSC(1, "\\fs40 \\b  \\ul Fehler");
    IR_ABSC(1, "nachher");
    EXPECT_EQ(rtfcheck::ReadFile(folder + "/pos.rtf"), closed);
    EXPECT_TRUE(rtfcheck::Check(closed).errors.empty());
}

}  // namespace
