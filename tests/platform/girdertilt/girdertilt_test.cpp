// The tilting girder against hand calculations and closed forms.
#include "girdertilt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CalcGirderTilt;

namespace {

constexpr double kPi = 3.14159265358979323846;

// C30/37-like values: Ecm 30000, fcd 17, eps_c1 2, eps_cu 3.5, fctd 1.0, B500.
void set_materials(C1GirderTilt& g, double fcd = 17.0)
{
    g.SetMaterialValues(30000.0, fcd, 2.0, 3.5, 1.0, 200000.0, 435.0, 2.175, 25.0);
}

C1GirderTilt rectangle(double b, double h, double asBottom, double d1, double my, double length)
{
    C1GirderTilt g;
    const double dims[10] = {b, h};
    g.SetCrossection(1, dims);
    set_materials(g);
    g.SetAs(asBottom, 0.0, d1, 5.0);
    g.m_dMaxMy = my;
    g.m_dLength = length;
    return g;
}

double git_of(const SResult& r) { return r.ecmd / 2.4 * r.it * 1e-8; }

}  // namespace

// Rectangle 30/60, As = 10 cm2 at d = 55 cm, alpha_e = 200000 / 25000 = 8:
// 15 x^2 + 80 x - 4400 = 0 gives x = 14.667 cm; EIz = 25000 * (x b^3 / 12
// + 8 * 10 * 10^2) * 1e-8 = 10.25 MNm2; It = 0.229 * 60 * 30^3 = 370980 cm4,
// Wt = 0.246 * 60 * 30^2 = 13284 cm3, Mtr = fctd * Wt = 13.28 kNm.
TEST(GirderTilt, CrackedStiffnessesOfARectangleFollowTheHandCalculation)
{
    C1GirderTilt g = rectangle(30.0, 60.0, 10.0, 5.0, 100.0, 10.0);
    g.m_dPreforming1 = 1000.0 / 300.0;
    ASSERT_EQ(g.Calc(), 1) << g.get_error();
    SResult r{};
    g.GetResult(&r);
    EXPECT_NEAR(r.ecmd, 25000.0, 1e-9);
    EXPECT_NEAR(r.z0, 14.667, 0.01);
    EXPECT_NEAR(r.eiz, 10.25, 0.01);
    EXPECT_NEAR(r.it, 370980.0, 1.0);
    EXPECT_NEAR(r.wt, 13284.0, 1.0);
    EXPECT_NEAR(r.mtr, 13.284, 0.001);
    // Edge strain of the cracked section: M x / (Ecm,d I_II).
    const double iII = 30.0 * std::pow(14.667, 3) / 3.0 + 8.0 * 10.0 * std::pow(55.0 - 14.667, 2);
    EXPECT_NEAR(r.eps1B, -100.0 * 100.0 * 14.667 / (2500.0 * iII) * 1000.0, 0.001);
    EXPECT_NEAR(r.eps2B, 100.0 * 100.0 * (55.0 - 14.667) / (2500.0 * iII) * 1000.0, 0.001);
}

TEST(GirderTilt, CriticalMomentIsTheClosedFormOfTheForkSupportedGirder)
{
    C1GirderTilt g = rectangle(30.0, 60.0, 10.0, 5.0, 100.0, 10.0);
    g.m_dPreforming1 = 2.0;
    ASSERT_EQ(g.Calc(), 1);
    SResult r{};
    g.GetResult(&r);
    const double git = 10416.667 * 370980.0e-8;
    EXPECT_NEAR(r.mcr, kPi / 10.0 * std::sqrt(10.25 * git) * 1000.0, 0.002 * r.mcr);
    EXPECT_NEAR(elastic_critical_moment(4.0, 9.0, kPi), 6000.0, 1e-9);
}

// A slender girder 20/100 over 20 m: a lateral pre-deformation alone grows by
// 1 / (1 - (M/Mcr)^2); a pre-deformation affine to the buckling mode (pre-rotation
// e0 * Mcr / GIt) by 1 / (1 - M/Mcr).
TEST(GirderTilt, PreDeformationIsAmplifiedAsTheClosedFormsSay)
{
    for (const bool affine : {false, true}) {
        C1GirderTilt g = rectangle(20.0, 100.0, 12.0, 5.0, 300.0, 20.0);
        g.m_dPreforming1 = 2000.0 / 300.0;
        ASSERT_EQ(g.Calc(), 1);
        SResult r{};
        g.GetResult(&r);
        const double mcr = r.mcr, m = 300.0, e0 = 2000.0 / 300.0;
        ASSERT_GT(mcr, m);
        if (!affine) {
            EXPECT_NEAR(r.vm, e0 / (1.0 - (m / mcr) * (m / mcr)), 1e-6 * r.vm);
            EXPECT_DOUBLE_EQ(r.theta1, 0.0);
            continue;
        }
        C1GirderTilt h = rectangle(20.0, 100.0, 12.0, 5.0, 300.0, 20.0);
        h.m_dPreforming1 = 2000.0 / 300.0;
        h.m_dPreforming2 = e0 * 0.01 * mcr * 0.001 / git_of(r);
        ASSERT_EQ(h.Calc(), 1);
        SResult q{};
        h.GetResult(&q);
        EXPECT_NEAR(q.vm, e0 / (1.0 - m / mcr), 1e-6 * q.vm);
        EXPECT_NEAR(q.theta, q.theta1 + q.theta2, 1e-15);
        // Torsional moment at the forks: My * pi * vm / L.
        EXPECT_NEAR(q.mta, m * kPi * q.vm * 0.01 / 20.0, 1e-9);
    }
}

