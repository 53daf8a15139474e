// Stress-strain laws, the normalised line, the tabulated line, section
// resultants of simple planes and the small search helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "section_model.h"

namespace {

// Sets line 1 and makes it the working line of the point evaluation.
void UseLine(double f, double epsc, double epst, double n, double maxEps)
{
    reset_section_model();
    SectionModel& m = BEMEMASQUEX;
    m.NSDL = 2;
    m.SDL[1][1] = f;
    m.SDL[1][2] = epsc;
    m.SDL[1][5] = epst;
    m.SDL[1][6] = n;
    m.SDL[2][2] = -2.0;
    m.SDL[2][5] = 2.0;
    classify_lines();
    m.EPS2S = maxEps;
    m.FC = f;
    m.EPSC = epsc;
    m.EPST = epst;
    m.FT = tensile_value(1, 0.0);
}

struct LawCase {
    double f, epsc, epst, n, maxEps, eps, sigma;
};

class LawTable : public ::testing::TestWithParam<LawCase> {};

TEST_P(LawTable, StressFollowsTheParabolaAndItsTensileBranch)
{
    const LawCase c = GetParam();
    UseLine(c.f, c.epsc, c.epst, c.n, c.maxEps);
    EXPECT_NEAR(law_stress(c.eps, c.n), c.sigma, 1e-6 * c.f) << "eps " << c.eps;
}

// Concrete 20000 kN/m2 with eps.c = -2, eps.t = 0.1 (ft = 20000 * 0.1 / 2 = 1000),
// reduced linearly to 0 between max.eps = 0.1 and 2; steel 420000 bilinear.
INSTANTIATE_TEST_SUITE_P(
    Section, LawTable,
    ::testing::Values(LawCase{20000, -2, 0.1, 2, -1e9, -1.0, -15000}, LawCase{20000, -2, 0.1, 2, -1e9, -2.0, -20000},
                      LawCase{20000, -2, 0.1, 2, -1e9, -3.5, -20000}, LawCase{20000, -2, 0.1, 2, -1e9, -10.0, -20000},
                      LawCase{20000, -2, 0.1, 2, 0.1, 0.05, 750}, LawCase{20000, -2, 0.1, 2, 0.1, 0.1, 1000},
                      LawCase{20000, -2, 0.1, 2, 0.1, 5.0, 1000}, LawCase{20000, -2, 0.1, 2, 1.05, 5.0, 500},
                      LawCase{20000, -2, 0.1, 2, 2.5, 5.0, 0}, LawCase{420000, -2, 2, 1, 0, 1.0, 210000},
                      LawCase{420000, -2, 2, 1, 0, 3.0, 420000}, LawCase{420000, -2, 2, 1, 0, -3.0, -420000}));

TEST(SectionLaws, NormalisedLineMeanAndResultantPosition)
{
    double alf, ka;
    // Parabola: mean of 2x - x^2 over [0, 1] is 2/3, its resultant lies 0.375 from the end.
    ALFAKA(alf, ka, 1.0, 2.0, 1);
    EXPECT_NEAR(alf, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(ka, 0.375, 1e-12);
    // Series branch: mean over [0, 0.1] is 0.1 - 0.01 / 3.
    ALFAKA(alf, ka, 0.1, 2.0, 1);
    EXPECT_NEAR(alf, 0.1 - 0.01 / 3.0, 1e-12);
    // Both branches agree at the switch (X * n = 0.3) for a non-integer exponent.
    double a1, k1, a2, k2;
    ALFAKA(a1, k1, 0.15 - 1e-9, 2.0, 1);
    ALFAKA(a2, k2, 0.15 + 1e-9, 2.0, 1);
    EXPECT_NEAR(a1, a2, 1e-8);
    EXPECT_NEAR(k1, k2, 1e-7);
    // Near zero the mean keeps its relative accuracy.
    ALFAKA(alf, ka, 1e-9, 2.0, 1);
    EXPECT_NEAR(alf / 1e-9, 1.0, 1e-8);
    // Beyond the strength the line is flat for every exponent.
    for (double n : {1.0, 1.5, 2.0, 3.0}) {
        ALFAKA(alf, ka, 1.7, n, 0);
        EXPECT_EQ(alf, 1.0);
    }
    // Linear line: resultant of a triangle at one third from the end.
    ALFAKA(alf, ka, 0.8, 1.0, 1);
    EXPECT_NEAR(alf, 0.4, 1e-12);
    EXPECT_NEAR(ka, 1.0 / 3.0, 1e-12);
}

TEST(SectionLaws, TabulatedLineJoinsItsPiecesAndIsOdd)
{
    reset_section_model();
    // e1 = 1, s1 = 100, E0 = 100, e2 = 3, s2 = 300, E2 = 0: linear, cubic, constant.
    double* t = BEMEMASQUEX.SDLTAB[1];
    t[1] = 1;
    t[2] = 100;
    t[3] = 100;
    t[4] = 3;
    t[5] = 300;
    t[6] = 0;
    double s;
    SPANG(1, 0.5, s);
    EXPECT_NEAR(s, 50, 1e-9);
    SPANG(1, 1.0 + 1e-9, s);
    EXPECT_NEAR(s, 100, 1e-5);
    SPANG(1, 3.0 - 1e-9, s);
    EXPECT_NEAR(s, 300, 1e-5);
    SPANG(1, 5.0, s);
    EXPECT_NEAR(s, 300, 1e-9);
    double sp, sm;
    SPANG(1, 2.0, sp);
    SPANG(1, -2.0, sm);
    EXPECT_EQ(sm, -sp);
    // Hermite midpoint: (s1 + s2) / 2 + (E0 - E2) * (e2 - e1) / 8.
    EXPECT_NEAR(sp, 225, 1e-9);
    EXPECT_GT(sp, 100);
    EXPECT_LT(sp, 300);
}

// A 0.3 x 0.5 rectangle centred on the origin and two bars.
void RectangleAndBars(bool reversed)
{
    reset_section_model();
    SectionModel& m = BEMEMASQUEX;
    m.NSDL = 2;
    m.SDL[1][1] = 20000;
    m.SDL[1][2] = -2;
    m.SDL[1][3] = -3.5;
    m.SDL[1][6] = 2;
    m.SDL[2][1] = 420000;
    m.SDL[2][2] = -2;
    m.SDL[2][3] = 5;
    m.SDL[2][5] = 2;
    m.SDL[2][6] = 1;
    classify_lines();
    m.NGR = 2;
    m.ISDL[1] = 1;
    m.ISDL[2] = 2;
    const double y[4] = {0.15, 0.15, -0.15, -0.15}, z[4] = {-0.25, 0.25, 0.25, -0.25};
    for (int i = 0; i < 4; ++i) SETZAS(1 + i, y[reversed ? 3 - i : i], z[reversed ? 3 - i : i], 0.0);
    SETZAS(5, 0.0, 0.2, 0.001);
    SETZAS(6, 0.0, -0.2, 0.001);
    m.NPG[1] = 4;
    m.NPG[2] = 2;
    m.LFL[1] = true;
    m.HQ = 0.5;
    m.BEZUG = 0;
}

TEST(SectionResultants, UniformCompressionOfARectangle)
{
    for (bool reversed : {false, true}) {
        RectangleAndBars(reversed);
        BEMEMASQUEX.NPG[2] = 0;  // concrete only
        BEMEMASQUEX.NGR = 1;
        BEMEMASQUEX.EPS0 = -3.5;
        double n, my, mz;
        SPAREQ(0, 2, 0.0, 99.0, n, my, mz);
        // 0.15 m2 at 20000 kN/m2; a polygon given the wrong way round changes the sign.
        EXPECT_NEAR(n, reversed ? 3000.0 : -3000.0, 1e-9);
        EXPECT_NEAR(my, 0.0, 1e-9);
        EXPECT_NEAR(mz, 0.0, 1e-9);
    }
}

TEST(SectionResultants, BarsOfAPureCurvature)
{
    RectangleAndBars(false);
    double NG = 0, MYG = 0, MZG = 0;
    BEMEMASQUEX.EPS0 = 0.0;
    BEMEMASQUEX.DEPSDZ = 10.0;
    BEMEMASQUEX.FC = BEMEMASQUEX.FT = 420000;
    BEMEMASQUEX.EPSC = -2;
    BEMEMASQUEX.EPST = 2;
    SPAREP(0, NG, MYG, MZG, 2, 5, 6, 1.0);
    // +-2 per mille reached exactly: +-420 kN at z = +-0.2.
    EXPECT_NEAR(NG, 0.0, 1e-9);
    EXPECT_NEAR(MYG, 168.0, 1e-9);
    EXPECT_NEAR(MZG, 0.0, 1e-9);
}

TEST(SectionResultants, LinearStrainOverTheRectangleMatchesClosedForm)
{
    // Strain from -2 at z = -0.25 to 0 at z = 0.25 (parabola over the whole depth, no tension):
    // N = -b * h * 2/3 * fc, resultant 0.375 h from the compressed edge.
    RectangleAndBars(false);
    BEMEMASQUEX.NPG[2] = 0;
    BEMEMASQUEX.NGR = 1;
    BEMEMASQUEX.EPS0 = -1.0;
    BEMEMASQUEX.DEPSDZ = 4.0;
    double n, my, mz;
    SPAREQ(0, 2, 0.0, 99.0, n, my, mz);
    const double N = -0.3 * 0.5 * 20000 * 2.0 / 3.0;
    EXPECT_NEAR(n, N, 1e-6);
    EXPECT_NEAR(my, N * (-0.25 + 0.375 * 0.5), 1e-6);
    EXPECT_NEAR(mz, 0.0, 1e-9);
}

TEST(SectionResultants, FailureStatesPutEveryPointAtItsLimit)
{
    RectangleAndBars(false);
    double n, my, mz;
    SPAREG(0, 0.0, 33.0, n, my, mz);
    EXPECT_NEAR(BEMEMASQUEX.EPS2S, 5.0, 1e-12);
    EXPECT_NEAR(BEMEMASQUEX.EPS1B, 5.0, 1e-12);
    EXPECT_NEAR(n, 2 * 0.001 * 420000, 1e-6);  // concrete carries no tension
    SPAREG(0, 0.0, 0.0, n, my, mz);
    EXPECT_NEAR(BEMEMASQUEX.EPS1B, -2.0, 1e-12);
    EXPECT_NEAR(BEMEMASQUEX.EPS2B, -2.0, 1e-12);
    EXPECT_NEAR(n, -3000.0 - 2 * 420.0, 1e-6);
    // State 16 about the y direction: -3.5 at the compressed concrete edge, 5 at the bar.
    SPAREG(0, kHalfPi, 16.0, n, my, mz);
    EXPECT_NEAR(BEMEMASQUEX.EPS1B, -3.5, 1e-9);
    EXPECT_NEAR(BEMEMASQUEX.EPS2S, 5.0, 1e-9);
}

TEST(SectionSearch, HelpersOfTheRootFinderAndAngles)
{
    double x1 = 0, f1 = -1, x2 = 2, f2 = 3, x3 = 0.5, f3 = 1;
    ITERAT(1, x1, x2, x3, f1, f2, f3, 0.0);
    EXPECT_NEAR(f1, -0.75, 1e-12);
    EXPECT_EQ(x2, 0.5);
    EXPECT_NEAR(x3, 0.5 - 0.5 / 1.75, 1e-12);
    // Plain secant: the bracket always moves.
    x1 = 0, f1 = -1, x2 = 2, f2 = 3, x3 = 0.5, f3 = 1;
    ITERAT(3, x1, x2, x3, f1, f2, f3, 0.0);
    EXPECT_EQ(x1, 2.0);
    EXPECT_NEAR(x3, 0.5 - 1.0 * (0.5 - 2.0) / (1.0 - 3.0), 1e-12);
    // Equal values give no secant: the bracket is halved, nothing becomes infinite.
    x1 = 0, f1 = 1, x2 = 2, f2 = 1, x3 = 1, f3 = 1;
    ITERAT(3, x1, x2, x3, f1, f2, f3, 0.0);
    EXPECT_TRUE(std::isfinite(x3));

    EXPECT_EQ(ARCTAN(0.0, 0.0), static_cast<double>(1.5707963268f));
    EXPECT_NEAR(ARCTAN(0.0, -1.0), M_PI, 1e-15);
    EXPECT_NEAR(ARCTAN(-1.0, 0.0), -M_PI / 2, 1e-15);
    EXPECT_NEAR(wrap_angle(1.5 * kPi), -0.5 * kPi, 1e-9);
    EXPECT_NEAR(wrap_angle(kPi), -kPi, 1e-9);  // [-pi, pi)
    EXPECT_NEAR(wrap_angle(-0.25), -0.25, 1e-9);
}

TEST(SectionListing, DecimalsAndFieldOverflow)
{
    EXPECT_EQ(NDEZIM(0.5), 4);
    EXPECT_EQ(NDEZIM(9.99), 4);
    EXPECT_EQ(NDEZIM(10), 4);
    EXPECT_EQ(NDEZIM(150), 3);
    EXPECT_EQ(NDEZIM(123456), 0);
    EXPECT_EQ(NDEZIM(NAN), 0);  // no cast of a logarithm that is not a number
    EXPECT_EQ(NDEZIM(INFINITY), 0);
    EXPECT_EQ(format_fixed(-1e9, 9, NDEZIM(-1e9)), "*********");
    EXPECT_EQ(format_fixed(12.5, 9, 4), "  12.5000");
}

}  // namespace
