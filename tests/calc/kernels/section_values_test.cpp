#include "section_values.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

struct Values {
    float h = 0, zs = 0, S = 0, I = 0, A = 0, Aw = 0, Cw = 0, Wl = 0, Wh = 0;
};

Values Section(int32_t type, std::array<float, 9> dims, float d = 0.0f)
{
    Values v;
    BEMEQUERX(type, d, dims.data(), v.h, v.zs, v.S, v.I, v.A, v.Aw, v.Cw, v.Wl, v.Wh);
    return v;
}

// Independent reference: integrate a width profile b(z) over the height by
// the midpoint rule on fine strips.
struct Integrated {
    double A, zs, I;
};

Integrated Integrate(const std::function<double(double)>& width, double h)
{
    const int n = 200000;
    const double dz = h / n;
    double A = 0, S = 0;
    for (int i = 0; i < n; ++i) {
        const double z = (i + 0.5) * dz;
        A += width(z) * dz;
        S += width(z) * z * dz;
    }
    const double zs = S / A;
    double I = 0;
    for (int i = 0; i < n; ++i) {
        const double z = (i + 0.5) * dz;
        I += width(z) * (z - zs) * (z - zs) * dz;
    }
    return {A, zs, I};
}

double Lerp(double z, double z0, double z1, double b0, double b1) { return b0 + (b1 - b0) * (z - z0) / (z1 - z0); }

void ExpectMatches(const Values& v, const Integrated& ref)
{
    EXPECT_NEAR(v.A, ref.A, 1e-4 * ref.A);
    EXPECT_NEAR(v.zs, ref.zs, 1e-4 * ref.zs);
    EXPECT_NEAR(v.I, ref.I, 2e-4 * ref.I);
    EXPECT_NEAR(v.S, ref.A * ref.zs, 2e-4 * ref.A * ref.zs);
}

TEST(SectionValues, Rectangle30x60)
{
    const Values v = Section(1, {30, 60}, 55);
    EXPECT_FLOAT_EQ(v.h, 60);
    EXPECT_FLOAT_EQ(v.A, 1800);
    EXPECT_FLOAT_EQ(v.zs, 30);
    EXPECT_NEAR(v.I, 540000, 1);
    EXPECT_NEAR(v.Wl, 18000, 0.1);
    EXPECT_NEAR(v.Wh, -18000, 0.1);
    EXPECT_FLOAT_EQ(v.Aw, 1800);
    EXPECT_FLOAT_EQ(v.Cw, 1500);
    EXPECT_EQ(v.S, 0.0f);  // not formed for the rectangle
}

TEST(SectionValues, TSectionWithSlabOnTop)
{
    // bt 100, ht 20, bb 30, hb 40, no haunch. I by hand:
    // 100*20^3/12 + 2000*11.25^2 + 30*40^3/12 + 1200*18.75^2 = 901666.7
    const Values v = Section(2, {100, 20, 30, 40, 0});
    EXPECT_FLOAT_EQ(v.h, 60);
    EXPECT_FLOAT_EQ(v.A, 3200);
    EXPECT_FLOAT_EQ(v.zs, 38.75f);
    EXPECT_NEAR(v.I, 901666.7, 1.0);
    EXPECT_NEAR(v.Wl, 901666.7 / 38.7501, 1.0);
    EXPECT_NEAR(v.Wh, -901666.7 / 1.2501, 5.0);
    EXPECT_FLOAT_EQ(v.Aw, 1200);
}

TEST(SectionValues, TSectionWithSlabAtTheBottomTakesTheUpperPlateAsWeb)
{
    const Values v = Section(2, {30, 40, 100, 20, 0}, 55);
    EXPECT_FLOAT_EQ(v.A, 3200);
    EXPECT_FLOAT_EQ(v.zs, 21.25f);
    EXPECT_NEAR(v.I, 901666.7, 1.0);
    EXPECT_FLOAT_EQ(v.Aw, 30 * 40);
    EXPECT_NEAR(v.Wh, -901666.7 / (60 - 21.25 + 0.0001), 1.0);
    EXPECT_NEAR(v.Wl, 901666.7 / (21.25 - 20 + 0.0001), 5.0);
    EXPECT_FLOAT_EQ(v.Cw, (110 - 20 - 0) * 30);
}

