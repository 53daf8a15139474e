// Wind pressure coefficients: the worked cases of the zone tables, the sign rule of the
// interpolation, the area interpolation between cp,1 and cp,10, and the argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "c1exception.h"
#include "c1lasttool.h"

namespace {
constexpr int kPressure = 1, kSuction = 2;

std::string message_of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const C1Exception& e) {
        return e.message + "|" + e.context;
    }
    return "no exception";
}
}  // namespace

struct CpCase {
    const char* what;
    int direction, kind;
    char zone;
    double alpha, area;
    int sub;
    double expected;
};

void PrintTo(const CpCase& c, std::ostream* os) { *os << c.what; }

class MonoPitch : public testing::TestWithParam<CpCase> {};

TEST_P(MonoPitch, MatchesTheWorkedValue)
{
    const CpCase& c = GetParam();
    EXPECT_NEAR(C1LastTool::CalcWindCPultdach(c.direction, c.kind, c.zone, c.alpha, c.area, c.sub), c.expected, 5e-4)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedCases, MonoPitch,
    testing::Values(CpCase{"suction F 20°, cp,10 between 15° and 30°", 1, kSuction, 'F', 20.0, 10.1, 0,
                           -0.9 + 0.4 * 5.0 / 15.0},
                    CpCase{"suction F 20°, A = 5 between cp,1 and cp,10", 1, kSuction, 'F', 20.0, 5.0, 0,
                           -1.8333333 + (-0.7666667 + 1.8333333) * std::log10(5.0)},
                    CpCase{"pressure F 12.5°: the suction value counts as 0", 1, kPressure, 'F', 12.5, 10.1, 0, 0.1},
                    CpCase{"pressure F at 10° exactly keeps the stored value", 1, kPressure, 'F', 10.0, 10.1, 0, -1.3},
                    CpCase{"gable wind, zone F without sub-zone", 3, kSuction, 'F', 5.0, 10.1, 0, 0.0},
                    CpCase{"gable wind, zone F sub-zone 2 at 5°", 3, kSuction, 'F', 5.0, 10.1, 2, -2.1},
                    CpCase{"below 4.99° the sharp-eave flat roof", 1, kSuction, 'F', 4.98, 1.0, 0, -2.5},
                    CpCase{"4.99° already the mono-pitch table (first column)", 1, kSuction, 'F', 4.99, 1.0, 0, -2.5},
                    CpCase{"4.99° pressure G cp,10: first column", 1, kPressure, 'G', 4.99, 10.1, 0, -1.2},
                    CpCase{"pressure at 90° has no table", 3, kPressure, 'G', 20.0, 10.1, 0, 0.0},
                    CpCase{"zone I at 0° has no table", 1, kSuction, 'I', 20.0, 10.1, 0, 0.0},
                    CpCase{"lower-case zone letter", 1, kSuction, 'f', 20.0, 10.1, 0, 0.0},
                    CpCase{"180°, zone H, 75° end value", 2, kSuction, 'H', 80.0, 1.0, 0, -0.5},
                    CpCase{"suction G cp,1 at 30° is suction, not +1.5", 1, kSuction, 'G', 30.0, 1.0, 0, -1.5},
                    CpCase{"suction H cp,1 at 10° is suction", 1, kSuction, 'H', 10.0, 1.0, 0, -0.7},
                    CpCase{"pressure H cp,1 at 10° is no suction", 1, kPressure, 'H', 10.0, 1.0, 0, 0.2}),
    [](const testing::TestParamInfo<CpCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DuoPitch, BeyondTheLastGridPointTheEndValuesHold)
{
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(3, kSuction, 'G', 70.0, 10.1), -1.2, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(3, kSuction, 'G', 60.0, 10.1), -1.2, 1e-9);
    // Troughs: the -45° column.
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(1, kPressure, 'J', -50.0, 1.0), -1.5, 1e-9);
}

TEST(DuoPitch, SuctionAt15DegreesReadsSuctionInZonesGAndI)
{
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(1, kSuction, 'G', 15.0, 1.0), -1.5, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(1, kSuction, 'I', 15.0, 1.0), -0.4, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(2, kSuction, 'I', 15.0, 1.0), -0.4, 1e-9);
}

TEST(DuoPitch, AlternativeTablesHaveNo10DegreePointAndTheirOwnCells)
{
    const C1LastTool::AlternativeTabellen alt;
    // Main: pressure F at 5° -1.7; alternative 0.0.
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(1, kPressure, 'F', 5.0, 10.1), -1.7, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(1, kPressure, 'F', 5.0, 10.1, &alt), 0.0, 1e-9);
    // Without the 10° point, 10° lies between 5° (-1.2) and 15° (-0.8) of suction G cp,10.
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(1, kSuction, 'G', 10.0, 10.1, &alt), -1.0, 1e-9);
    // Gable wind: the grid goes on to 75°.
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(3, kSuction, 'H', 75.0, 1.0, &alt), -1.0, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPSatteldach(3, kSuction, 'G', 30.0, 10.1, &alt), -1.3, 1e-9);
}