TEST(GirderTilt, SecondOrderAmplitudesSatisfyBothEquations)
{
    double v = 0, theta = 0;
    ASSERT_TRUE(second_order_midspan(5.0, 8.0, 12.0, 400.0, 0.03, 0.004, v, theta));
    const double a = 5.0 * std::pow(kPi / 12.0, 2), m = 0.4;
    EXPECT_NEAR(a * (v - 0.03), m * theta, 1e-12);
    EXPECT_NEAR(8.0 * (theta - 0.004), m * v, 1e-12);
    EXPECT_FALSE(second_order_midspan(5.0, 8.0, 12.0, 1e6, 0.03, 0.0, v, theta));
}

// Without lateral moment the utilisation is My / MRd. Hand design of the 30/60
// rectangle, C20/25 (fcd = 11.33), As = 10 cm2 at d = 55 cm: the parabola-rectangle
// block 0.81 b x fcd = As fyd gives x = 15.80 cm, z = d - 0.416 x = 48.43 cm and
// MRd = 435 kN * 0.4843 m = 210.7 kNm.
TEST(GirderTilt, UtilisationWithoutLateralMomentIsTheBendingUtilisation)
{
    C1GirderTilt g = rectangle(30.0, 60.0, 10.0, 5.0, 100.0, 6.0);
    set_materials(g, 0.85 * 20.0 / 1.5);
    ASSERT_EQ(g.Calc(), 1);
    SResult r{};
    g.GetResult(&r);
    EXPECT_NEAR(r.utl, 100.0 / 210.7, 0.01 * 100.0 / 210.7);
    EXPECT_GT(r.mzRd, 0.0);
}

// A girder 16/100 over 20 m with a pre-deformation of 20 cm: the torsional moment
// passes the cracking torsional moment, the torsion constant falls to that of the
// compression zone, and the lateral moment raises the utilisation markedly.
TEST(GirderTilt, LateralMomentRaisesTheUtilisationAndHoggingTurnsTheSection)
{
    C1GirderTilt plain = rectangle(16.0, 100.0, 12.0, 5.0, 300.0, 20.0);
    C1GirderTilt bent = rectangle(16.0, 100.0, 12.0, 5.0, 300.0, 20.0);
    bent.m_dPreforming1 = 20.0;
    ASSERT_EQ(plain.Calc(), 1);
    ASSERT_EQ(bent.Calc(), 1);
    SResult a{}, b{};
    plain.GetResult(&a);
    bent.GetResult(&b);
    EXPECT_GT(b.mta, b.mtr);
    EXPECT_LT(b.it, a.it);
    EXPECT_GT(b.utl, a.utl * 1.05);

    // The same girder upside down under a hogging moment gives the same results.
    C1GirderTilt hog;
    const double dims[10] = {16.0, 100.0};
    hog.SetCrossection(1, dims);
    set_materials(hog);
    hog.SetAs(0.0, 12.0, 5.0, 5.0);
    hog.m_dMaxMy = -300.0;
    hog.m_dLength = 20.0;
    hog.m_dPreforming1 = 20.0;
    ASSERT_EQ(hog.Calc(), 1);
    SResult c{};
    hog.GetResult(&c);
    EXPECT_NEAR(c.vm, b.vm, 1e-9);
    EXPECT_NEAR(c.utl, b.utl, 1e-6);
}

TEST(GirderTilt, TSectionCompressionFlangeStiffensTheGirder)
{
    C1GirderTilt t;
    const double dims[10] = {80.0, 15.0, 25.0, 60.0, 0.0};
    t.SetCrossection(2, dims);
    set_materials(t);
    t.SetAs(15.0, 0.0, 5.0, 5.0);
    t.m_dMaxMy = 400.0;
    t.m_dLength = 15.0;
    t.m_dPreforming1 = 5.0;
    ASSERT_EQ(t.Calc(), 1) << t.get_error();
    SResult r{};
    t.GetResult(&r);
    // The compression zone lies in the flange: x < 15 cm, EIz at least the
    // flange's 15 * 80^3 / 12 * Ecm,d share for x of it.
    EXPECT_LT(r.z0, 15.0);
    EXPECT_GT(r.eiz, 25000.0 * r.z0 * std::pow(80.0, 3) / 12.0 * 1e-8 * 0.999);
}

TEST(GirderTilt, FailuresAreReportedAndLeaveNoResults)
{
    struct Case {
        int kind;
        double b, h, length, my;
    } cases[] = {
        {9, 30.0, 60.0, 10.0, 100.0},     // unknown kind
        {1, 0.0, 60.0, 10.0, 100.0},      // no width
        {1, 30.0, 60.0, 0.0, 100.0},      // no length
        {1, 10.0, 200.0, 40.0, 20000.0},  // far beyond the critical moment
    };
    for (const Case& c : cases) {
        C1GirderTilt g;
        const double dims[10] = {c.b, c.h};
        g.SetCrossection(c.kind, dims);
        set_materials(g);
        g.SetAs(10.0, 0.0, 5.0, 5.0);
        g.m_dMaxMy = c.my;
        g.m_dLength = c.length;
        g.m_dPreforming1 = 1.0;
        EXPECT_EQ(g.Calc(), 0);
        EXPECT_STRNE(g.get_error(), "");
        SResult r{};
        g.GetResult(&r);
        EXPECT_EQ(r.vm, 0.0);
        EXPECT_EQ(r.utl, 0.0);
    }
}