TEST(SectionValues, HaunchedTSectionMatchesIntegratedWidths)
{
    // Haunch widening upward from the web to the slab.
    const Values v = Section(2, {100, 20, 30, 40, 10});
    EXPECT_FLOAT_EQ(v.h, 70);
    ExpectMatches(v, Integrate(
                         [](double z) {
                             if (z < 40) return 30.0;
                             if (z < 50) return Lerp(z, 40, 50, 30, 100);
                             return 100.0;
                         },
                         70));
    // The same plates upside down: the haunch narrows upward.
    const Values w = Section(2, {30, 40, 100, 20, 10});
    ExpectMatches(w, Integrate(
                         [](double z) {
                             if (z < 20) return 100.0;
                             if (z < 30) return Lerp(z, 20, 30, 100, 30);
                             return 30.0;
                         },
                         70));
}

TEST(SectionValues, ISectionWithHaunchesMatchesIntegratedWidths)
{
    // bo 80, ho 15, hvo 5, bs 20, hs 50, bu 40, hu 12, hvu 8: h = 90.
    const Values v = Section(4, {80, 15, 5, 20, 50, 40, 12, 8}, 85);
    EXPECT_FLOAT_EQ(v.h, 90);
    ExpectMatches(v, Integrate(
                         [](double z) {
                             if (z < 12) return 40.0;
                             if (z < 20) return Lerp(z, 12, 20, 40, 20);
                             if (z < 70) return 20.0;
                             if (z < 75) return Lerp(z, 70, 75, 20, 80);
                             return 80.0;
                         },
                         90));
    EXPECT_FLOAT_EQ(v.Aw, 20 * 50);
    EXPECT_FLOAT_EQ(v.Cw, (170 - 50) * 20);
    EXPECT_NEAR(v.Wl, v.I / (v.zs - 20 + 0.0001f), 1.0);
    EXPECT_NEAR(v.Wh, -v.I / (70 - v.zs + 0.0001f), 1.0);
}

TEST(SectionValues, BracketChordCountsBothOverhangs)
{
    // Web 25 x 80, overhangs 15 x 20 (left) and 10 x 12 (right).
    const Values v = Section(3, {25, 80, 50, 15, 20, 10, 12});
    EXPECT_FLOAT_EQ(v.h, 80);
    ExpectMatches(v, Integrate([](double z) { return 25.0 + (z < 20 ? 15.0 : 0.0) + (z < 12 ? 10.0 : 0.0); }, 80));
    EXPECT_FLOAT_EQ(v.Aw, 25 * 60);
    EXPECT_NEAR(v.Wl, v.I / (v.zs - 20 + 0.0001f), 1.0);
    EXPECT_NEAR(v.Wh, -v.I / (80 - v.zs + 0.0001f), 1.0);
}

TEST(SectionValues, TrapezoidWiderAtTheTopHasItsTrianglesUpThere)
{
    // Top 2 x 30, bottom 2 x 10, h 60: width 20 at the bottom, 60 at the top.
    const Values v = Section(5, {30, 30, 10, 10, 60}, 55);
    ExpectMatches(v, Integrate([](double z) { return Lerp(z, 0, 60, 20, 60); }, 60));
    // Centroid of a trapezoid from its bottom: h (b + 2 t) / (3 (b + t)).
    EXPECT_NEAR(v.zs, 60.0 * (20 + 120) / (3.0 * 80), 1e-3);
    EXPECT_NEAR(v.Aw, 20 * 60 / 1.5, 1e-3);
    EXPECT_FLOAT_EQ(v.Cw, (110 - 60) * 20);
}

