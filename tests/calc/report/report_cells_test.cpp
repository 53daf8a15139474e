// RTF control-word primitives, cell codes, standard formats, colour marks
// and footnotes, as they land in the output buffer.
#include "report_fixture.h"

namespace {

struct PrimitiveCase {
    const char* name;
    void (*write)();
    std::string text;
};

TEST_F(ReportTest, PrimitivesAppendTheirControlText)
{
    const PrimitiveCase cases[] = {
        {"size 4", [] { F_RTFSETFONTSIZE(4); }, "\\fs8 "},
        {"size 10", [] { F_RTFSETFONTSIZE(10); }, "\\fs20 "},
        {"font 2", [] { F_RTFSETFONT(2); }, "\\f2 "},
        {"font 12", [] { F_RTFSETFONT(12); }, "\\f12 "},
        {"colour 0", [] { F_RTFCOLOR(0); }, "\\cf0 "},
        {"colour 12", [] { F_RTFCOLOR(12); }, "\\cf12 "},
        {"bold", [] { F_RTFBEGINBOLD(); }, "\\b "},
        {"bold off", [] { F_RTFENDBOLD(); }, "\\b0"},
        {"italic", [] { F_RTFBEGINITALIC(); }, "\\i"},
        {"italic off", [] { F_RTFENDITALIC(); }, "\\i0"},
        {"underline", [] { F_RTFBEGINUNDERLINE(); }, "\\ul"},
        {"underline off", [] { F_RTFENDUNDERLINE(); }, "\\ul0"},
        {"align 10", [] { F_RTFALIGN(10); }, "\\ql "},
        {"align 11", [] { F_RTFALIGN(11); }, "    "},
        {"align 12", [] { F_RTFALIGN(12); }, "\\qc "},
        {"align 13", [] { F_RTFALIGN(13); }, "\\qj "},
        {"align 9", [] { F_RTFALIGN(9); }, ""},
        {"border 1", [] { F_RTFBORDER(1); }, "\\brdrt\\brdrs "},
        {"border 2", [] { F_RTFBORDER(2); }, "\\brdrb\\brdrs "},
        {"border 4", [] { F_RTFBORDER(4); }, "\\brdrl\\brdrs "},
        {"border 8", [] { F_RTFBORDER(8); }, "\\brdrr\\brdrs "},
        {"shading 12", [] { F_RTFBEGINSHADING(12); }, "\\shading  12"},
        {"shading 2500", [] { F_RTFBEGINSHADING(2500); }, "\\shading2500"},
        {"shading off", [] { F_RTFENDSHADING(); }, "\\shading0"},
        {"super", [] { F_RTFHOCHTIEF(1); }, "\\super "},
        {"sub", [] { F_RTFHOCHTIEF(2); }, "\\sub "},
        {"no super or sub", [] { F_RTFHOCHTIEF(0); }, " \\nosupersub "},
        {"hochtief 3", [] { F_RTFHOCHTIEF(3); }, ""},
        {"footnote begin", [] { F_RTFBEGINFOOTNOTE(); },
         "{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}\\fs20\\r\\n"},
        {"footnote end", [] { F_RTFENDFOOTNOTE(); }, "}}\\r\\n"},
        {"close without open group", [] { F_RTFEINSCHUB(2); }, ""},
    };
    for (const auto& c : cases) {
        RTFZUSTAND.used = 0;
        c.write();
        EXPECT_EQ(Buffer(), c.text) << c.name;
    }
    EXPECT_EQ(std::string("{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}\\fs20\\r\\n").size(), 62u);
    EXPECT_EQ(RTFZUSTAND.open_groups, 0);
}

TEST_F(ReportTest, ParagraphLevelPrimitivesGoToTheLibrary)
{
    F_RTFNEWPARAGRAPH();
    F_RTFBEGINFOOTER();
    F_RTFENDFOOTER();
    F_RTFENDTABLE();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].text, " ");
    EXPECT_EQ(calls[1].text, "{\\footer ");
    EXPECT_EQ(calls[2].text, "}\\r\\n");
    EXPECT_EQ(calls[3].op, "IR_TEND");
    EXPECT_EQ(Buffer(), "");
}

