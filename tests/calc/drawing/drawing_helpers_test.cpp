// Numbers, geometry, label regions and label formats of the report drawings:
// the worked cases of their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot.h"
#include "plot_support.h"

namespace {

TEST(DrawingNumbers, RelativeEqualityIsAWindowAroundTheSecondValue)
{
    EXPECT_EQ(IsGleichRelTol(0, 0, 0.001), 1);
    EXPECT_EQ(IsGleichRelTol(0, 1e-9, 0.001), 0);
    EXPECT_EQ(IsGleichRelTol(-1.0005, -1, 0.001), 1);
    EXPECT_EQ(IsGleichRelTol(1.0, -1.0, 0.5), 0);
    for (double a : {179.83, 180.17}) EXPECT_EQ(IsGleichRel(a, 180.0), 1) << a;
    for (double a : {179.8, 180.2}) EXPECT_EQ(IsGleichRel(a, 180.0), 0) << a;
    EXPECT_EQ(IsGleichRel(100.0, 100.1), 1);
}

TEST(DrawingNumbers, ExtremesRoundingAndWholeNumbers)
{
    EXPECT_EQ(MaxAbsN(3, -5.0, 4.0, 5.0), 5.0);
    EXPECT_EQ(MaxAbsN(2, 3.0, -3.0), -3.0);
    EXPECT_EQ(MaxAbsN(0), 0.0);
    EXPECT_EQ(MaxN(2, -1e9, -2e9), -99999999.9);
    EXPECT_EQ(MaxIntN(5, 10, 3, 12, 7, 11), 12);
    EXPECT_EQ(MinIntN(5, 10, 3, 12, 7, 11), 3);
    const struct {
        double x;
        int rounded;
    } cases[] = {{0.5, 0}, {0.5000001, 1}, {-0.7, -1}, {-0.3, 0}, {2.5, 2}, {-2.5, -2}, {2.51, 3}, {-2.51, -3}};
    for (const auto& c : cases) EXPECT_EQ(Runde(c.x), c.rounded) << c.x;
    EXPECT_EQ(IsGanzzahl(2.9995, 0.001), 1);
    EXPECT_EQ(IsGanzzahl(-3.0004, 0.001), 1);
    EXPECT_EQ(IsGanzzahl(2.5, 0.001), 0);
    EXPECT_EQ(IsGanzzahl(-2.5, 0.001), 0);
    const IntRealRecord a{0, 1, 5.0}, b{0, 2, 0.0}, c{0, 2, 0.5}, d{9, 2, 0.5};
    EXPECT_EQ(VergleicheIntReal(&a, &b), -1);
    EXPECT_EQ(VergleicheIntReal(&b, &c), -1);
    EXPECT_EQ(VergleicheIntReal(&c, &d), 0);
}

TEST(DrawingGeometry, AnglesOffsetsAndFeet)
{
    EXPECT_EQ(Winkel(0, 0, 100, 0), 0.0);
    EXPECT_DOUBLE_EQ(Winkel(0, 0, 0, -100), M_PI / 2);  // the picture's upward direction
    EXPECT_NEAR(WinkelGrad(0, 0, 0, -100), 90.0, 1e-4);
    PlotPoint p;
    EXPECT_EQ(PunktVersetzt(p, 0, 0, 100, 0, 10, 5), (PlotPoint{10, 4}));  // 5 sin(1.570795) truncated
    // An axis rising to the right (cosine 0.6, sine 0.8, y downwards): along it
    // and square to it, a positive offset on the right of the direction.
    const OffsetAxis axis(0, 0, 300, -400);
    const PlotPoint onAxis = axis.point_at(500, 0), across = axis.point_at(0, 100), both = axis.point_at(500, 100);
    EXPECT_NEAR(onAxis.x, 300, 1);
    EXPECT_NEAR(onAxis.y, -400, 1);
    EXPECT_NEAR(across.x, 80, 1);
    EXPECT_NEAR(across.y, 60, 1);
    EXPECT_NEAR(both.x, 380, 1);
    EXPECT_NEAR(both.y, -340, 1);
    EXPECT_EQ(PunktVersetzt(p, 0, 0, 300, -400, 500, 100), both);
    EXPECT_EQ(Lotfusspunkt(p, 0, 0, 100, 0, 50, 30), (PlotPoint{50, 0}));
    EXPECT_EQ(Lotfusspunkt(p, 0, 0, 100, 50, 50, 30), (PlotPoint{35, 0}));  // integer slope quotient 0
    Lotfusspunkt(p, 10, 0, 10, 100, 50, 30);                                // a vertical line enters with its x
    EXPECT_EQ(p.x, 10);
    EXPECT_NEAR(p.y, 30, 1);
    EXPECT_EQ(Interpoliere(p, 0, 0, 10, 20, 0.55), (PlotPoint{5, 11}));
    EXPECT_EQ(IsNahe(0, 0, 3, -3, 3), 1);
    EXPECT_EQ(IsNahe(0, 0, 4, 0, 3), 0);
}

TEST(DrawingRegions, OverlapsCountInRegionUnitsAndSharedEdgesDoNot)
{
    C1PlotRegion a, b;
    a.SetRect(0, 0, 1000, 500);
    b.SetRect(1000, 0, 2000, 500);
    EXPECT_EQ(a.Overlaps(b), 0);  // a shared edge
    b.SetRect(1050, 0, 2000, 500);
    EXPECT_EQ(a.Overlaps(b), 0);  // 50 plot units apart: still the same region unit edge
    b.SetRect(950, 100, 2000, 400);
    EXPECT_EQ(a.Overlaps(b), 1);
    C1PlotRegion dot;
    dot.SetPoints(500, 500, 500, 500, 500, 500, 500, 500);
    EXPECT_EQ(dot.Overlaps(dot), 0);
    C1PlotRegion c;
    c.SetPoints(1000, 500, 0, 0, 1000, 0, 0, 500);  // the same corners in another order
    EXPECT_EQ(c.IsSame(a), 1);
    EXPECT_EQ(c.Overlaps(a), 1);
    C1PlotRegion turned;  // a diamond inside a's corner region
    turned.SetPoints(900, 250, 1100, 50, 1300, 250, 1100, 450);
    EXPECT_EQ(turned.Overlaps(a), 1);
    // A flat region (four distinct corners on one vertical line) is the same
    // as itself, so it overlaps its copy, though its box has no width.
    C1PlotRegion flat, farAway;
    flat.SetPoints(500, 0, 500, 100, 500, 300, 500, 200);
    farAway.SetRect(5000, 5000, 6000, 6000);
    EXPECT_EQ(flat.Overlaps(flat), 1);
    EXPECT_EQ(farAway.Overlaps(a), 0);
    C1PlotRegionList flats;
    EXPECT_EQ(flats.Add(500, 0, 500, 100, 500, 300, 500, 200, 0), 0);
    EXPECT_EQ(flats.Add(500, 0, 500, 100, 500, 300, 500, 200, 0), 1);
    EXPECT_EQ(RectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}), 0);
    EXPECT_EQ(RectsOverlap({0, 0, 10, 10}, {20, 20, 5, 5}), 1);
}

