// Section computations of the deflection, crack and stress checks against hand
// calculations.
#include "serviceability.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rectangle 30/60, axis distances 5 cm, bottom reinforcement as given.
PointSection rectangle_30_60(float asBottom)
{
    PointSection p;
    p.form = 1;
    p.dims[0] = 30.0f;
    p.dims[1] = 60.0f;
    p.h = 60.0f;
    p.d1 = 5.0f;
    p.d2 = 5.0f;
    p.asUnten = asBottom;
    p.asEndUnten = asBottom;
    return p;
}

const ServiceMaterials kC30{30000.0f, 2.9f, 200000.0f};

}  // namespace

// Simply supported span L = 6 m under q = 10 kN/m, 30/60 without reinforcement,
// below the cracking moment (W fctm = 0.018 * 2900 = 52.2 kNm > qL^2/8 = 45 kNm):
// the virtual-work integral of the state-I curvature with the unit-load moment of
// midspan is 5 q L^4 / (384 E I) = 5 * 10 * 6^4 / (384 * 3e7 * 0.0054) = 1.0417 mm.
TEST(Deflection, StateIOfASimplySupportedSpanIsFiveQLFourOver384EI)
{
    const PointSection p = rectangle_30_60(0.0f);
    const float length = 6.0f, q = 10.0f;
    const int pieces = 60;
    float f = 0.0f;
    for (int i = 0; i < pieces; ++i) {
        const float xa = length * i / pieces, xb = length * (i + 1) / pieces;
        auto moment = [&](float x) { return q * x * (length - x) / 2.0f; };
        auto unit = [&](float x) { return x <= length / 2 ? x / 2.0f : (length - x) / 2.0f; };
        const float ka = point_curvature(p, moment(xa), 0.0f, 0.0f, kC30).kappa;
        const float kb = point_curvature(p, moment(xb), 0.0f, 0.0f, kC30).kappa;
        f += virtual_work_piece(xb - xa, ka, kb, unit(xa), unit(xb));
    }
    const float expected = 5.0f * q * std::pow(length, 4.0f) / (384.0f * 3.0e7f * 0.0054f);
    EXPECT_NEAR(f, expected, 0.01f * expected);
}

// 30/60, As = 10 cm2 at d = 55 cm, M = 150 kNm, phi = 0, alpha_e = 6.667:
//  state I with the reinforcement: I = 580180 cm4, kappa_I = 150 / (5.8018e-3 * 3e7)
//    = 8.618e-4 1/m;
//  state II: x = 0.13570 m, z = 0.50477 m, sigma_s = 297.2 MN/m2,
//    kappa_II = 1.48583e-3 / (0.55 - 0.13570) = 3.5863e-3 1/m;
//  Mcr = 0.018 * 2900 = 52.2 kNm, zeta = 1 - 0.5 (52.2 / 150)^2 = 0.93945;
//  kappa = 0.06055 * 8.618e-4 + 0.93945 * 3.5863e-3 = 3.4214e-3 1/m.
// Under a constant moment over a 6 m span the midspan deflection is kappa L^2 / 8
// = 15.40 mm (the linear zeta would give 0.826 and about 9 % less).
TEST(Deflection, StateIIUsesTheSquaredCrackingMomentRatio)
{
    const PointSection p = rectangle_30_60(10.0f);
    EXPECT_NEAR(uncracked_inertia(p, 200000.0f / 30000.0f, 150.0f), 580180.0f, 0.002f * 580180.0f);
    const Curvature c = point_curvature(p, 150.0f, 0.0f, 0.0f, kC30);
    EXPECT_NEAR(c.kappaM, 3.4214e-3f, 0.01f * 3.4214e-3f);
    EXPECT_NEAR(c.as, 10.0f, 1e-4f);
    EXPECT_NEAR(deflection_zeta(52.2f, 150.0f), 0.93945f, 1e-4f);
    const float length = 6.0f;
    float f = 0.0f;
    for (int i = 0; i < 2; ++i)
        f += virtual_work_piece(length / 2, c.kappa, c.kappa, i == 0 ? 0.0f : length / 4, i == 0 ? length / 4 : 0.0f);
    EXPECT_NEAR(f * 1000.0f, 3.4214e-3f * 36.0f / 8.0f * 1000.0f, 0.02f * 15.40f);
    EXPECT_NEAR(f * 1000.0f, 15.40f, 0.02f * 15.40f);
}

TEST(Deflection, ZetaIsZeroBelowCrackingAndAboveHalfJustBeyond)
{
    EXPECT_EQ(deflection_zeta(52.2f, 40.0f), 0.0f);
    EXPECT_NEAR(deflection_zeta(52.2f, 52.21f), 0.5f, 0.001f);
    EXPECT_NEAR(deflection_zeta(-52.2f, -104.4f), 0.875f, 1e-5f);
}

TEST(Deflection, NoTensionReinforcementNeverDivides)
{
    // Hogging moment on a section without top reinforcement but with bottom bars:
    // r = As' / As would divide by zero; the tension area counts as 1 cm2.
    PointSection p = rectangle_30_60(8.0f);
    const Curvature c = point_curvature(p, -150.0f, 0.0004f, 2.0f, kC30);
    EXPECT_TRUE(std::isfinite(c.kappa));
    EXPECT_LT(c.kappaM, 0.0f);
    EXPECT_NEAR(c.as, 1.0f, 1e-4f);
    EXPECT_EQ(point_curvature(p, 0.00005f, 0.0004f, 2.0f, kC30).kappa, 0.0f);
}

