// State lines: filling, interpolation, compression and the extreme search.
#include <gtest/gtest.h>

#include "zustands_linie.h"

namespace {
ZustandsLinie Line(std::initializer_list<std::pair<double, double>> points)
{
    ZustandsLinie z;
    int i = 0;
    for (auto [x, v] : points) z.SetAt(i++, x, v);
    return z;
}
}  // namespace

TEST(ZustandsLinie, InterpolationAndJumps)
{
    ZustandsLinie z = Line({{0, 0}, {2, 4}, {2, 1}, {4, 3}});
    EXPECT_DOUBLE_EQ(z.GetZx(-1), 0);
    EXPECT_DOUBLE_EQ(z.GetZx(1), 0.5);
    EXPECT_DOUBLE_EQ(z.GetZx(2), 0 + (1 - 0) * 1.0);  // the smaller value at the jump
    EXPECT_DOUBLE_EQ(z.GetZx(3), 3.5);
    EXPECT_DOUBLE_EQ(z.GetZx(9), 3);
    ZustandsLinie empty;
    EXPECT_DOUBLE_EQ(empty.GetZx(1), 0);
    EXPECT_EQ(empty.IsUsed(), 0);
}

TEST(ZustandsLinie, SetZSearchesWithinTheTolerance)
{
    ZustandsLinie z = Line({{2.0, 1}});
    z.SetZ(2.005, 5, true, 0.01);
    EXPECT_EQ(z.point_count(), 1);
    EXPECT_DOUBLE_EQ(z.GetX(0), 2.005);
    z.SetZ(2.02, 6, true, 0.01);
    EXPECT_EQ(z.point_count(), 2);
    ZustandsLinie far;
    far.SetAt(75, 1, 1);
    EXPECT_EQ(far.capacity(), 80);
    EXPECT_EQ(far.point_count(), 76);
    EXPECT_EQ(far.GetZ(10), 0.0);
    EXPECT_EQ(far.SetAt(-1, 0, 0), 0);
}

TEST(ZustandsLinie, Compression)
{
    ZustandsLinie z = Line({{0, 0}, {0, 5}, {1, 5}, {1, 5}, {2, 5}, {2, 0}});
    EXPECT_EQ(z.Komprimiere(), 4);
    const double xs[] = {0, 1, 2, 2}, zs[] = {5, 5, 0, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(z.GetX(i), xs[i]);
        EXPECT_DOUBLE_EQ(z.GetZ(i), zs[i]);
    }
}

TEST(ZustandsLinie, SortOrdersByXThenByValue)
{
    ZustandsLinie z = Line({{2, 1}, {0, 3}, {2, 0}, {1, 5}, {0, 3}});
    z.Sort();
    const double xs[] = {0, 0, 1, 2, 2}, zs[] = {3, 3, 5, 0, 1};
    for (int pass = 0; pass < 2; ++pass) {  // sorting a sorted line changes nothing
        for (int i = 0; i < 5; ++i) {
            EXPECT_DOUBLE_EQ(z.GetX(i), xs[i]);
            EXPECT_DOUBLE_EQ(z.GetZ(i), zs[i]);
        }
        EXPECT_EQ(z.iZmax, 2);
        EXPECT_EQ(z.iZmin, 3);
        z.Sort();
    }
}

TEST(ZustandsLinie, CompressionDropsZeroEndsAndClearsWhatItFreed)
{
    ZustandsLinie z = Line({{0, 0}, {0, 2}, {1, 3}, {2, -2}, {2, 0}});
    EXPECT_EQ(z.Komprimiere(), 3);
    EXPECT_DOUBLE_EQ(z.GetX(0), 0);
    EXPECT_DOUBLE_EQ(z.GetZ(0), 2);
    EXPECT_DOUBLE_EQ(z.GetZ(1), 3);
    EXPECT_DOUBLE_EQ(z.GetX(2), 2);
    EXPECT_DOUBLE_EQ(z.GetZ(2), -2);
    z.SetAt(4, 5, 1);  // the freed places come back empty
    EXPECT_DOUBLE_EQ(z.GetX(3), 0);
    EXPECT_DOUBLE_EQ(z.GetZ(3), 0);
    ZustandsLinie pair = Line({{1, 0}, {1, 0.0005}});
    EXPECT_EQ(pair.Komprimiere(), 0);
}

TEST(ZustandsLinie, ExtremeSearch)
{
    ZustandsLinie rising = Line({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    EXPECT_EQ(rising.SucheExtremwert(-1, 1, 1, 2), 3);
    EXPECT_EQ(rising.SucheExtremwert(3, 1, 1, 2), -1);
    EXPECT_EQ(rising.SucheExtremwert(-1, 2, 1, 2), 0);
    ZustandsLinie constant = Line({{0, 5}, {1, 5}, {2, 5}});
    EXPECT_EQ(constant.SucheExtremwert(-1, 1, 1, 2), 2);
    ZustandsLinie hump = Line({{0, 0}, {1, 10}, {2, 0}, {3, 0.05}, {4, 0}});
    EXPECT_EQ(hump.SucheExtremwert(-1, 1, 1, 2), 1);
    EXPECT_EQ(hump.SucheExtremwert(1, 1, 1, 2), -1);  // 0.05 is within 1 % of 10: not reported
}

TEST(ZustandsLinie, Equality)
{
    ZustandsLinie a = Line({{0, 1}, {1, 2}});
    ZustandsLinie b = Line({{0, 1.0005}, {1, 2.001}});
    ZustandsLinie c = Line({{0, 1.002}, {1, 2.004}});
    ZustandsLinie empty;
    EXPECT_EQ(a.IsGleich(b), 1);
    EXPECT_EQ(a.IsGleich(c), 0);
    EXPECT_EQ(empty.IsGleich(a), 1);
}