TEST(DrawingRegions, ListRegistersFreeRegionsAndGrowsByTwenty)
{
    C1PlotRegionList list;
    EXPECT_EQ(list.Add(0, 0, 1000, 0, 1000, 1000, 0, 1000, 0), 0);
    EXPECT_EQ(list.Last(), 0);
    EXPECT_EQ(list.Add(0, 0, 1000, 0, 1000, 1000, 0, 1000, 0), 1);
    EXPECT_EQ(list.Last(), 0);
    for (int i = 1; i <= 501; ++i) {
        const int x = 2000 * i;
        ASSERT_EQ(list.Add(x, 0, x + 1000, 0, x + 1000, 1000, x, 1000, 0), 0);
    }
    EXPECT_EQ(list.Last(), 501);
    EXPECT_EQ(list.capacity(), 521);
    EXPECT_EQ(list.Add(500, 500, 1500, 500, 1500, 1500, 500, 1500, 1), 1);  // restart: overlapped the first
    EXPECT_EQ(list.Last(), 0);
}

TEST(DrawingFormats, LoadValuesNumbersAndTrimmedTexts)
{
    EXPECT_EQ(FormatLastWert(12345.6), "12345.60");
    EXPECT_EQ(FormatLastWert(2345.9), "2345");
    EXPECT_EQ(FormatLastWert(512.7), "512");
    EXPECT_EQ(FormatLastWert(12.34), "12.3");
    EXPECT_EQ(FormatLastWert(5.0), "5.00");
    EXPECT_EQ(FormatLastWert(-3.5), "-3.50");
    EXPECT_EQ(FormatZahl(2.0004, 2, 1), "2");
    EXPECT_EQ(FormatZahl(2.5, 2, 1), "2.50");
    EXPECT_EQ(FormatZahl(0.000001, 2, 1), "");
    EXPECT_EQ(FormatZahl(12.34, 1, 1), "12.3");
    EXPECT_EQ(FormatZahl(12.0004, 1, 1), "12");
    // A number far beyond any field still comes out whole.
    EXPECT_EQ(FormatZahl(1e30, 1, 0).size(), 33u);
    EXPECT_EQ(format_printf("%90.1f", 2.5), std::string(87, ' ') + "2.5");
}

