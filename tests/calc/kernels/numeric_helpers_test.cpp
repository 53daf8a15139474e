#include "numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CircaCase {
    float a, b;
    bool equal;
};

class CircaTable : public ::testing::TestWithParam<CircaCase> {};

TEST_P(CircaTable, RatioBandAndZeroMargin)
{
    const CircaCase c = GetParam();
    EXPECT_EQ(CIRCA(c.a, c.b), c.equal ? kTrue : kFalse) << c.a << " vs " << c.b;
    // The comparison is symmetric in its two arguments.
    EXPECT_EQ(CIRCA(c.b, c.a), c.equal ? kTrue : kFalse) << c.b << " vs " << c.a;
}

INSTANTIATE_TEST_SUITE_P(Cases, CircaTable,
                         ::testing::Values(CircaCase{0.0f, 0.0f, true}, CircaCase{0.0f, 0.00005f, true},
                                           CircaCase{0.0f, -0.00005f, true}, CircaCase{0.0f, 0.0002f, false},
                                           CircaCase{100.0f, 100.009f, true}, CircaCase{100.0f, 100.02f, false},
                                           CircaCase{-1.0f, 1.0f, false}, CircaCase{-1.0f, -1.00005f, true},
                                           CircaCase{1e-30f, 2e-30f, false}));

TEST(Circa, TrueIsAllBitsSet)
{
    EXPECT_EQ(CIRCA(1.0f, 1.0f), -1);
    EXPECT_EQ(CIRCA(1.0f, 2.0f), 0);
}

TEST(Circa1, ToleranceAndItsInverseGiveTheSameBand)
{
    const float t = 1.05f;
    const float ti = 1.0f / 1.05f;
    for (float a : {0.0f, 1.0f, 10.0f, -3.0f, 0.04f}) {
        for (float b : {0.0f, 1.04f, 9.0f, 10.6f, 10.4f, -3.1f, 3.0f, -0.04f, 0.049f}) {
            EXPECT_EQ(CIRCA1(a, b, t), CIRCA1(a, b, ti)) << a << " " << b;
        }
    }
    // 5 percent band: 10.4 / 10 inside, 10.6 / 10 outside.
    EXPECT_EQ(CIRCA1(10.4f, 10.0f, t), kTrue);
    EXPECT_EQ(CIRCA1(10.6f, 10.0f, t), kFalse);
    // Near zero the margin is 1 - hi .. 1 - lo: about -0.05 .. 0.048.
    EXPECT_EQ(CIRCA1(0.0f, 0.045f, t), kTrue);
    EXPECT_EQ(CIRCA1(0.0f, 0.049f, t), kFalse);
    EXPECT_EQ(CIRCA1(0.0f, -0.049f, t), kTrue);
}

TEST(Circa2, AbsoluteTolerance)
{
    EXPECT_EQ(CIRCA2(1.0f, 1.5f, 0.5f), kTrue);
    EXPECT_EQ(CIRCA2(1.0f, 1.5f, -0.5f), kTrue);
    EXPECT_EQ(CIRCA2(1.0f, 1.6f, 0.5f), kFalse);
}

TEST(Swap, ExchangesRealsAndIntegers)
{
    float a = 1.5f, b = -2.0f;
    SWAP(a, b);
    EXPECT_EQ(a, -2.0f);
    EXPECT_EQ(b, 1.5f);
    int32_t i = 7, j = -9;
    SWAPINT(i, j);
    EXPECT_EQ(i, -9);
    EXPECT_EQ(j, 7);
}

TEST(Runden, RoundsAsTheTwoDecimalOutputPrints)
{
    EXPECT_EQ(RUNDEN(1.235f, 2), 1.24f);  // 1.235f is 1.2350000143...
    EXPECT_EQ(RUNDEN(-0.004f, 2), 0.0f);
    EXPECT_EQ(RUNDEN(8.3149f, 2), 8.31f);
    EXPECT_EQ(RUNDEN(-8.316f, 2), -8.32f);
    EXPECT_EQ(RUNDEN(123.456f, 0), 123.0f);
    EXPECT_EQ(RUNDEN(0.123456f, 5), 0.12346f);
}

TEST(Runden, DecimalsOutsideTheSupportedRangeAreClamped)
{
    EXPECT_EQ(RUNDEN(1.26f, -3), 1.0f);
    EXPECT_EQ(RUNDEN(0.1234567f, 9), 0.12346f);
}

TEST(Runden, ValuesTooWideForTheFieldComeBackUnchanged)
{
    const float big = 3.0e25f;
    EXPECT_EQ(RUNDEN(big, 2), big);
    EXPECT_TRUE(std::isnan(RUNDEN(NAN, 2)));
}

TEST(AbRunden, TruncatesTowardZero)
{
    EXPECT_FLOAT_EQ(AB_RUNDEN(2.789f, 1), 2.7f);
    EXPECT_FLOAT_EQ(AB_RUNDEN(-2.789f, 1), -2.7f);
    EXPECT_FLOAT_EQ(AB_RUNDEN(2.789f, 0), 2.0f);
    EXPECT_FLOAT_EQ(AB_RUNDEN(0.999f, 2), 0.99f);
}

}  // namespace
