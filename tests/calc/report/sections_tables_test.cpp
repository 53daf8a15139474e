// Report tables written from the calculation model: the support
// description of the spans table, the support-moment blocks of a long beam,
// the openings table and the cross-section echo.
#include <algorithm>
#include <cmath>

#include "check_verdicts.h"
#include "design_results.h"
#include "drawing.h"
#include "driver.h"

#include "report_sections.h"
#include "sections_common.h"
#include "sections_run_fixture.h"
#include "sections_unit_fixture.h"

using namespace sectionstest;

namespace {

using SectionsTables = SectionsUnit;

// A filled line's numbers: one that prints as zero loses its sign, one too wide
// for its field is written again with fewer decimals or in exponent form.
TEST_F(SectionsTables, FilledLineRefitsTooWideNumbersAndDropsTheSignOfZero)
{
    // The line "@FFF.FF|@FFF.FF|@II|@FF.F|@FF.F" as the loader leaves it.
    const std::string format = "(F7.2,'|',F7.2,'|',I3,'|',F5.1,'|',F5.1,' ')";
    std::memset(ZEILENPUFFER[0], ' ', kTemplateLen);
    std::memcpy(ZEILENPUFFER[0], format.data(), format.size());
    LineInfo& info = ZEILENINFO[0];
    info = LineInfo{};
    info.nfields = 5;
    const int16_t columns[5][2] = {{1, 7}, {9, 15}, {17, 19}, {21, 25}, {27, 31}};
    for (int f = 0; f < 5; ++f)
        info.fields[f] = {columns[f][0], columns[f][1], 0, int16_t(f == 2 ? kFieldInteger : kFieldReal)};
    // -0.001 and -0.04 print as zeros; 123456.78 goes without decimals, 1234
    // in exponent form; -0.06 keeps its sign.
    section_fill_line(1, {-0.001, 123456.78, 1234, -0.04, -0.06});
    EXPECT_EQ(std::string(ZEILE, 32), "   0.00| 123457|1E3|  0.0| -0.1 ");
    EXPECT_EQ(std::string(ZEILE + 32, kLineLength - 32), std::string(kLineLength - 32, ' '));
}

// The numbers the report writes outside the filled lines: a value that prints as zero has
// no sign, in a field of fixed width (a blank in its place) and in the texts of verdicts and
// notes; a value with a digit other than 0 keeps its sign.
TEST(ReportNumbers, ZeroIsWrittenWithoutASign)
{
    struct Fixed {
        double value;
        int width, decimals;
        const char* text;
    } const fixed[] = {
        {-0.004, 8, 2, "    0.00"}, {-0.0, 5, 1, "  0.0"},       {-0.04, 5, 1, "  0.0"},
        {-0.3, 4, 0, "  0."},       {-0.004, 0, 2, ".00"},       {-0.006, 8, 2, "   -0.01"},
        {-10.0, 8, 2, "  -10.00"},  {-0.0004, 8, 3, "   0.000"}, {0.004, 8, 2, "    0.00"},
    };
    for (const Fixed& c : fixed)
        EXPECT_EQ(report_number(c.value, c.width, c.decimals), c.text) << c.value << " " << c.width;
    struct Free {
        double value;
        int decimals;
        const char* text;
    } const free[] = {
        {-0.001, 2, "0.00"}, {-0.0, 1, "0.0"}, {-0.4, 0, "0"}, {-0.006, 2, "-0.01"}, {-1.0, 0, "-1"}, {2.5, 2, "2.50"},
    };
    for (const Free& c : free) EXPECT_EQ(verdict_number(c.value, c.decimals), c.text) << c.value;
}

// Support texts of the spans table: width rounded to the decimal shown,
// spring texts by value.
TEST_F(SectionsTables, SupportDescriptionOfTheSpansTable)
{
    Beam(1, 5.0f);
    SITZUNG.noOutput = 1;  // the block as it stands, untranslated
    LIESFORMAT(31, 15);
    struct Case {
        float width, spring, rotation;
        const char *widthText, *springText, *rotationText;
    } cases[] = {
        {24.56f, 5000.0f, 0.0f, "  24.6", "     5000.", "  -    .  "},
        {30.0f, kRigidSpring, kRigidSpring, "  30.0", "starr     ", "starr     "},
        {100.0f, 0.0f, -50.0f, " 100.0", "  -    .  ", " 50.0 %   "},
    };
    for (const Case& c : cases) {
        STEUERDATEN.AUFBREITE[2] = c.width;
        STEUERDATEN.CZFEDER[2] = c.spring;
        STEUERDATEN.CMYFEDER[2] = c.rotation;
        std::string letter, width, type, spring, rotation;
        WRITEAUF(1, 'R', letter, width, type, spring, rotation);
        EXPECT_EQ(letter, "B");
        EXPECT_EQ(width, c.widthText);
        EXPECT_EQ(type, "Mauerwerk      ");
        EXPECT_EQ(spring, c.springText);
        EXPECT_EQ(rotation, c.rotationText);
    }
    // No support at the free end of a cantilever: no letter, no width.
    STEUERDATEN.AKR[1] = 0;
    std::string letter, width, type, spring, rotation;
    WRITEAUF(1, 'R', letter, width, type, spring, rotation);
    EXPECT_EQ(letter, " ");
    EXPECT_EQ(width, "      ");
    EXPECT_EQ(type, "kein Auflager  ");
}

// Twenty spans: the support moments of all 21 supports appear, in three
// blocks of seven (A-G, H-N, O-U).
TEST_F(SectionsTables, SupportMomentsOfEverySupport)
{
    Beam(20, 3.0f);
    STEUERDATEN.PROTSTUETZMOMENTE = 1;
    LASTDATEN.EWKAT[1] = 'G';
    for (int k = 1; k <= 21; ++k) {
        LASTDATEN.EINW_MBL[1][k] = -static_cast<float>(k);
        LASTDATEN.EINW_MBR[1][k] = -static_cast<float>(k);
    }
    MBAUSG();
    EXPECT_TRUE(AnyCell("MsU"));
    EXPECT_TRUE(AnyCell("-15.00"));
    EXPECT_TRUE(AnyCell("-21.00"));
    int actionRows = 0;
    for (const auto& row : Rows()) actionRows += !row.empty() && row[0] == "1 G";
    EXPECT_EQ(actionRows, 3);
}

// Two spans: one block that ends with support C (no cells for supports the
// beam does not have), and a moment that prints as zero has no sign.
TEST_F(SectionsTables, SupportMomentsOfATwoSpanBeamInOneBlock)
{
    Beam(2, 5.0f);
    STEUERDATEN.PROTSTUETZMOMENTE = 1;
    LASTDATEN.EWKAT[1] = 'G';
    LASTDATEN.EINW_MBL[1][2] = LASTDATEN.EINW_MBR[1][2] = -31.25f;
    LASTDATEN.EINW_MBR[1][1] = -0.001f;
    MBAUSG();
    std::vector<std::string> row;
    for (const auto& r : Rows())
        if (!r.empty() && r[0] == "1 G") row = r;
    EXPECT_EQ(row, (std::vector<std::string>{"1 G", "0.00", "-31.25", "0.00"}));
    EXPECT_FALSE(AnyCell("MsD"));
    EXPECT_FALSE(AnyCell("MsH"));
}

// Openings: the position in metres, z, b and h in centimetres, wide enough
// for openings of a metre and more.
TEST_F(SectionsTables, OpeningsTableHasItsUnitsAndRoom)
{
    Beam(1, 8.0f);
    LASTDATEN.NLOCH = 2;
    LASTDATEN.LOART[1] = 1;
    LASTDATEN.LOAUF[1] = 1.0f;
    LASTDATEN.LOXA[1] = 1.25f;
    LASTDATEN.LOZ[1] = 10.0f;
    LASTDATEN.LOB[1] = 120.0f;
    LASTDATEN.LOH[1] = 100.0f;
    LASTDATEN.LOART[2] = 2;
    LASTDATEN.LOAUF[2] = 1.0f;
    LASTDATEN.LOXA[2] = 4.0f;
    LASTDATEN.LOB[2] = LASTDATEN.LOH[2] = 25.0f;
    AUSGLOCH();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][2], "x[m]");
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Rechteck", "1", "1.250", "10.0", "120.0", "100.0"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Kreis", "1", "4.000", "0.0", "25.0", "25.0"}));
}

