// The bars of web openings, flange shear and construction joints in whole runs:
// the checks hand their needs to the reinforcement proposal, which lays them;
// the openings' table shows what was laid, and what the proposal cannot lay is
// named among the checks not met.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design_run_fixture.h"
#include "ftnrt.h"

namespace {

using designtest::DesignRun;
using sectionstest::Child;
using sectionstest::String;

// The rows of the openings' chord tables ("As1 =", "As2 =", "Asw =" in the second cell).
std::vector<std::vector<std::string>> ChordRows(const rtfcheck::Result& r)
{
    std::vector<std::vector<std::string>> rows;
    for (const rtfcheck::Row& row : r.rows) {
        if (row.cells.size() < 3) continue;
        const std::string label = sectionstest::Trim(row.cells[1]);
        if (label != "As1 =" && label != "As2 =" && label != "Asw =") continue;
        std::vector<std::string> cells;
        for (const std::string& c : row.cells) cells.push_back(sectionstest::Trim(c));
        rows.push_back(cells);
    }
    return rows;
}

bool Contains(const rtfcheck::Result& r, const char* utf8)
{
    return r.text.find(ftn::utf8_to_cp1252(utf8)) != std::string::npos;
}

// A cell of the report's tables that begins with `utf8`.
bool CellStartsWith(const rtfcheck::Result& r, const char* utf8)
{
    const std::string start = ftn::utf8_to_cp1252(utf8);
    for (const rtfcheck::Row& row : r.rows)
        for (const std::string& cell : row.cells)
            if (sectionstest::Trim(cell).rfind(start, 0) == 0) return true;
    return false;
}

// The shipped SIA T-beam with two openings and flange shear: every chord row
// names the bars laid ("Pos." of a bar mark, or the area the face's bars give),
// the hangers are named under each opening, the flanges get transverse bars,
// and all is met.
TEST_F(DesignRun, OpeningsTableShowsTheBarsLaid)
{
    Position("plattenbalken_sia");
    Run(1);
    const rtfcheck::Result r = Report();
    const auto rows = ChordRows(r);
    ASSERT_EQ(rows.size(), 12u);  // two openings, two chords, three rows each
    for (const auto& row : rows) {
        const std::string& chosen = row.back();
        EXPECT_TRUE(chosen.find("Pos.") != std::string::npos || chosen.rfind("vorh.", 0) == 0)
            << row[1] << " '" << chosen << "'";
        EXPECT_EQ(chosen.find('!'), std::string::npos) << chosen;
    }
    EXPECT_TRUE(Contains(r, "Aufhängebewehrung gewählt: links"));
    EXPECT_TRUE(Contains(r, "Bewehrung an Aussparungen, Flanschen und Fugen"));
    EXPECT_TRUE(CellStartsWith(r, "Aussparung 2"));
    EXPECT_TRUE(CellStartsWith(r, "Flansch oben"));
    EXPECT_EQ(String(Child(root, "result"), "nichtErfuelltText").find("Aussparung"), std::string::npos);
    // What was laid stands in the result for the checks after the proposal.
    const int32_t list = Child(Child(Child(root, "result"), "Bewehrung"), "Zulagen");
    ASSERT_GT(list, 0);
    int openings = 0, flanges = 0;
    for (int32_t i = KVDOM_FindFirstChild(list, "zulage"); i > 0; i = KVDOM_FindNextChild(i, "zulage")) {
        openings += String(i, "art") == "aussparung";
        flanges += String(i, "art") == "flansch";
        EXPECT_EQ(KVDOM_GetInt(i, "erfuellt"), 1) << String(i, "teil");
    }
    EXPECT_EQ(openings, 2 * 8);  // stirrups, four chord bars and two hangers each
    EXPECT_GT(flanges, 0);       // the flanges need transverse bars
}

// Spacings no wider than 5 cm leave no stirrup or transverse bar at the least
// spacing of 10 cm: the openings' rows say so and every item is named among
// the checks not met, never an empty column read as fine.
TEST_F(DesignRun, BarsThatCannotBeLaidAreNamedNotMet)
{
    Position("plattenbalken_sia", [](int32_t input) {
        const int32_t settings = Child(Child(input, "rfData"), "settings");
        ASSERT_GT(settings, 0);
        ASSERT_EQ(KVDOM_SetDouble(settings, "maxStirrupDist", 5.0), 1);
    });
    Run(1);
    const rtfcheck::Result r = Report();
    bool notLaid = false;
    for (const auto& row : ChordRows(r))
        if (row[1] == "Asw =") notLaid = notLaid || row.back() == "nicht verlegt !";
    EXPECT_TRUE(notLaid);
    const std::string failed = String(Child(root, "result"), "nichtErfuelltText");
    EXPECT_NE(failed.find("Aussparung 1, Obergurt Asw"), std::string::npos) << failed;
    EXPECT_NE(failed.find("Flanschschub"), std::string::npos) << failed;
}

// The joint example: the stirrups the proposal lays cross the joint and cover
// it (its requirement is part of the stirrups' requirement), so no joint bars
// are laid and the row says the stirrups cross it.
TEST_F(DesignRun, JointIsCoveredByTheStirrupsLaid)
{
    Position("schubfuge_din");
    Run(1);
    const rtfcheck::Result r = Report();
    EXPECT_TRUE(CellStartsWith(r, "Bügel kreuzen die Fuge"));
    EXPECT_EQ(String(Child(root, "result"), "nichtErfuelltText").find("Schubfuge"), std::string::npos);
}

// Joint reinforcement at 45 degrees needs less steel than vertical stirrups
// (1.2 mu sin 45 + cos 45 = 1.30 against 1.2 mu = 0.84 for a rough joint, mu
// 0.7): stirrups laid for the 45-degree area fall short of what they must give
// vertically, and the proposal adds joint bars for the rest, met.
TEST_F(DesignRun, JointAtFortyFiveDegreesGetsBarsBesideTheStirrups)
{
    Position("schubfuge_din",
             [](int32_t input) { designtest::SetDouble(input, "schubbemessung", "FugenWinkel", 45.0); });
    Run(1);
    const rtfcheck::Result r = Report();
    EXPECT_TRUE(CellStartsWith(r, "Verbindungsbügel zusätzlich zu den Bügeln"));
    EXPECT_EQ(String(Child(root, "result"), "nichtErfuelltText").find("Schubfuge"), std::string::npos);
    const int32_t list = Child(Child(Child(root, "result"), "Bewehrung"), "Zulagen");
    ASSERT_GT(list, 0);
    for (int32_t i = KVDOM_FindFirstChild(list, "zulage"); i > 0; i = KVDOM_FindNextChild(i, "zulage")) {
        EXPECT_EQ(String(i, "art"), "fuge");
        EXPECT_EQ(KVDOM_GetInt(i, "erfuellt"), 1);
        EXPECT_GE(KVDOM_GetDouble(i, "vorh") + 1e-9, KVDOM_GetDouble(i, "erf"));
    }
}

}  // namespace
