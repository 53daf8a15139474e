// Numeric and angle helpers.
#include <cmath>
#include <algorithm>
#include <limits>

#include "geo_test_util.h"

using namespace geo;

TEST(GeoHelpers, RoundingTable)
{
    struct Case {
        double x;
        int16_t n;
        double expected;
    };
    const Case cases[] = {{2.345, 2, 2.35}, {1.495, 0, 2}, {1.489, 0, 1}, {-1.25, 1, -1.2}, {7.0, 3, 7.0}};
    for (const Case& c : cases) EXPECT_NEAR(RoundTo(c.x, c.n), c.expected, 1e-12) << c.x << " " << c.n;
    EXPECT_NEAR(RoundedModulo(7.26, 2.0, 1), 1.3, 1e-12);
    EXPECT_EQ(RoundedModulo(7.0, 0.001, 1), 0.0);  // the divisor rounds to 0: no NaN
}

TEST(GeoHelpers, RoundToStep)
{
    double x = 1.13;
    EXPECT_EQ(RoundToStep(4, x), 1);
    EXPECT_NEAR(x, 1.3, 1e-12);
    x = -2.5;
    EXPECT_EQ(RoundToStep(1, x), 0);
    EXPECT_DOUBLE_EQ(x, -3);
    x = 5;
    EXPECT_EQ(RoundToStep(0, x), 0);
    EXPECT_EQ(x, 5);
}

TEST(GeoHelpers, Angles)
{
    EXPECT_NEAR(NormalizeAngle(-kHalfPi), 1.5 * kPi, 1e-12);
    EXPECT_EQ(NormalizeAngle(kTwoPi), 0);
    EXPECT_NEAR(NormalizeAngle(7 * kPi), kPi, 1e-9);
    EXPECT_NEAR(NormalizeAngle(1e9), std::fmod(1e9, kTwoPi), 1e-6);  // no loop for large angles
    EXPECT_EQ(NormalizeAngle(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_NEAR(UprightAngle(kPi), 0, 1e-12);
    EXPECT_NEAR(UprightAngle(kHalfPi), kHalfPi, 1e-12);
    EXPECT_EQ(AngleQuadrant(0.1), 0);
    EXPECT_EQ(AngleQuadrant(kHalfPi), 1);
    EXPECT_EQ(AngleQuadrant(-0.1), 3);
    double rem = 0;
    EXPECT_EQ(IsRightAngleMultiple(3 * kHalfPi, rem), 1);
    EXPECT_EQ(IsRightAngleMultiple(1.0, rem), 0);
    EXPECT_NEAR(rem, 1.0, 1e-12);
}

TEST(GeoHelpers, ArcSegmentCount)
{
    EXPECT_EQ(ArcSegmentCount(kPi, 4), 2);
    EXPECT_EQ(ArcSegmentCount(kPi + 0.1, 4), 3);
    EXPECT_EQ(ArcSegmentCount(kPi, -5), 5);
    EXPECT_EQ(ArcSegmentCount(kPi, 0), 0);
    EXPECT_EQ(ArcSegmentCount(std::numeric_limits<double>::quiet_NaN(), 4), 0);
    EXPECT_EQ(ArcSegmentCount(kTwoPi, std::numeric_limits<int>::max()), kMaxArcSegments);
    EXPECT_EQ(ArcSegmentCount(kPi, std::numeric_limits<int>::min()), kMaxArcSegments);
}

TEST(GeoHelpers, SortingAndSwapping)
{
    double v[] = {3, 1, 4, 1, 5, 9, 2, 6};
    ShellSort(v, 8, 1);
    for (int i = 1; i < 8; ++i) EXPECT_LE(v[i - 1], v[i]);
    int32_t w[] = {3, 1, 4, 1, 5};
    ShellSort(w, 5);
    for (int i = 1; i < 5; ++i) EXPECT_GE(w[i - 1], w[i]);
    double a = 2, b = 1;
    SortPair(a, b);
    EXPECT_EQ(a, 1);
    SortPairDescending(a, b);
    EXPECT_EQ(a, 2);
    unsigned char c = 'a', d = 'b';
    Swap(c, d);
    EXPECT_EQ(c, 'b');
}

TEST(GeoHelpers, CubicEquations)
{
    double r[3] = {0, 0, 0};
    ASSERT_EQ(SolveCubic(1, -6, 11, -6, r), 3);
    std::sort(r, r + 3);
    EXPECT_NEAR(r[0], 1, 1e-9);
    EXPECT_NEAR(r[1], 2, 1e-9);
    EXPECT_NEAR(r[2], 3, 1e-9);
    ASSERT_EQ(SolveCubic(0, 1, -3, 2, r), 2);
    EXPECT_NEAR(r[0], 2, 1e-12);
    EXPECT_NEAR(r[1], 1, 1e-12);
    EXPECT_EQ(SolveCubic(0, 0, 0, 5, r), 0);
    ASSERT_EQ(SolveCubic(1, 0, 0, -8, r), 1);  // x^3 = 8
    EXPECT_NEAR(r[0], 2, 1e-12);
    ASSERT_EQ(SolveCubic(1, -3, 3, -1, r), 3);  // (x - 1)^3: disc exactly 0
    EXPECT_NEAR(r[0], 1, 1e-9);
    ASSERT_EQ(SolveCubic(0, 0, 2, -3, r), 1);
    EXPECT_DOUBLE_EQ(r[0], 1.5);
}
