// Template line writer: paragraphs, table rows, table end, header and
// footer delimiters, plain lines, and values that must stay values.
#include <cstring>

#include "report_fixture.h"
#include "report_internal.h"

namespace {

class WriterTest : public ReportTest {
protected:
    // Loads a block untranslated (as the templates stand) and writes with
    // output on.
    void Load(int first, int count)
    {
        SITZUNG.noOutput = 1;
        LIESFORMAT(first, count);
        SITZUNG.noOutput = 0;
        calls.clear();
    }
    std::vector<std::string> CellTexts() const
    {
        std::vector<std::string> out;
        for (const auto& c : Calls("IR_TT")) out.push_back(c.text);
        return out;
    }
};

TEST_F(WriterTest, BlankLinesWriteNothing)
{
    SetZeile("");
    WRILIN74(2);
    EXPECT_TRUE(calls.empty());
    // A blank text part with "#Z" and no "#V" (the title block's id 23).
    Load(21, 7);
    const std::string title_line = std::string(76, ' ') + "#Z 3 ";
    SetZeile(title_line);
    WRILIN74(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WriterTest, PlainLineIsCutToSeventyTwoCharacters)
{
    std::string text(80, 'x');
    SetZeile(text);
    WRILIN74(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "IR_WRITE");
    EXPECT_EQ(calls[0].text, std::string(72, 'x'));
    EXPECT_EQ(calls[1].op, "IR_ABSC");
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[1].text, " ");
    EXPECT_EQ(std::string(ZEILE, 3), "   ");  // cleared
}

TEST_F(WriterTest, HeadingBecomesOneParagraphOfItsStyle)
{
    Load(31, 15);
    SetZeile("Felder und Auflager                                                          #Z 1 ");
    WRILIN74(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "IR_ABSC");
    EXPECT_EQ(calls[0].value, 2);
    EXPECT_EQ(calls[0].text, "Felder und Auflager");
}

TEST_F(WriterTest, TableHeadDefinesColumnsAndCells)
{
    Load(31, 15);
    SetZeile("Feld | Feldl\xe4nge     |       Auflager       |      Senk-Feder |Dreh-Feder     #Z 3 ");
    WRILIN74(1);
    auto tdef = Calls("IR_TDEF");
    ASSERT_EQ(tdef.size(), 1u);
    EXPECT_EQ(tdef[0].value, 5);
    ASSERT_EQ(tdef[0].widths.size(), 5u);
    const double widths[] = {1.0, 3.0, 6.2, 2.5, 2.5};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(tdef[0].widths[i], widths[i]);
    auto tfrm = Calls("IR_TFRM");
    ASSERT_EQ(tfrm.size(), 1u);
    EXPECT_EQ(tfrm[0].value, 1);
    EXPECT_EQ(CellTexts(), (std::vector<std::string>{"\\ql Feld", "\\ql Feldl\xe4nge", "\\ql Auflager",
                                                     "    Senk-Feder", "    Dreh-Feder"}));
    EXPECT_TRUE(Calls("IR_ABSC").empty());  // row style 1: no paragraph after the row
}

TEST_F(WriterTest, BodyRowReusesTheColumnsOfTheLastHead)
{
    Load(31, 15);
    SetZeile("     |  l  |   ges.l |  |  b [cm]| | Art    |      [kN/m]     |[kNm/rad]      #Z 4 ");
    WRILIN74(1);
    SetZeile(" 1 |  5.000 |   5.000 | A |  24.0| |Mauerwerk       |     starr |     frei   #Z 6 ");
    WRILIN74(1);
    auto tdef = Calls("IR_TDEF");
    ASSERT_EQ(tdef.size(), 2u);
    EXPECT_EQ(tdef[1].value, 9);
    EXPECT_DOUBLE_EQ(tdef[1].widths[6], 3.5);
    auto cells = CellTexts();
    ASSERT_EQ(cells.size(), 18u);
    EXPECT_EQ(cells[9], "    1");
    EXPECT_EQ(cells[15], "\\ql Mauerwerk");
}

TEST_F(WriterTest, MoreCellsThanColumnsEndTheRun)
{
    Load(31, 15);
    SetZeile("     |  l  |   ges.l |  |  b [cm]| | Art    |      [kN/m]     |[kNm/rad]      #Z 4 ");
    WRILIN74(1);
    SetZeile(" 1 |  5.000 |   5.000 | A |  24.0| |Mauerwerk       |     starr |     frei |x  #Z 6 ");
    stub::Stop stop = ExpectStop([] { WRILIN74(1); });
    EXPECT_EQ(stop.text, " Fehler in SucheTabSpalten in Zeile   6    iAnf   31");
}

TEST_F(WriterTest, FewerCellsLowerTheColumnCount)
{
    UseStrings({{900, "a | b | c   #Z 1 #V11 001 10 10 10"}, {901, "a | b   #Z 2 #V13 000"}});
    Load(900, 2);
    SetZeile("a | b   #Z 1 ");
    WRILIN74(1);
    SetZeile("a | b   #Z 2 ");
    WRILIN74(1);
    auto tdef = Calls("IR_TDEF");
    ASSERT_EQ(tdef.size(), 2u);
    EXPECT_EQ(tdef[0].value, 2);
    EXPECT_EQ(tdef[1].value, 2);
    EXPECT_EQ(CellTexts().size(), 4u);
}

TEST_F(WriterTest, EmptyCellIsStillHandedOver)
{
    UseStrings({{900, "a ||  b   #Z 1 #V11 001 10 10 10"}});
    Load(900, 1);
    SetZeile("a ||  b   #Z 1 ");
    WRILIN74(1);
    EXPECT_EQ(CellTexts(), (std::vector<std::string>{"    a", "     ", "    b"}));
}

TEST_F(WriterTest, CellCodesFormatAParagraph)
{
    UseStrings({{900, "Text in rot und fett          #Z 1 #V 1 000S 12C 21C 81  2S 20C 20  2  0  0"}});
    Load(900, 1);
    SetZeile("Text in rot und fett          #Z 1 ");
    WRILIN74(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Text in rot{\\b {\\cf2  und fet{\\b0t}}}");
    EXPECT_EQ(RTFZUSTAND.open_groups, 0);
}

TEST_F(WriterTest, KeepEndStyleAndParagraphCount)
{
    UseStrings({{900, "Kapitel        #Z 1 #V1  102"}});
    Load(900, 1);
    SetZeile("Kapitel        #Z 1 ");
    WRILIN74(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].value, 2);
    EXPECT_EQ(calls[0].text, "Kapitel \\keepend");
    EXPECT_EQ(calls[1].text, " ");  // two further paragraph ends
    EXPECT_EQ(calls[2].text, " ");
}

TEST_F(WriterTest, LeadingZerosAreRestored)
{
    UseStrings({{900, "Wert @FF.FF und @FF.FF   #Z 1 #V1  000"}});
    Load(900, 1);
    SetZeile("Wert    .25 und   -.50   #Z 1 ");
    WRILIN74(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Wert   0.25 und  -0.50");
}

struct DirectiveCase {
    int vertical;
    std::vector<std::string> ops;    // library operations, in order
    std::vector<std::string> texts;  // their texts
};

TEST_F(WriterTest, EndOfTableHeaderAndFooterDelimiters)
{
    const DirectiveCase cases[] = {
        {15, {"IR_TEND"}, {""}},           {31, {"IR_ABSC"}, {"{\\footer "}}, {33, {"IR_ABSC"}, {"}\\r\\n"}},
        {41, {"IR_ABSC"}, {"{\\header "}}, {43, {"IR_ABSC"}, {"}\\r\\n"}},    {99, {}, {}},
    };
    for (const auto& c : cases) {
        std::string line = "Text    #Z 1 #V" + std::to_string(c.vertical) + " 000";
        UseStrings({{900, line.c_str()}});
        Load(900, 1);
        SetZeile("Text    #Z 1 ");
        WRILIN74(1);
        ASSERT_EQ(calls.size(), c.ops.size()) << c.vertical;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].op, c.ops[i]) << c.vertical;
            EXPECT_EQ(calls[i].text, c.texts[i]) << c.vertical;
        }
    }
}

