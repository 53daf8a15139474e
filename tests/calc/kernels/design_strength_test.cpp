#include "design_kernels.h"

#include <gtest/gtest.h>

namespace {

struct FcdCase {
    int32_t norm;
    float fck, gammaC;
    int32_t reduction;
    float fcd, gammaUsed;
};

class DesignStrength : public ::testing::TestWithParam<FcdCase> {};

TEST_P(DesignStrength, MatchesTheCodeFormula)
{
    const FcdCase c = GetParam();
    // The export writes the factor it used back into its argument.
    float gamma = c.gammaC;
    float fcd = -1.0f;
    float used = BEME_FCD(&c.norm, &c.fck, &gamma, &c.reduction, &fcd);
    EXPECT_NEAR(fcd, c.fcd, 0.01f) << "norm " << c.norm << " fck " << c.fck;
    EXPECT_NEAR(used, c.gammaUsed, 1e-4f);
    EXPECT_EQ(gamma, used) << "the export returns the raised factor in its argument";

    // The same strength for callers that keep their factor: the const
    // overload and the plain function never write it.
    const float kept = c.gammaC;
    fcd = -1.0f;
    used = BEME_FCD(&c.norm, &c.fck, &kept, &c.reduction, &fcd);
    EXPECT_NEAR(fcd, c.fcd, 0.01f);
    EXPECT_NEAR(used, c.gammaUsed, 1e-4f);
    EXPECT_EQ(kept, c.gammaC);
    const ConcreteDesignStrength r = concrete_design_strength(c.norm, c.fck, c.gammaC, c.reduction);
    EXPECT_NEAR(r.fcd, c.fcd, 0.01f);
    EXPECT_NEAR(r.gammaC, c.gammaUsed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignStrength,
    ::testing::Values(FcdCase{3, 30, 1.5f, 0, 17.0f, 1.5f},
                      // High strength: gamma = 1.5 / (1.1 - 0.12) = 1.5306, fcd = 0.85 * 60 / 1.5306.
                      FcdCase{3, 60, 1.5f, 0, 33.32f, 1.5306f}, FcdCase{2, 60, 1.5f, 0, 33.32f, 1.5306f},
                      FcdCase{3, 54.98f, 1.5f, 0, 0.85f * 54.98f / 1.5f, 1.5f},
                      FcdCase{3, 54.99f, 1.5f, 0, 0.85f * 54.99f / 1.5152f, 1.5152f},
                      FcdCase{3, 30, 1.5f, 1, 15.0f, 1.5f},  // lightweight: alpha 0.75
                      FcdCase{6, 60, 1.5f, 0, 34.0f, 1.5f},  // Eurocode 2 keeps gamma
                      FcdCase{6, 30, 1.5f, 1, 15.0f, 1.5f}, FcdCase{5, 20, 1.5f, 0, 13.33f, 1.5f},  // eta capped at 1
                      FcdCase{5, 40, 1.5f, 0, 24.23f, 1.5f},  // eta = (30/40)^0.33333 = 0.9086
                      FcdCase{1, 25, 1.5f, 0, 25.0f, 1.5f}, FcdCase{4, 25, 1.5f, 0, 25.0f, 1.5f}));

TEST(Eta1, DensityOfLightweightConcrete)
{
    const int32_t off = 0, on = 1;
    float rho = 1234.0f;
    EXPECT_EQ(BEME_ETA1(&off, &rho), 1.0f);
    EXPECT_EQ(rho, 1234.0f);
    rho = -5.0f;
    EXPECT_EQ(BEME_ETA1(&off, &rho), 1.0f);
    EXPECT_EQ(rho, -5.0f);
    rho = 1800.0f;
    EXPECT_NEAR(BEME_ETA1(&on, &rho), 0.4f + 0.6f * 1800.0f / 2200.0f, 1e-6f);  // 0.8909
    rho = -1.0f;
    EXPECT_NEAR(BEME_ETA1(&on, &rho), 0.6727f, 1e-4f);
    EXPECT_EQ(rho, 1000.0f);
}

}  // namespace