TEST(SectionValues, TrapezoidWhoseSidesLeanOppositeWays)
{
    // Left side widens upward, right side narrows: total width 30 throughout.
    const Values v = Section(5, {20, 10, 10, 20, 50});
    EXPECT_NEAR(v.A, 1500, 1e-2);
    ExpectMatches(v, Integrate([](double) { return 30.0; }, 50));
}

TEST(SectionValues, Circle)
{
    const Values v = Section(7, {40});
    EXPECT_FLOAT_EQ(v.h, 40);
    EXPECT_FLOAT_EQ(v.zs, 20);
    EXPECT_NEAR(v.A, 1256.636, 1e-2);
    EXPECT_NEAR(v.I, 3.14159265 * 40 * 40 * 40 * 40 / 64, 10);
    EXPECT_NEAR(v.Wl, 6283.18, 0.05);
    EXPECT_NEAR(v.Wh, -6283.18, 0.05);
    EXPECT_FLOAT_EQ(v.Aw, v.A);
    EXPECT_FLOAT_EQ(v.Cw, v.A);
}

TEST(SectionValues, UnknownShapeGivesNoValues)
{
    for (int32_t type : {0, 6, 8, -1}) {
        Values v;
        v.zs = 12.5f;
        const std::array<float, 9> dims{30, 60};
        BEMEQUERX(type, 55.0f, dims.data(), v.h, v.zs, v.S, v.I, v.A, v.Aw, v.Cw, v.Wl, v.Wh);
        EXPECT_EQ(v.A, 0.0f);
        EXPECT_EQ(v.Aw, 0.0f);
        EXPECT_EQ(v.Wl, 0.0f);
        EXPECT_EQ(v.Wh, 0.0f);
        EXPECT_EQ(v.zs, 12.5f) << "BEMEQUERX leaves the centroid as the caller had it";
    }
}

TEST(SectionValues, QuerpolyClearsOnlyTheModuliAndWebArea)
{
    Values v{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::array<float, 9> dims{};
    QUERPOLY(6, 1.0f, dims.data(), v.h, v.zs, v.S, v.I, v.A, v.Aw, v.Cw, v.Wl, v.Wh);
    EXPECT_EQ(v.h, 1);
    EXPECT_EQ(v.A, 5);
    EXPECT_EQ(v.Cw, 7);
    EXPECT_EQ(v.Aw, 0);
    EXPECT_EQ(v.Wl, 0);
    EXPECT_EQ(v.Wh, 0);
}

TEST(SectionValues, ZeroAreaSectionHasNoCentroidInsteadOfNaN)
{
    const Values v = Section(2, {0, 0, 0, 0, 0});
    EXPECT_EQ(v.A, 0.0f);
    EXPECT_EQ(v.zs, 0.0f);
    EXPECT_EQ(v.I, 0.0f);
}

TEST(SectionPieces, TrianglesAndRectangles)
{
    float A = 0, S = 0;
    QUERD(10.0f, 6.0f, 0.0f, 3.0f, A, S);  // base at the bottom
    EXPECT_FLOAT_EQ(A, 9.0f);
    EXPECT_NEAR(S, 9.0 * 11.0, 1e-3);
    QUERD(10.0f, 0.0f, 6.0f, 3.0f, A, S);  // base at the top
    EXPECT_NEAR(S, 9.0 * 12.0, 1e-3);
    QUERR(2.0f, 4.0f, 6.0f, A, S);
    EXPECT_FLOAT_EQ(A, 24.0f);
    EXPECT_FLOAT_EQ(S, 120.0f);
    // Triangle about its own centroid: b h^3 / 36.
    EXPECT_NEAR(TIYD(0.0f, 1.0f, 6.0f, 0.0f, 3.0f), 6.0 * 27 / 36, 1e-3);
    EXPECT_NEAR(TIYR(0.0f, 0.0f, 4.0f, 6.0f), 4.0 * 216 / 3, 0.05);
}

}  // namespace