TEST_F(WriterTest, HeaderWithOneLineOfItsOwn)
{
    UseStrings({{900, "x   #Z 1 #V41 000"}, {901, "Kopfzeile   #Z 2 #V42 000"}, {902, "x   #Z 3 #V43 000"}});
    Load(900, 3);
    for (const char* line : {"x   #Z 1 ", "Kopfzeile   #Z 2 ", "x   #Z 3 "}) {
        SetZeile(line);
        WRILIN74(1);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "{\\header ");
    EXPECT_EQ(calls[1].text, "Kopfzeile");
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[2].text, "}\\r\\n");
}

// Templates are checked for their line numbers when they are loaded; a "#Z"
// without one, or with text behind it, is text a user typed.
TEST_F(WriterTest, HashZWithoutLineNumberIsPlainText)
{
    const char* const lines[] = {"Siehe #Zeichnung 4", "Text    #Zx1", "Punkt #Z 3 und mehr", "Nummer #Z99"};
    for (const char* line : lines) {
        calls.clear();
        SetZeile(line);
        WRILIN74(1);
        ASSERT_EQ(calls.size(), 2u) << line;
        EXPECT_EQ(calls[0].op, "IR_WRITE");
        EXPECT_EQ(calls[0].text, line);
    }
    EXPECT_TRUE(stub::log().stops.empty());
}