// A one-sided T-beam: the eccentricity that the effective-width step
// computed is shown, in the section table and in the region table.
TEST_F(SectionsTables, TBeamShowsItsEccentricity)
{
    Beam(1, 8.0f);
    STEUERDATEN.PROTQUER = 1;
    SectionRecord r = blank_section_record();
    auto set = [&r](int k, float v) { r.pair[k - 1].value = v; };
    set(kSecKind, 2);
    set(5, 120.0f);  // bm
    set(6, 18.0f);   // flange thickness
    set(7, 30.0f);   // b0
    set(8, 62.0f);   // h0 - h - hs
    set(9, 0.0f);    // hs
    set(10, 45.0f);  // eccentricity
    set(kSecFlangePos, 1);
    set(kSecLength, 8.0f);
    SectionFile({r});
    AUSGQUER();
    std::vector<std::string> expected{"Plattenbalken - oben", "30.0", "80.0", "120.0", "18.0", "0.0", "45.0"};
    bool found = false;
    for (const auto& row : Rows()) found = found || row == expected;
    EXPECT_TRUE(found);

    // Two regions: the ex line under the T-beam row.
    calls.clear();
    SectionRecord rect = blank_section_record();
    rect.pair[kSecKind - 1].value = 1;
    rect.pair[4].value = 30.0f;
    rect.pair[5].value = 80.0f;
    rect.pair[kSecLength - 1].value = 2.0f;
    SectionFile({r, rect});
    AUSGQUER();
    bool exLine = false;
    for (const auto& row : Rows())
        exLine = exLine ||
                 (!row.empty() && row[0].find("ex =") != std::string::npos && row[0].find("45.0") != std::string::npos);
    EXPECT_TRUE(exLine);
}

