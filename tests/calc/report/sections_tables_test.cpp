// Report tables written from the calculation model: the support
// description of the spans table, the support-moment blocks of a long beam,
// the openings table and the cross-section echo.
#include <cmath>

#include "report_sections.h"
#include "sections_unit_fixture.h"

using namespace sectionstest;

namespace {

using SectionsTables = SectionsUnit;

// Support texts of the spans table: width rounded to the decimal shown,
// spring texts by value.
TEST_F(SectionsTables, SupportDescriptionOfTheSpansTable) {
  Beam(1, 5.0f);
  SITZUNG.noOutput = 1;  // the block as it stands, untranslated
  LIESFORMAT(31, 15);
  struct Case {
    float width, spring, rotation;
    const char *widthText, *springText, *rotationText;
  } cases[] = {
      {24.56f, 5000.0f, 0.0f, "  24.6", "     5000.", "  -    .  "},
      {30.0f, RIGID_SPRING, RIGID_SPRING, "  30.0", "starr     ", "starr     "},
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
TEST_F(SectionsTables, SupportMomentsOfEverySupport) {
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

// Two spans: one block; the columns beyond support C show 0.00.
TEST_F(SectionsTables, SupportMomentsOfATwoSpanBeamInOneBlock) {
  Beam(2, 5.0f);
  STEUERDATEN.PROTSTUETZMOMENTE = 1;
  LASTDATEN.EWKAT[1] = 'G';
  LASTDATEN.EINW_MBL[1][2] = LASTDATEN.EINW_MBR[1][2] = -31.25f;
  MBAUSG();
  std::vector<std::string> row;
  for (const auto& r : Rows())
    if (!r.empty() && r[0] == "1 G") row = r;
  EXPECT_EQ(row, (std::vector<std::string>{"1 G", "0.00", "-31.25", "0.00", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_FALSE(AnyCell("MsH"));
}

// Openings: the position in metres, z, b and h in centimetres, wide enough
// for openings of a metre and more.
TEST_F(SectionsTables, OpeningsTableHasItsUnitsAndRoom) {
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
TEST_F(SectionsTables, TBeamShowsItsEccentricity) {
  Beam(1, 8.0f);
  STEUERDATEN.PROTQUER = 1;
  SectionRecord r = blank_section_record();
  auto set = [&r](int k, float v) { r.pair[k - 1].value = v; };
  set(SEC_KIND, 2);
  set(5, 120.0f);  // bm
  set(6, 18.0f);   // flange thickness
  set(7, 30.0f);   // b0
  set(8, 62.0f);   // h0 - h - hs
  set(9, 0.0f);    // hs
  set(10, 45.0f);  // eccentricity
  set(SEC_FLANGEPOS, 1);
  set(SEC_LENGTH, 8.0f);
  SectionFile({r});
  AUSGQUER();
  std::vector<std::string> expected{"Plattenbalken - oben", "30.0", "80.0", "120.0", "18.0", "0.0", "45.0"};
  bool found = false;
  for (const auto& row : Rows()) found = found || row == expected;
  EXPECT_TRUE(found);

  // Two regions: the ex line under the T-beam row.
  calls.clear();
  SectionRecord rect = blank_section_record();
  rect.pair[SEC_KIND - 1].value = 1;
  rect.pair[4].value = 30.0f;
  rect.pair[5].value = 80.0f;
  rect.pair[SEC_LENGTH - 1].value = 2.0f;
  SectionFile({r, rect});
  AUSGQUER();
  bool exLine = false;
  for (const auto& row : Rows())
    exLine = exLine || (!row.empty() && row[0].find("ex =") != std::string::npos && row[0].find("45.0") != std::string::npos);
  EXPECT_TRUE(exLine);
}

}  // namespace