TEST_F(WriterTest, NoOutputLeavesTheLineAlone)
{
    SITZUNG.noOutput = 1;
    SetZeile("Felder und Auflager   #Z 1 ");
    WRILIN74(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(std::string(ZEILE, 6), "Felder");
}

// Values typed by a user go into placeholder fields: bars, braces,
// backslashes and "#Z" in them are text, never structure.
TEST_F(WriterTest, HostileValuesStayLiteralInCells)
{
    UseStrings({{900, "Last | Beschreibung          #Z 1 #V11 001 10-40"},
                {901, "@I   |@AAAAAAAAAAAAAAAAAAAA   #Z 2 #V13 000"}});
    Load(900, 2);
    SetZeile("Last | Beschreibung          #Z 1 ");
    WRILIN74(1);
    calls.clear();
    std::string value = "a|b{\\b x}#Z 9 #V15 |";
    value.resize(21, ' ');  // the field's width
    SetZeile(" 1   |" + value + "   #Z 2 ");
    WRILIN74(1);
    auto cells = CellTexts();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], "\\ql a|b\\{\\\\b x\\}#Z 9 #V15 |");
    EXPECT_TRUE(Calls("IR_TEND").empty());
    EXPECT_TRUE(stub::log().stops.empty());
}

TEST_F(WriterTest, MarksAndFootnotesGoWithTheirCellsAcrossTheRow)
{
    // Four cells with a value each: a bold mark on the first, a footnote on the
    // third, a colour on the fourth; each goes with its own cell only.
    UseStrings({{900, "@I |@I |@I |@I    #Z 1 #V11 001-10-10-10-10"}});
    Load(900, 1);
    ZEILENINFO[0].fields[0].colour = 6;
    ZEILENINFO[0].fields[3].colour = 12;
    std::memset(RTFZUSTAND.footnotes[2], ' ', kFootnoteLen);
    std::memcpy(RTFZUSTAND.footnotes[2], "Fussnote", 8);
    SetZeile(" 1 | 2 | 3 | 4    #Z 1 ");
    WRILIN74(1);
    const std::vector<std::string> expected{"\\ql \\b    1", "\\ql 2",
                                            "\\ql \\cf2 3{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}"
                                            "\\fs20\\r\\n Fussnote}}\\r\\n",
                                            "\\ql \\cf12 4"};
    EXPECT_EQ(CellTexts(), expected);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(ZEILENINFO[0].fields[f].colour, 0) << f;
    EXPECT_EQ(std::string(RTFZUSTAND.footnotes[2], 8), std::string(8, ' '));
}

TEST_F(WriterTest, HostileValuesStayLiteralInParagraphsAndPlainLines)
{
    UseStrings({{900, "Position: @AAAAAAAAAAAAAAAAAAA   #Z 1 #V1  000"}});
    Load(900, 1);
    std::string value = "}}{\\page #Z 5 |";
    value.resize(20, ' ');
    SetZeile("Position: " + value + "   #Z 1 ");
    WRILIN74(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Position: \\}\\}\\{\\\\page #Z 5 |");
    calls.clear();
    SetZeile("Freitext {\\b} \\par");
    WRILIN74(1);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, "IR_WRITE");
    EXPECT_EQ(calls[0].text, "Freitext \\{\\\\b\\} \\\\par");
}