void SetText(char* field, std::size_t size, const std::string& text)
{
    std::memset(field, ' ', size);
    std::memcpy(field, text.data(), std::min(size, text.size()));
}

// Reactions of a permanent and a variable action on three spans: one row for
// the permanent action, two for the variable one, the table ending with
// support D; no cross-section at a support gives no pressure.
TEST_F(SectionsTables, SupportReactionRowsAndBlankColumns)
{
    Beam(3, 5.0f);
    ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    S.PROTAUFLEINW = S.PROTAUFLEXTR = S.PROTAUFLDESIGN = 1;
    L.EWKAT[1] = 'G';
    L.EWKAT[2] = 'Q';
    L.EINWNLF[1] = L.EINWNLF[2] = 1;
    L.EINWLF[1][1] = 1;
    L.EINWLF[2][1] = 2;
    L.LFKENN[1] = 'G';
    L.LFKENN[2] = 'Q';
    for (int k = 1; k <= 4; ++k) {
        XWERTE.AUFZ[1][k] = 10.0f * static_cast<float>(k);
        XWERTE.AUFZ[2][k] = k == 1 ? -4.0f : 6.0f;
    }
    L.EWKAT[18] = '0';
    L.EWKAT[19] = '1';
    L.EWKAT[20] = '2';
    AUFLAUSG();
    std::vector<std::vector<std::string>> rows = Rows();
    auto find = [&rows](const std::string& label) {
        for (const auto& r : rows)
            if (!r.empty() && r[0] == label) return r;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(find("Einwirkung"), (std::vector<std::string>{"Einwirkung", "A", "B", "C", "D"}));
    EXPECT_EQ(find("1 G"), (std::vector<std::string>{"1 G", "10.00", "20.00", "30.00", "40.00"}));
    EXPECT_EQ(find("2 Q max"), (std::vector<std::string>{"2 Q max", "0.00", "6.00", "6.00", "6.00"}));
    EXPECT_EQ(find("2 Q min"), (std::vector<std::string>{"2 Q min", "-4.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(find("Pressung (charakt)"), (std::vector<std::string>{"Pressung (charakt)", "-", "-", "-", "-"}));
    EXPECT_FALSE(find("max (design)").empty());
    // No rotational restraint: no support-moment table.
    int headers = 0;
    for (const auto& r : rows) headers += !r.empty() && r[0] == "Einwirkung";
    EXPECT_EQ(headers, 1);
}

// A permanent action with a support settlement: the settlement acts only where it is
// unfavourable, so the action gets an upper and a lower row, and a note says which rows
// hold the settlement.
TEST_F(SectionsTables, PermanentActionWithSettlementHasUpperAndLowerRows)
{
    Beam(2, 5.0f);
    ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    S.PROTAUFLEINW = S.PROTAUFLEXTR = S.PROTAUFLDESIGN = 1;
    L.EWKAT[1] = 'G';
    L.EINWNLF[1] = 2;
    L.EINWLF[1][1] = 1;
    L.EINWLF[1][2] = 2;
    L.LFKENN[1] = 'G';
    L.LFKENN[2] = 'Q';  // the settlement's load case
    L.loadCaseSettlement[2] = 1;
    const float load[3] = {18.75f, 62.5f, 18.75f}, settlement[3] = {98.0f, -196.0f, 98.0f};
    for (int k = 1; k <= 3; ++k) {
        XWERTE.AUFZ[1][k] = load[k - 1];
        XWERTE.AUFZ[2][k] = settlement[k - 1];
    }
    AUFLAUSG();
    std::vector<std::string> upper, lower;
    for (const auto& r : Rows()) {
        if (!r.empty() && r[0] == "1 G max") upper = r;
        if (!r.empty() && r[0] == "1 G min") lower = r;
    }
    EXPECT_EQ(upper, (std::vector<std::string>{"1 G max", "116.75", "62.50", "116.75"}));
    EXPECT_EQ(lower, (std::vector<std::string>{"1 G min", "18.75", "-133.50", "18.75"}));
    bool note = false;
    for (const ReportLibraryCall& c : calls)
        note = note || c.text.find("Stützensenkungen") != std::string::npos ||
               c.text.find("St\xFCtzensenkungen") != std::string::npos ||
               c.text.find("St\'fctzensenkungen") != std::string::npos;
    EXPECT_TRUE(note);
}

// Torsion moments at the supports of eight spans: nine support columns, so a
// second table for H and I; each table has its letters and its action rows.
TEST_F(SectionsTables, TorsionMomentsInTablesOfSevenSupports)
{
    Beam(8, 4.0f);
    STEUERDATEN.PROTAUFLEINW = 1;
    LASTDATEN.TORSLAST = 1;
    LASTDATEN.EWKAT[1] = 'G';
    for (int k = 1; k <= 9; ++k) LASTDATEN.MTAUF[k][1] = 1.5f * static_cast<float>(k);
    AUFLAUSGTORSION();
    std::vector<std::vector<std::string>> letters, actions;
    for (const auto& r : Rows()) {
        if (!r.empty() && r[0] == "Einwirkung") letters.push_back(r);
        if (!r.empty() && r[0] == "1 G") actions.push_back(r);
    }
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0], (std::vector<std::string>{"Einwirkung", "A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(letters[1], (std::vector<std::string>{"Einwirkung", "H", "I"}));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], (std::vector<std::string>{"1 G", "1.50", "3.00", "4.50", "6.00", "7.50", "9.00", "10.50"}));
    EXPECT_EQ(actions[1], (std::vector<std::string>{"1 G", "12.00", "13.50"}));
}

// Every table over the supports ends with the last support the beam has: six
// spans fill one block of seven exactly (no second block of labels alone),
// and a right cantilever, whose free end is no support, has no column in the
// support-moment, fixed-end and restraint-moment tables.
TEST_F(SectionsTables, SupportTablesEndWithTheLastSupport)
{
    {
        Beam(6, 4.0f);
        STEUERDATEN.PROTAUFLEINW = 1;
        LASTDATEN.TORSLAST = 1;
        LASTDATEN.EWKAT[1] = 'G';
        AUFLAUSGTORSION();
        std::vector<std::vector<std::string>> letters;
        for (const auto& r : Rows())
            if (!r.empty() && r[0] == "Einwirkung") letters.push_back(r);
        ASSERT_EQ(letters.size(), 1u);
        EXPECT_EQ(letters[0], (std::vector<std::string>{"Einwirkung", "A", "B", "C", "D", "E", "F", "G"}));
    }
    calls.clear();
    Beam(3, 4.0f);
    ControlData& S = STEUERDATEN;
    S.AUFKENN[4] = 0;  // span 3 is a cantilever: supports A, B, C
    S.PROTSTUETZMOMENTE = S.PROTAUFLEINW = 1;
    S.CMYCODE[3] = 2;  // a rotational spring at C: two rows and the fixed-end table
    S.CMYFEDER[3] = 5000.0f;
    LASTDATEN.EWKAT[1] = 'G';
    LASTDATEN.EINW_AUFM[1][3] = 7.5f;
    MBAUSG();
    AUFLAUSG();
    std::vector<std::vector<std::string>> headers;
    for (const auto& r : Rows())
        if (!r.empty() && (r[0] == "Einwirkung" || r[0] == "Einw.  Ort")) headers.push_back(r);
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0], (std::vector<std::string>{"Einwirkung", "MsA", "MsB", "MsC"}));
    EXPECT_EQ(headers[1], (std::vector<std::string>{"Einw.  Ort", "MsA", "MsB", "MsC"}));
    EXPECT_EQ(headers[2], (std::vector<std::string>{"Einwirkung", "A", "B", "C"}));
    EXPECT_EQ(headers[3], (std::vector<std::string>{"Einwirkung", "MA", "MB", "MC"}));
    for (const auto& r : Rows()) EXPECT_LE(r.size(), 4u) << r[0];
    EXPECT_TRUE(AnyCell("7.50"));
}

// Significant points: short names, rounding of the places at shear and
// support faces, the moments in their order, the bold extreme moment.
TEST_F(SectionsTables, SignificantPointsRows)
{
    Beam(1, 8.0f);
    STEUERDATEN.PROTSCHNITTGR = 1;
    run_switches.minimumSupportMoments = 0;
    run_switches.redistribution = 0;
    XWERTE.NXPKT[1] = 4;
    const char* codes[4] = {"1       2 ", "1     2   ", "1    1    ", "0    1    "};
    const float xs[4] = {0.0f, 4.126f, 4.126f, 6.0f};
    for (int p = 1; p <= 4; ++p) {
        XWERTE.IXSORT[1][p] = p;
        XWERTE.XPKT[1][p] = xs[p - 1];
        std::memcpy(EXTREMWERTE.XKENN[1][p], codes[p - 1], kXkennLen);
        EXTREMWERTE.QXMAX[1][p] = 50.0f;
        EXTREMWERTE.QXMIN[1][p] = -20.0f;
        EXTREMWERTE.MXMAX[1][p] = 30.0f;
        EXTREMWERTE.MXMIN[1][p] = -10.0f;
        EXTREMWERTE.KMXMAX[1][p] = 3;
        EXTREMWERTE.KMXMIN[1][p] = 4;
    }
    // Stored in the wrong order at the support: the smaller still shows as min.Me.
    EXTREMWERTE.MXMAX[1][1] = -12.0f;
    EXTREMWERTE.MXMIN[1][1] = 2.0f;
    MFAUSG();
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : Rows())
        if (!r.empty() && r[0] == "1") rows.push_back(r);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"1", "0.000", "", "A", "-20.0", "0", "50.0", "0", "-12.0", "4", "2.0", "3"}));
    EXPECT_EQ(rows[1][1], "4.130");
    EXPECT_EQ(rows[1][3], "Ql");
    EXPECT_EQ(rows[2][1], "4.126");
    EXPECT_EQ(rows[2][3], "eM");
    // The extreme moment of the eM row is bold, the same value of the Ql row is not.
    std::vector<std::string> maxCells;
    for (const ReportLibraryCall& c : calls)
        if (c.op == "IR_TT" && Visible(c.text) == "30.0") maxCells.push_back(c.text);
    ASSERT_EQ(maxCells.size(), 2u);
    EXPECT_EQ(maxCells[0].find("\\b"), std::string::npos);
    EXPECT_NE(maxCells[1].find("\\b"), std::string::npos);
}