TEST(Deflection, ReductionFactorClampsTheReinforcementRatio)
{
    float r = 2.0f;
    const float k1 = KEHRWERT_K(r, 0.1f);
    EXPECT_EQ(r, 1.0f);
    float zero = -0.5f;
    const float k0 = KEHRWERT_K(zero, 0.1f);
    EXPECT_EQ(zero, 0.0f);
    EXPECT_NEAR(k0, 1.16318f, 1e-4f);
    float half = 0.5f;
    EXPECT_NEAR(KEHRWERT_K(half, 0.1f), 0.5f * (k0 + k1), 1e-5f);
    float none = 0.0f;
    EXPECT_NEAR(KEHRWERT_K(none, 0.0f), 8.802088f, 1e-5f);
}

// sigma_s = 240 MN/m2, wk = 0.3 mm: ds* = 19 mm; As = 10 cm2, h - d = 5 cm,
// b = 30 cm: 240 * 10e-4 / (4 * 0.05 * 0.30 * 3.0) = 1.333 > fctm / 3, so
// ds = 19 * 1.333 = 25.3 mm.
TEST(CrackControl, LimitingDiameterModifiedForLoads)
{
    EXPECT_NEAR(limiting_diameter(240.0f, 3, 2.9f, 10.0f, 60.0f, 55.0f, 30.0f), 25.33f, 0.01f * 25.33f);
    // A small tension zone factor keeps the table value (fctm / 3 < 1).
    EXPECT_NEAR(limiting_diameter(240.0f, 3, 2.9f, 1.0f, 60.0f, 55.0f, 30.0f), 19.0f, 1e-4f);
}

// Web of a 30/60 rectangle under bending restraint: Act = 900 cm2, ht = 30 cm,
// r = 0, kc = 0.4, k = 0.8, fct,eff = 3.0 MN/m2, ds = 10 mm: ds* = 10 mm,
// sigma_s = 320 + (11 - 10) * 40 / 3 = 333.3 MN/m2,
// As = 0.4 * 0.8 * 3.0 * 900 / 333.3 = 2.592 cm2.
TEST(CrackControl, MinimumReinforcementOfAWebUnderBendingRestraint)
{
    RestraintPart web;
    web.act = 900.0f;
    web.ht = 30.0f;
    web.r = 0.0f;
    web.thickness = 30.0f;
    web.cover = 5.0f;
    web.memberThickness = 65.0f;
    const RestraintResult res = restraint_min_area(web, 3.0f, 2.9f, 0.3f, 3, 10.0f);
    EXPECT_NEAR(res.kc, 0.4f, 1e-6f);
    EXPECT_NEAR(res.k, 0.8f, 1e-6f);
    EXPECT_NEAR(res.sigmaS, 33.33f, 0.01f);
    EXPECT_NEAR(res.as, 2.592f, 0.01f * 2.592f);
}

TEST(CrackControl, RestraintFactorsOfTheEdgeCases)
{
    // A flange without area in tension: kc = 0.5, no reinforcement, no NaN.
    RestraintPart flange;
    flange.web = false;
    flange.thickness = 15.0f;
    const RestraintResult none = restraint_min_area(flange, 3.0f, 2.9f, 0.3f, 3, 10.0f);
    EXPECT_EQ(none.kc, 0.5f);
    EXPECT_EQ(none.as, 0.0f);
    // wk = 0.2 mm: k = 1.0 whatever the thickness; centric restraint kc = 1.0.
    RestraintPart thick;
    thick.act = 1000.0f;
    thick.ht = 100.0f;
    thick.thickness = 100.0f;
    thick.centric = true;
    thick.cover = 5.0f;
    const RestraintResult c = restraint_min_area(thick, 3.0f, 2.9f, 0.2f, 2, 12.0f);
    EXPECT_EQ(c.k, 1.0f);
    EXPECT_EQ(c.kc, 1.0f);
    EXPECT_GT(c.as, 0.0f);
    // Between 30 and 80 cm k falls linearly: 55 cm gives 0.65.
    thick.thickness = 55.0f;
    EXPECT_NEAR(restraint_min_area(thick, 3.0f, 2.9f, 0.3f, 3, 12.0f).k, 0.65f, 1e-6f);
}

// 30/60, As = 10 cm2 at d = 55 cm, M = 150 kNm:
//  concrete (alpha_e = 6.667): x = 0.13570 m, z = 0.50477 m,
//    sigma_c = 2 * 150 / (0.1357 * 0.30 * 0.50477) = 14.60 MN/m2;
//  steel with phi = 1.5 (alpha_e = 16.667): x = 0.19782 m, z = 0.48406 m,
//    sigma_s = 150 / (10e-4 * 0.48406) = 309.9 MN/m2.
TEST(StressLimits, CrackedSectionStressesFollowTheHandCalculation)
{
    const PointSection p = rectangle_30_60(10.0f);
    float sc = 0, ss = 0;
    cracked_stresses(p, 150.0f, 1.5f, kC30, sc, ss);
    EXPECT_NEAR(sc * 10.0f, -14.60f, 0.01f * 14.60f);
    EXPECT_NEAR(ss * 10.0f, 309.9f, 0.01f * 309.9f);
    // Hogging with the top reinforcement below 1 cm2: 1 cm2 is used.
    PointSection top = p;
    top.asOben = 0.2f;
    float sc2 = 0, ss2 = 0;
    cracked_stresses(top, -20.0f, 0.0f, kC30, sc2, ss2);
    EXPECT_LT(sc2, 0.0f);
    EXPECT_GT(ss2, 0.0f);
    cracked_stresses(top, 0.00001f, 0.0f, kC30, sc2, ss2);
    EXPECT_EQ(sc2, 0.0f);
    EXPECT_EQ(ss2, 0.0f);
}