TEST(DrawingLines, LineKeepsItsExtremesAndInterpolates)
{
    ZustandsLinie z;
    for (int i = 0; i < 60; ++i) z.SetAt(z.point_count(), 0.1 * i, std::sin(0.1 * i));
    EXPECT_EQ(z.point_count(), 60);
    EXPECT_NEAR(z.Zmax, 1.0, 1e-3);
    EXPECT_EQ(z.SetAt(-1, 0, 0), 0);
    EXPECT_NEAR(z.GetZx(0.15), 0.5 * (std::sin(0.1) + std::sin(0.2)), 1e-12);
    EXPECT_EQ(z.GetZx(-5), 0.0);
    EXPECT_EQ(z.GetZ(99), 0.0);
    ZustandsLinie twice = z;
    EXPECT_EQ(twice.IsGleich(z), 1);
    twice.SetAt(twice.point_count(), 0.35, 5.0);
    EXPECT_EQ(twice.IsGleich(z), 0);
}

// The labels of a minimum line: the support moment (largest magnitude, most
// negative value) is found among the maxima, the small span values among the
// minima; values within a thousandth of the largest are left alone and a jump
// at one x is found as such.
TEST(DrawingLines, LabelPeaksCompareMagnitudes)
{
    ZustandsLinie z;
    const double xs[] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    const double zs[] = {0.0, -4.0, -2.0, -30.0, -2.0, -4.0, 0.00001};
    for (int i = 0; i < 7; ++i) z.SetAt(i, xs[i], zs[i]);
    std::vector<int> maxima, minima;
    for (int i = find_label_peak(z, -1, 1, 1); i >= 0; i = find_label_peak(z, i, 1, 1)) maxima.push_back(i);
    for (int i = find_label_peak(z, -1, 2, 1); i >= 0; i = find_label_peak(z, i, 2, 1)) minima.push_back(i);
    EXPECT_EQ(maxima, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(minima, (std::vector<int>{2, 4}));
    EXPECT_EQ(find_label_peak(z, 7, 1, 2), 5);  // backwards from the end

    ZustandsLinie jump;
    const double jx[] = {0.0, 1.0, 1.0, 2.0};
    const double jz[] = {10.0, 10.0, -10.0, -10.0};
    for (int i = 0; i < 4; ++i) jump.SetAt(i, jx[i], jz[i]);
    EXPECT_EQ(find_label_peak(jump, -1, 4, 1), 2);
    EXPECT_EQ(find_label_peak(jump, 2, 4, 1), -1);
}

}  // namespace