// Loads: one self-weight row over both spans, a point load within 1 % of the
// span's end shown at the end, action 12 as the character after "9".
TEST_F(SectionsTables, LoadRows)
{
    Beam(2, 5.0f);
    ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    S.PROTLAST = 1;
    L.EIGENGEW = 1;
    for (int s = 1; s <= 2; ++s) {
        L.NSTRLAST[s] = 1;
        L.EGFLAG[1][s] = 1;
        L.STRLAST[1][s][kSlotXa] = 0.0f;
        L.STRLAST[1][s][kSlotXe] = 5.0f;
        L.STRLAST[1][s][kSlotQa] = L.STRLAST[1][s][kSlotQe] = 3.75f;
    }
    L.NLAST = L.NLASTEIN = 2;
    L.LFELD[1] = 1;
    L.LTYP[1] = 5;
    L.LQ1Q[1] = 20.0f;
    L.LEINWQ[1] = 12;
    L.LA[1] = 4.975f;
    SetText(L.LTEXT[1], sizeof L.LTEXT[1], "Stuetze");
    L.LFELD[2] = 2;
    L.LTYP[2] = 1;
    L.LQ1G[2] = 5.0f;
    L.LEINWG[2] = -1;  // generated by the load builder: not listed
    AUSGLAST();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "Gleichlast", "[kN/m]", "3.75", "-", "0.00", "-", "0.000",
                                                 "10.000", "Eigengewicht"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"1", "Einzellast", "[kN]", "0.00", "-", "20.00", "12", "5.000", "",
                                                 "Stuetze"}));
}