TEST_F(ReportTest, OutputBufferHoldsExactly1024Characters)
{
    std::string full(1024, 'x');
    RTFWRITETABTEXT(full.data(), 1024);
    EXPECT_EQ(RTFZUSTAND.used, 1024);
    stub::Stop stop = ExpectStop([] { RTFWRITETABTEXT("y", 1); });
    EXPECT_EQ(stop.text, "Fehler bei RTFWriteTabText");
    EXPECT_EQ(RTFZUSTAND.used, 1024);
}

TEST_F(ReportTest, HandOverOfParagraphsAndCells)
{
    // Two open groups are closed before the hand-over.
    F_RTFEINSCHUB(1);
    F_RTFEINSCHUB(1);
    RTFWRITETABTEXT("abc", 3);
    RTF_SCHREIBRAUS(1, 102);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, 2);
    EXPECT_EQ(calls[0].text, "{{abc}} \\keepend");
    EXPECT_EQ(RTFZUSTAND.open_groups, 0);
    EXPECT_EQ(RTFZUSTAND.used, 0);
    // An empty paragraph writes nothing; an empty cell is still a cell.
    RTF_SCHREIBRAUS(1, 0);
    RTF_SCHREIBRAUS(2, 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].op, "IR_TT");
    EXPECT_EQ(calls[1].text, "");
}

TEST(ReportJustText, MovesLeftAndTrims)
{
    char text[8] = {' ', ' ', 'a', 'b', ' ', ' ', ' ', ' '};
    int n = 8;
    RTFJUSTTEXT(text, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(text, 8), "ab      ");
    char blanks[4] = {' ', ' ', ' ', ' '};
    n = 4;
    RTFJUSTTEXT(blanks, n);
    EXPECT_EQ(n, 1);
}

struct CodeCase {
    int code, a1, a2, a3;
    std::string text;
    int groups;  // open groups afterwards
};

TEST_F(ReportTest, CellCodesWriteTheirControlWords)
{
    const CodeCase cases[] = {
        {1, 0, 0, 0, "{", 1},
        {2, 0, 0, 0, "{\\f1 ", 1},
        {10, 0, 0, 0, "{\\f9 ", 1},
        {11, 2, 10, 97, "\\f2 {\\f2 \\fs20 a", 1},
        {12, 2, 103, 0, "{\\f2 g", 1},
        {13, 9, 0, 0, "{\\fs18 ", 1},
        {16, 0, 0, 0, "{\\fs28 ", 1},
        {20, 2, 0, 0, "{\\b0", 1},
        {20, 1, 1, 1, "{\\b \\i\\ul", 1},
        {20, 0, 2, 2, "{\\ul0\\i0", 1},
        {20, 0, 0, 0, "", 0},
        {21, 0, 0, 0, "{\\b ", 1},
        {26, 0, 0, 0, "{\\ul\\i", 1},
        {29, 0, 0, 0, "{\\b \\ul\\i", 1},
        {27, 0, 0, 0, "", 0},
        {30, 3, 0, 0, "\\qc ", 0},
        {30, 5, 0, 0, "", 0},
        {32, 0, 0, 0, "\\ql ", 0},
        {34, 0, 0, 0, "\\qj ", 0},
        {40, 316, 0, 0, "{\\fs28 \\b \\brdrl\\brdrs ", 1},
        {45, 0, 0, 0, "\\fs24 ", 0},
        {51, 0, 0, 0, "", 0},
        {61, 0, 0, 0, "{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}\\fs20\\r\\n", 0},
        {71, 20, 0, 0, "{\\shading  20", 1},
        {81, 3, 0, 0, "{\\cf3 ", 1},
        {90, 0, 0, 0, "{ \\nosupersub ", 1},
        {92, 0, 0, 0, "{\\sub ", 1},
        {93, 1, 0, 0, "{\\super ", 1},
    };
    for (const auto& c : cases) {
        RTFZUSTAND.used = 0;
        RTFZUSTAND.open_groups = 0;
        ZEILENINFO[0].nentries = 1;
        ZEILENINFO[0].entries[0] =
            CellCodeEntry{1,
                          1,
                          {{static_cast<int16_t>(c.code),
                            {static_cast<int16_t>(c.a1), static_cast<int16_t>(c.a2), static_cast<int16_t>(c.a3)}}}};
        RTF_WRITECODE(1, 1, 1);
        EXPECT_EQ(Buffer(), c.text) << "code " << c.code << " " << c.a1;
        EXPECT_EQ(RTFZUSTAND.open_groups, c.groups) << "code " << c.code;
    }
}

