// Eurocode 2 positions designed along the beam to their own code: the
// recommended values of EN 1992-1-1 and the German national annex, checked
// against hand calculations from the formulas of EN 1992-1-1; the report
// names the code at its checks and says where the code has no procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "design_code.h"
#include "design_run_fixture.h"

namespace {

using designtest::DesignRun;
using designtest::SetInt;

// The beam of the hand calculations: the example "zweifeld" (two spans of
// 5 m, rectangle 30/60, d1 = d2 = 5 cm, C30/37 with fctm = 2.9 N/mm²,
// BSt 500 S, supports 30 cm wide, hinged ends) with g = 60 kN/m on both spans
// (gamma_G = 1.35: 81 kN/m), designed as a Eurocode 2 position ("norm" 0: the
// recommended values; "norm" 30 with "laendercode" 0: the German annex).
// The minimum-reinforcement rules are on, the reinforcement proposal is off.
void HeavyTwoSpanTo(int32_t input, int32_t norm, int32_t annex)
{
    const int32_t info = KVDOM_FindFirstChild(KVDOM_GetParentElement(input), "info");
    ASSERT_GT(info, 0);
    ASSERT_EQ(KVDOM_SetInt(info, "norm", norm), 1);
    ASSERT_EQ(KVDOM_SetInt(info, "laendercode", annex), 1);
    for (int32_t l = KVDOM_GetFirstChild(KVDOM_FindFirstChild(input, "lasten")); l > 0; l = KVDOM_GetNextChild(l)) {
        ASSERT_EQ(KVDOM_SetDouble(l, "q1", 60.0), 1);
        ASSERT_EQ(KVDOM_SetDouble(l, "q2", 60.0), 1);
    }
    SetInt(input, "ausg", "protBiege", 1);
    SetInt(input, "ausg", "protSchub", 1);
    SetInt(input, "ausg", "protErfAs", 1);
    SetInt(input, "ausg", "CalcBewehrung", 0);
}

const UEBERGABESATZ* PointAt(const designtest::SpanRecords& span, float x)
{
    for (const UEBERGABESATZ& r : span.points)
        if (std::fabs(r.x - x) < 0.0005f) return &r;
    return nullptr;
}

// Internal forces (as for the DIN 1045-1 hand calculation of the same beam):
//   M_B = -81 * 2 * 5² / 16 = -253.13 kNm, R_A = 81 * 5 / 2 - 253.13 / 5 = 151.88 kN;
//   largest span moment at x = 1.875 m: M = 151.88² / (2 * 81) = 142.38 kNm;
//   over the support rounded with the reaction 506.3 kN over the width 0.30 m:
//   M = -253.13 + 506.3 * 0.30 / 8 = -234.14 kNm;
//   shear at d from the support face, x = 5.0 - 0.15 - 0.55 = 4.30 m:
//   VEd = 151.88 - 81 * 4.30 = 196.43 kN.
// Bending with the parabola-rectangle diagram (EN 1992-1-1 3.1.7, eps_cu2 =
// 3.5 per mille, steel strain at most 25 per mille as the material gives):
//   alpha_R = (3 eps_c - 2) / (3 eps_c) for eps_c >= 2 per mille,
//   xi = eps_c / (eps_c + eps_s), mu = alpha_R xi (1 - k_a xi), As = alpha_R xi b d fcd / fyd,
//   fyd = 500 / 1.15 = 434.8 N/mm², b = 30 cm, d = 55 cm.
//
// Recommended values: alpha_cc = 1.0 (3.1.6 (1)), fcd = 30 / 1.5 = 20.0 N/mm².
//   Span: mu = 0.14238 / (0.30 * 0.55² * 20.0) = 0.0784; eps_s = 25: eps_c = 2.958,
//   xi = 0.1058, alpha_R = 0.775, As = 0.0819 * 30 * 55 * 20.0 / 434.8 = 6.22 cm².
//   Support: mu = 0.23414 / 1.815 = 0.1290; eps_c = 3.5, eps_s = 16.90, xi = 0.1716,
//   alpha_R = 0.810, As = 0.1389 * 30 * 55 * 20.0 / 434.8 = 10.54 cm².
//   Stirrups (6.2.3, vertical): z = 0.9 d = 49.5 cm, cot theta = 2.5 (the upper
//   limit; VRd,max = 0.30 * 0.495 * 0.6 (1 - 30/250) * fcd / (2.5 + 0.4) = 0.460 MN
//   > 0.241 MN at the face even with fcd = 17.0), asw = VEd / (z fywd cot theta)
//   = 0.19643 / (0.495 * 434.8 * 2.5) = 3.65 cm²/m.
//   rho_w,min = 0.08 sqrt(30) / 500 = 0.876 per mille (9.5N): asw,min = 2.63 cm²/m.
//   Minimum reinforcement over the support (9.2.1.1 (1)): 0.26 fctm / fyk =
//   0.26 * 2.9 / 500 = 1.508 per mille > 1.3 per mille, As,min = 0.001508 * 30 * 55
//   = 2.49 cm².
TEST_F(DesignRun, EurocodeRecommendedValuesMatchTheHandCalculation)
{
    Position("zweifeld", [](int32_t input) { HeavyTwoSpanTo(input, 0, 0); });
    Run(1);
    const auto spans = Records();
    ASSERT_EQ(spans.size(), 2u);

    const UEBERGABESATZ* field = PointAt(spans[0], 1.875f);
    ASSERT_NE(field, nullptr);
    EXPECT_NEAR(field->mEd, 142.38f, 0.01f * 142.38f);
    EXPECT_NEAR(field->asUnten, 6.22f, 0.01f * 6.22f);

    const UEBERGABESATZ* support = PointAt(spans[0], 5.0f);
    ASSERT_NE(support, nullptr);
    EXPECT_NEAR(support->mEdMin, -234.14f, 0.01f * 234.14f);
    EXPECT_NEAR(support->asOben, 10.54f, 0.01f * 10.54f);
    EXPECT_NEAR(std::fabs(support->vEd), 196.43f, 0.01f * 196.43f);
    EXPECT_NEAR(support->asw, 3.65f, 0.01f * 3.65f);
    EXPECT_NEAR(1.0f / std::tan(support->theta * 3.14159265f / 180.0f), 2.5f, 0.01f);
    EXPECT_NEAR(support->aswMin, 2.63f, 0.01f * 2.63f);
    EXPECT_NEAR(support->asDuktOben, 2.49f, 0.01f * 2.49f);
    // Mid span the minimum stirrups govern.
    EXPECT_NEAR(field->asw, 2.63f, 0.01f * 2.63f);
}

// German annex (DIN EN 1992-1-1/NA): alpha_cc = 0.85, fcd = 17.0 N/mm².
//   Span: mu = 0.14238 / (0.30 * 0.55² * 17.0) = 0.0923; eps_s = 25: eps_c = 3.428,
//   xi = 0.1206, As = 0.0971 * 30 * 55 * 17.0 / 434.8 = 6.27 cm².
//   Support: mu = 0.1518; eps_c = 3.5, eps_s = 13.58, xi = 0.2050,
//   As = 0.1659 * 30 * 55 * 17.0 / 434.8 = 10.70 cm².
//   Stirrups (NA 6.2.3 (2)): z = min(0.9 d, max(d - cv - 3 cm, d - 2 cv)) with
//   cv = 4.5 cm: z = min(49.5, max(47.5, 46.0)) = 47.5 cm;
//   VRd,cc = 0.5 * 0.48 * 30^(1/3) * 0.30 * 0.475 = 0.1062 MN;
//   cot theta = 1.2 / (1 - VRd,cc / VEd) with VEd = 240.97 kN at the face
//   = 2.146 (1.0 .. 3.0); asw = 0.19643 / (0.475 * 434.8 * 2.146) = 4.43 cm²/m.
//   rho_w,min = 0.16 fctm / fyk with fctm = 0.30 * 30^(2/3) = 2.896 N/mm²:
//   0.927 per mille, asw,min = 2.78 cm²/m.
//   Minimum reinforcement over the support (NA 9.2.1.1 (1)): As,min = fctm W /
//   (z fyk) = 2.9 * 30 * 60² / 6 / (0.9 * 55 * 500) = 2.11 cm².
TEST_F(DesignRun, EurocodeGermanAnnexMatchesTheHandCalculation)
{
    Position("zweifeld", [](int32_t input) { HeavyTwoSpanTo(input, 30, 0); });
    Run(1);
    const auto spans = Records();
    ASSERT_EQ(spans.size(), 2u);

    const UEBERGABESATZ* field = PointAt(spans[0], 1.875f);
    ASSERT_NE(field, nullptr);
    EXPECT_NEAR(field->asUnten, 6.27f, 0.01f * 6.27f);

    const UEBERGABESATZ* support = PointAt(spans[0], 5.0f);
    ASSERT_NE(support, nullptr);
    EXPECT_NEAR(support->asOben, 10.70f, 0.01f * 10.70f);
    EXPECT_NEAR(support->asw, 4.43f, 0.01f * 4.43f);
    EXPECT_NEAR(support->theta, 24.98f, 0.1f);
    EXPECT_NEAR(support->aswMin, 2.78f, 0.01f * 2.78f);
    EXPECT_NEAR(support->asDuktOben, 2.11f, 0.01f * 2.11f);
}

// The report names the code and annex at its checks, and never another code.
TEST_F(DesignRun, EurocodeReportNamesItsCodeAtTheChecks)
{
    Position("zweifeld", [](int32_t input) { HeavyTwoSpanTo(input, 30, 0); });
    Run(1);
    const std::string text = Report().text;
    EXPECT_NE(text.find("DIN EN 1992-1-1:2011-01 + NA(DE):2013-04, 6.1"), std::string::npos);
    EXPECT_NE(text.find("DIN EN 1992-1-1:2011-01 + NA(DE):2013-04, 6.2"), std::string::npos);
    EXPECT_EQ(text.find("DIN 1045-1"), std::string::npos);
}

}  // namespace