// Combination rules: consecutive rows of one action give one table row;
// permanent actions show "-" for psi, variable ones their factor; a name is
// cut after 25 characters.
TEST_F(SectionsTables, CombinationRows)
{
    Lastdaten& L = LASTDATEN;
    STEUERDATEN.PROTKOMB = 1;
    L.NKOMB = 1;
    L.KOMBART[1] = 1;
    L.NKOMBLF[1] = 3;
    const int lcs[3] = {1, 2, 3};
    const float gsup[3] = {1.35f, 1.5f, 1.5f}, ginf[3] = {1.0f, 0.0f, 0.0f}, psi[3] = {1.0f, 0.7f, 0.7f};
    for (int t = 1; t <= 3; ++t) {
        L.KOMBLF[t][1] = lcs[t - 1];
        L.KOMBGSUP[t][1] = gsup[t - 1];
        L.KOMBGINF[t][1] = ginf[t - 1];
        L.KOMBPSI[t][1] = psi[t - 1];
    }
    L.LFKENN[1] = 'G';
    L.LFEINW[1] = 1;
    L.LFKENN[2] = L.LFKENN[3] = 'Q';
    L.LFEINW[2] = L.LFEINW[3] = 2;
    SetText(L.EWTEXT[1], sizeof L.EWTEXT[1], "Eigenlast");
    SetText(L.EWTEXT[2], sizeof L.EWTEXT[2], "Nutzlast mit einem sehr langen Namen");
    AUSGKOMB();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "1: Eigenlast", "1.35", "1.00", "-", "", "Tragf\xe4higkeit"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"", "2: Nutzlast mit einem sehr langen Name", "1.50", "0.00", "0.70",
                                                 "", "Tragf\xe4higkeit"}));
}

