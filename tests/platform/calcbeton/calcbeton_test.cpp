// Concrete section values against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "calcbeton.h"

namespace {
struct Out {
    double h, zt, zb, iy, a, iz, b, wy, wz;
};
int32_t Calc(int32_t type, std::initializer_list<double> dims, Out& o)
{
    double v[10] = {0};
    int k = 1;
    for (double d : dims) v[k++] = d;
    return CalcBEMEQUERX(type, 0, 0, v, &o.h, &o.zt, &o.zb, &o.iy, &o.a, &o.iz, &o.b, &o.wy, &o.wz);
}
}  // namespace

TEST(CalcBeton, RectangleAndCircle)
{
    Out o{};
    ASSERT_EQ(Calc(1, {30, 60}, o), 1);
    EXPECT_NEAR(o.a, 1800, 1e-9);
    EXPECT_NEAR(o.iy, 30 * 60.0 * 60 * 60 / 12, 1e-6);  // 540000
    EXPECT_NEAR(o.iz, 60 * 30.0 * 30 * 30 / 12, 1e-6);
    EXPECT_NEAR(o.zt, 30, 1e-9);
    EXPECT_NEAR(o.wy, 18000, 1e-6);
    ASSERT_EQ(Calc(7, {40}, o), 1);
    EXPECT_NEAR(o.a, M_PI * 400, 1e-9);
    EXPECT_NEAR(o.iy, M_PI * std::pow(20.0, 4) / 4, 1e-6);
}

// T-beam 100/20 over a web 30/40 (no haunch): A = 3200, centroid from the top
// (2000*10 + 1200*40)/3200 = 21.25; Iy = 100*20^3/12 + 2000*11.25^2
// + 30*40^3/12 + 1200*18.75^2 = 908333.3.
TEST(CalcBeton, TBeamByHand)
{
    Out o{};
    ASSERT_EQ(Calc(2, {100, 20, 30, 40, 0}, o), 1);
    EXPECT_NEAR(o.a, 3200, 1e-9);
    EXPECT_NEAR(o.h, 60, 1e-9);
    EXPECT_NEAR(o.zt, 21.25, 1e-9);
    EXPECT_NEAR(o.iy, 100.0 * 8000 / 12 + 2000 * 11.25 * 11.25 + 30.0 * 64000 / 12 + 1200 * 18.75 * 18.75, 1e-6);
    EXPECT_NEAR(o.wy, o.iy / 38.75, 1e-9);
}

// Hexagon of side s: area 3*sqrt(3)/2 s^2, Iy = Iz = 5*sqrt(3)/16 s^4.
TEST(CalcBeton, HexagonIBeamAndTrapezoid)
{
    Out o{};
    ASSERT_EQ(Calc(6, {10}, o), 1);
    EXPECT_NEAR(o.a, 1.5 * std::sqrt(3.0) * 100, 1e-9);
    EXPECT_NEAR(o.iy, 5 * std::sqrt(3.0) / 16 * 1e4, 1e-6);
    EXPECT_NEAR(o.iz, o.iy, 1e-6);
    // Symmetric I without haunches: flanges 40/10, web 10/40.
    ASSERT_EQ(Calc(4, {40, 10, 0, 10, 40, 40, 10, 0}, o), 1);
    EXPECT_NEAR(o.a, 1200, 1e-9);
    EXPECT_NEAR(o.iy, 2 * (40.0 * 1000 / 12 + 400 * 625) + 10.0 * 64000 / 12, 1e-6);
    // A trapezoid with equal widths is a rectangle.
    ASSERT_EQ(Calc(5, {15, 15, 15, 15, 60}, o), 1);
    EXPECT_NEAR(o.iy, 540000, 1e-6);
}

TEST(CalcBeton, UnusableInputAnswersZero)
{
    Out o{};
    EXPECT_EQ(Calc(9, {30, 60}, o), 0);
    EXPECT_EQ(Calc(1, {0, 60}, o), 0);
    EXPECT_EQ(o.a, 0);
    EXPECT_EQ(Calc(1, {NAN, 60}, o), 0);
    EXPECT_EQ(Calc(7, {-5}, o), 0);
    EXPECT_EQ(CalcBEMEQUERX(1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr),
              0);
}