TEST(FlatRoof, EaveFormsAndTheHeightTheyNeed)
{
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kSuction, 'G', 0.0, 1.0, 10.0, 0.5, 0, 0), -1.6, 1e-9);
    EXPECT_EQ(message_of([] { C1LastTool::CalcWindCPFlachdach(1, kSuction, 'G', 0.0, 1.0, 0.0, 0.5, 0, 0); }),
              "parameter Gebauedehoehe < 0|C1LastTool::CalcWindCPultdach");
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kSuction, 'H', 0.0, 10.1, 0.0, 0, 0, 45.0), -0.4, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kPressure, 'I', 0.0, 10.1, 0, 0, 0, 0), 0.2, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kSuction, 'I', 0.0, 10.1, 0, 0, 0, 0), -0.6, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, 3, 'I', 0.0, 10.1, 0, 0, 0, 0), 0.0, 1e-9);
    // A parapet of 5 mm is neither sharp nor a parapet: 0.
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kSuction, 'F', 0.0, 10.1, 10.0, 0.005, 0, 0), 0.0, 1e-9);
    const C1LastTool::AlternativeTabellen alt;
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kSuction, 'I', 0.0, 10.1, 0, 0, 0, 0, &alt), -0.2, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPFlachdach(1, kSuction, 'I', 0.0, 10.1, 0, 0, 0, 0, &alt, 1), -0.6, 1e-9);
}

TEST(Walls, ZonesOverTheRatioHeightToDepth)
{
    EXPECT_NEAR(C1LastTool::CalcWindCPWand('D', 10.1, 3.0), 0.8, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPWand('D', 1.0, 0.1), 1.0, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPWand('E', 10.1, 0.625), -0.4, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPWand('F', 10.1, 1.0), 0.0, 1e-9);
    const C1LastTool::AlternativeTabellen alt;
    EXPECT_NEAR(C1LastTool::CalcWindCPWand('A', 10.1, 5.0, &alt), -1.2, 1e-9);
    EXPECT_NEAR(C1LastTool::CalcWindCPWand('A', 10.1, 5.0, &alt, 1), -1.4, 1e-9);
}

TEST(WindCoefficients, ArgumentErrorsNameTheOperation)
{
    EXPECT_EQ(message_of([] { C1LastTool::CalcWindCPWand('D', 0.0001, 1.0); }),
              "A > 0.0001|C1LastTool::CalcWindCPSatteldach; parameter A < 0");
    EXPECT_EQ(message_of([] { C1LastTool::CalcWindCPultdach(1, 1, 'F', 20.0, 0.0, 0); }),
              "C1LastTool::CalcWindCPultdach; parameter A     < 0|");
    EXPECT_EQ(message_of([] { C1LastTool::CalcWindCPSatteldach(1, 1, 'F', 20.0, -1.0); }),
              "C1LastTool::CalcWindCPSatteldach; parameter A < 0|");
    EXPECT_EQ(message_of([] { C1LastTool::CalcWindCPFlachdach(1, 1, 'F', 0.0, 0.0, 1, 0, 0, 0); }),
              "parameter A < 0|C1LastTool::CalcWindCPultdach");
    const double x[1] = {0.0};
    EXPECT_EQ(message_of([&] { C1LastTool::Interpolier(0.0, x, x, 0, 0); }), "C1LastTool::Interpolier; Parameter n|");
    EXPECT_EQ(message_of([&] { C1LastTool::CalcWindCP(0.0, 1.0, x, x, x, 0, 0); }),
              "C1LastTool::CalcWindCP; Parameter n|");
}

TEST(WindCoefficients, SignRuleOfTheInterpolation)
{
    const double X[2] = {0.0, 10.0}, Y[2] = {-1.0, 1.0};
    EXPECT_NEAR(C1LastTool::Interpolier(5.0, X, Y, 2, 0), 0.0, 1e-12);
    EXPECT_NEAR(C1LastTool::Interpolier(5.0, X, Y, 2, 1), 0.5, 1e-12);
    EXPECT_NEAR(C1LastTool::Interpolier(5.0, X, Y, 2, 2), -0.5, 1e-12);
    EXPECT_NEAR(C1LastTool::Interpolier(std::nan(""), X, Y, 2, 0), 0.0, 1e-12);
}