// Rows that repeat in later combinations (the same action with the same
// factors) come out as their first writing, special characters of the name
// escaped as there; only the combination's number differs.
TEST_F(SectionsTables, RepeatedCombinationRowsAreWrittenAsTheFirst)
{
    Lastdaten& L = LASTDATEN;
    STEUERDATEN.PROTKOMB = 1;
    L.NKOMB = 3;
    for (int s = 1; s <= 3; ++s) {
        L.KOMBART[s] = 1;
        L.NKOMBLF[s] = 2;
        for (int t = 1; t <= 2; ++t) {
            L.KOMBLF[t][s] = t;
            L.KOMBGSUP[t][s] = t == 1 ? 1.35f : 1.5f;
            L.KOMBGINF[t][s] = t == 1 ? 1.0f : 0.0f;
            L.KOMBPSI[t][s] = 0.7f;
        }
    }
    L.LFKENN[1] = 'G';
    L.LFEINW[1] = 1;
    L.LFKENN[2] = 'Q';
    L.LFEINW[2] = 2;
    SetText(L.EWTEXT[1], sizeof L.EWTEXT[1], "Eigenlast");
    SetText(L.EWTEXT[2], sizeof L.EWTEXT[2], "Last {a}\\b");
    AUSGKOMB();
    // The cells' texts as the library receives them, row by row.
    std::vector<std::vector<std::string>> rows;
    for (const ReportLibraryCall& c : calls) {
        if (c.op == "IR_TDEF") rows.emplace_back();
        if (c.op == "IR_TT" && !rows.empty()) rows.back().push_back(c.text);
    }
    ASSERT_EQ(rows.size(), 7u);
    const std::vector<std::string> permanent{"\\ql 1", "\\ql 1: Eigenlast",    "    1.35", "    1.00", "    -",
                                             "     ",  "\\ql Tragf\xe4higkeit"};
    const std::vector<std::string> variable{"\\ql  ", "\\ql 2: Last \\{a\\}\\\\b", "    1.50", "    0.00", "    0.70",
                                            "     ",  "\\ql Tragf\xe4higkeit"};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        std::vector<std::string> first = permanent;
        first[0] = "\\ql " + std::to_string(s + 1);
        EXPECT_EQ(rows[std::size_t(1 + 2 * s)], first);
        EXPECT_EQ(rows[std::size_t(2 + 2 * s)], variable);
    }
}