// A table row kept as the library saw it (the combination echo's repeats) goes
// out again with the very calls of its first writing, values escaped as then;
// whatever would make the line writer write it differently now refuses the
// repeat and leaves everything as it was.
class KeptRowTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        UseStrings({{900, "Last | Beschreibung          #Z 1 #V11 001 10-40"},
                    {901, "@I   |@AAAAAAAAAAAAAAAAAAAA   #Z 2 #V13 000"},
                    {902, "Text @AAAA   #Z 3 #V1  000"}});
        Load(900, 3);
        SetZeile("Last | Beschreibung          #Z 1 ");
        WRILIN74(1);
        std::string value = "a|b{\\b x}\xe4";
        value.resize(21, ' ');
        row_line = " 1   |" + value + "   #Z 2 ";
        SetZeile(row_line);
        calls.clear();
        write_line_keeping_row(1, kept);
        first = TableCalls();
        calls.clear();
        SetZeile(row_line);
    }
    // The calls of the table row, without the library's keeping and repeating
    // of its text (refused here: no report is open).
    std::vector<ReportLibraryCall> TableCalls() const
    {
        std::vector<ReportLibraryCall> out;
        for (const ReportLibraryCall& c : calls)
            if (c.op != "keep_last_table_row" && c.op != "repeat_table_row") out.push_back(c);
        return out;
    }
    static bool SameCalls(const std::vector<ReportLibraryCall>& a, const std::vector<ReportLibraryCall>& b)
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].op != b[i].op || a[i].value != b[i].value || a[i].text != b[i].text || a[i].widths != b[i].widths)
                return false;
        return true;
    }
    // The repeat is refused: nothing written, ZEILE as it was.
    void ExpectRefused()
    {
        EXPECT_FALSE(repeat_kept_row(kept));
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(std::string(ZEILE, row_line.size()), row_line);
    }
    std::string row_line;
    KeptTableRow kept;
    std::vector<ReportLibraryCall> first;
};

TEST_F(KeptRowTest, RepeatMakesTheCallsOfTheFirstWriting)
{
    ASSERT_TRUE(kept.usable());
    ASSERT_EQ(first.size(), 4u);  // definition, frame, two cells
    EXPECT_EQ(first[3].text, "\\ql a|b\\{\\\\b x\\}\xe4");
    for (int repeat = 0; repeat < 2; ++repeat) {
        ASSERT_TRUE(repeat_kept_row(kept));
        EXPECT_TRUE(SameCalls(TableCalls(), first));
        EXPECT_EQ(std::string(ZEILE, kLineLength), std::string(kLineLength, ' '));
        calls.clear();
        SetZeile(row_line);
    }
}

TEST_F(KeptRowTest, RepeatIsRefusedWhenTheLineWouldComeOutDifferently)
{
    const struct Case {
        const char* name;
        void (*change)();
    } cases[] = {
        {"footnote waiting on a field", [] { std::memcpy(RTFZUSTAND.footnotes[1], "Fussnote", 8); }},
        {"colour mark waiting on a field", [] { ZEILENINFO[1].fields[0].colour = 2; }},
        {"text left in the cell buffer", [] { RTFWRITETABTEXT("x", 1); }},
        {"table layout set again",
         [] {
             SetZeile("Last | Beschreibung          #Z 1 ");
             WRILIN74(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        calls.clear();
        SetZeile(row_line);
        ExpectRefused();
        // Written the ordinary way, the line takes what was waiting; written once more, it is kept again.
        write_line_keeping_row(1, kept);
        EXPECT_FALSE(calls.empty());
        SetZeile(row_line);
        write_line_keeping_row(1, kept);
        ASSERT_TRUE(kept.usable());
        calls.clear();
        SetZeile(row_line);
    }
}

TEST_F(KeptRowTest, RowWithAFootnoteOrAParagraphIsNotKept)
{
    std::memcpy(RTFZUSTAND.footnotes[1], "Fussnote", 8);
    write_line_keeping_row(1, kept);
    EXPECT_FALSE(kept.usable());
    EXPECT_FALSE(Calls("IR_TT").empty());
    SetZeile("Text abc    #Z 3 ");
    write_line_keeping_row(1, kept);
    EXPECT_FALSE(kept.usable());
    EXPECT_FALSE(Calls("IR_ABSC").empty());
    EXPECT_FALSE(repeat_kept_row(kept));
}

TEST_F(KeptRowTest, NoOutputRepeatsNothing)
{
    SITZUNG.noOutput = 1;
    EXPECT_TRUE(repeat_kept_row(kept));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(std::string(ZEILE, row_line.size()), row_line);  // as WRILIN74 leaves it
}

}  // namespace