TEST_F(ReportTest, StandardFormatUpToThreeEndsTheParagraph)
{
    RTFWRITETABTEXT("Kopf", 4);
    ZEILENINFO[0].entries[0] = CellCodeEntry{1, 1, {{41, {0, 0, 0}}}};
    RTF_WRITECODE(1, 1, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, 1);
    EXPECT_EQ(calls[0].text, "Kopf");
    EXPECT_EQ(RTFZUSTAND.used, 0);
}

class CellTextTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Line 1: a field of width 9 from column 10 to 18.
        LineInfo& info = ZEILENINFO[0];
        info.nfields = 1;
        info.fields[0] = PlaceholderField{10, 18, 0, kFieldReal};
    }
    static void SetFootnote(int field, const std::string& text)
    {
        std::memset(RTFZUSTAND.footnotes[field - 1], ' ', kFootnoteLen);
        std::memcpy(RTFZUSTAND.footnotes[field - 1], text.data(), text.size());
    }
};

TEST_F(CellTextTest, ColourMarkMakesACellValueBoldOnce)
{
    ZEILENINFO[0].fields[0].colour = 6;
    RTFWRITETABTEXT1(1, 10, 18, "12.50", 5, 1);
    EXPECT_EQ(Buffer(), "\\b    12.50");
    EXPECT_EQ(ZEILENINFO[0].fields[0].colour, 0);
    RTFZUSTAND.used = 0;
    ZEILENINFO[0].fields[0].colour = 12;
    RTFWRITETABTEXT1(1, 10, 18, "12.50", 5, 1);
    EXPECT_EQ(Buffer(), "\\cf12 12.50");
}

TEST_F(CellTextTest, ParagraphLeavesTheMarkOutAndClearsIt)
{
    ZEILENINFO[0].fields[0].colour = 6;
    RTFWRITETABTEXT1(1, 1, 18, "Wert:        12.50", 18, 0);
    EXPECT_EQ(Buffer(), "Wert:        12.50");
    EXPECT_EQ(ZEILENINFO[0].fields[0].colour, 0);
}

TEST_F(CellTextTest, FootnoteFollowsTheCellValueInColourTwo)
{
    SetFootnote(1,
                "infolge Last\xfc"
                "bernahme: Pos. 12 {A}");
    RTFWRITETABTEXT1(1, 10, 18, "12.50", 5, 1);
    EXPECT_EQ(Buffer(),
              "\\cf2 12.50{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}\\fs20\\r\\n"
              " infolge Last\xfc"
              "bernahme: Pos. 12 \\{A\\}}}\\r\\n");
    EXPECT_EQ(std::string(RTFZUSTAND.footnotes[0], 10), std::string(10, ' '));
}

TEST_F(CellTextTest, LongFootnoteIsCutTo99Characters)
{
    SetFootnote(1, std::string(150, 'n'));
    RTF_WRITEFOOTNOTE(1);
    std::string b = Buffer();
    EXPECT_NE(b.find(" " + std::string(99, 'n') + "}}"), std::string::npos);
    EXPECT_EQ(b.find(std::string(100, 'n')), std::string::npos);
    RTFZUSTAND.used = 0;
    RTF_WRITEFOOTNOTE(31);  // no such field
    RTF_WRITEFOOTNOTE(1);   // already written and cleared
    EXPECT_EQ(Buffer(), "");
}

}  // namespace