// Drawings: with every switch off nothing reaches the report, the curve
// records are written all the same; the flange-shear curve has 200 points.
TEST_F(SectionsTables, DrawingsWithoutSwitchesStillWriteTheCurves)
{
    Beam(1, 8.0f);
    Document();
    XWERTE.NXPKT[1] = 3;
    const float xs[3] = {0.0f, 4.0f, 8.0f}, m[3] = {0.0f, 80.0f, 0.0f};
    for (int p = 1; p <= 3; ++p) {
        XWERTE.XPKT[1][p] = xs[p - 1];
        EXTREMWERTE.MXMAX[1][p] = m[p - 1];
        EXTREMWERTE.MXMIN[1][p] = 0.5f * m[p - 1];
    }
    // The table as a run starts it (the driver clears it; an earlier whole run in
    // this process may have filled it), then one lower-flange entry.
    std::fill(std::begin(flange_shear_regions), std::end(flange_shear_regions), FlangeShearRegion{});
    flange_shear_regions[1] = {2, 1.0f, 4.0f, 2.5f};
    for (int selector : {0, 11}) PLOTAUSG1(selector);
    EXPECT_EQ(Child(SITZUNG.rootElement, "result"), 0);
    for (int selector = 1; selector <= 10; ++selector) PLOTAUSG1(selector);
    flange_shear_regions[1] = {};
    EXPECT_TRUE(calls.empty());

    const int32_t extremals = Child(Child(SITZUNG.rootElement, "result"), "Extremals");
    EXPECT_EQ(String(extremals, "title"), "Zustandslinien (extremal)");
    const int32_t my = Child(extremals, "My");
    EXPECT_EQ(KVDOM_GetInt(my, "type"), 2);
    EXPECT_EQ(Floats(my), (std::vector<float>{0, 0, 0, 4, 40, 80, 8, 0, 0}));
    EXPECT_EQ(KVDOM_GetFirstAttrHandle(Child(extremals, "Mx")), 0);  // no torsion
    const int32_t flange = Child(extremals, "Flanschschubbewehrung");
    EXPECT_EQ(KVDOM_GetInt(flange, "type"), 0);
    EXPECT_EQ(KVDOM_GetInt(flange, "bAbsolut"), 1);
    const std::vector<float> f = Floats(flange);
    ASSERT_EQ(f.size(), 400u);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[398], 199.0f * 8.0f / 200.0f);
    EXPECT_EQ(f[2 * 25 + 1], 2.5f);  // x = 1.0
    EXPECT_GT(Child(Child(Child(SITZUNG.rootElement, "result"), "Bewehrung"), "Versatzmasz"), 0);
}

// The deflection line leaves out the point added at the largest span moment:
// it was added after the deflections were taken and holds none, so drawn as 0
// it cut a gap into the line (federn_einspannung had three).
TEST_F(SectionsTables, DeflectionLineHasNoGapAtTheAddedSpanMaximum)
{
    Beam(1, 8.0f);
    Document();
    XWERTE.NXPKT[1] = 4;
    const float xs[4] = {0.0f, 4.0f, 8.0f, 3.5f}, w[4] = {0.0f, 0.010f, 0.0f, 0.0f};
    for (int p = 1; p <= 4; ++p) {
        XWERTE.XPKT[1][p] = xs[p - 1];
        XWERTE.WMAX[1][p] = w[p - 1];
        XWERTE.WMIN[1][p] = 0.8f * w[p - 1];
        std::memcpy(EXTREMWERTE.XKENN[1][p], p == 4 ? "1100010000" : "1000000000", kXkennLen);
    }
    PLOTAUSG1(5);
    const int32_t wz = Child(Child(Child(SITZUNG.rootElement, "result"), "Extremals"), "wz");
    EXPECT_EQ(KVDOM_GetInt(wz, "bAbsolut"), 1);
    // x, lower line, upper line, in mm.
    EXPECT_EQ(Floats(wz), (std::vector<float>{0, 0, 0, 4, 8, 10, 8, 0, 0}));
}

// Values of the model out of their ranges (span numbers, opening spans,
// load cases, actions, point indices) are passed over or shown as they are:
// every section runs to its end.
TEST_F(SectionsTables, OutOfRangeModelValuesEndNoSection)
{
    Beam(2, 5.0f);
    Document();
    ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    S.PROTSYST = 0;
    S.PROTLAST = S.PROTKOMB = S.PROTSCHNITTGR = S.PROTSTUETZMOMENTE = 1;
    S.PROTAUFLEINW = S.PROTAUFLEXTR = S.PROTAUFLDESIGN = 1;
    S.PLOTSYST = S.PLOTQUER = S.PLOTMY = 1;
    L.NLAST = L.NLASTEIN = 3;
    L.LFELD[1] = 99;
    L.LTYP[1] = 5;
    L.LEINWQ[1] = 300;
    L.LFELD[2] = 1;
    L.LTYP[2] = 42;
    L.LFELD[3] = -4;
    L.NLOCH = 999;
    L.LOART[1] = 1;
    L.LOAUF[1] = 77.0f;
    L.NKOMB = 5000;
    L.NKOMBLF[1] = 9999;
    L.KOMBLF[1][1] = 12345;
    L.LFEINW[2] = 999;
    L.EWKAT[5] = 'Z';
    XWERTE.NXPKT[1] = 400;
    XWERTE.IXSORT[1][1] = -3;
    L.NSTRLAST[1] = 1000;
    for (int selector : {1, 2, 3}) PLOTAUSG1(selector);
    AUSGLOCH();
    AUSGLAST();
    AUSGKOMB();
    MBAUSG();
    MFAUSG();
    AUFLAUSG();
    PLOTAUFLAGER();
    PLOTXSTELLEN();
    LUDAZELM();
    EXPECT_TRUE(AnyCell("77"));  // the opening's span as the input gave it
    EXPECT_GT(Child(SITZUNG.rootElement, "exports"), 0);
}

}  // namespace
