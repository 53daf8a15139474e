// Helpers of the statics classes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "statics_helpers.h"

TEST(StaticsHelpers, RelativeComparisonsAndRounding)
{
    EXPECT_EQ(IsGleichRelTol(1.0005, 1.0, 0.001), 1);
    EXPECT_EQ(IsGleichRelTol(1.002, 1.0, 0.001), 0);
    EXPECT_EQ(IsGleichRelTol(-1.0005, -1.0, 0.001), 1);
    EXPECT_EQ(IsGleichRelTol(1.0, -1.0, 0.5), 0);
    EXPECT_EQ(IsGleichRel(0.0, 0.0), 1);
    EXPECT_EQ(IsGleichRel(1e-9, 0.0), 0);
    EXPECT_EQ(Runde(2.5), 2);
    EXPECT_EQ(Runde(2.51), 3);
    EXPECT_EQ(Runde(-2.7), -3);
    EXPECT_EQ(Runde(-2.5), -2);
    EXPECT_EQ(IsGanzzahl(3.0004, 0.001), 1);
    EXPECT_EQ(IsGanzzahl(3.5, 0.001), 0);
    EXPECT_EQ(IsGanzzahl(-3.5, 0.001), 0);
    EXPECT_EQ(IsGanzzahl(-3.0004, 0.001), 1);
    EXPECT_DOUBLE_EQ(MaxAbsN(3, 1.0, -3.0, 3.0), 3.0);
    EXPECT_DOUBLE_EQ(MaxAbsN(0), 0.0);
    EXPECT_DOUBLE_EQ(MaxN(0), -99999999.9);
}

TEST(StaticsHelpers, ChoicesOfOneEntryPerRow)
{
    IntMatrix m = IntMatrixNeu(2, 3);
    m[0] = {7, 8, 0};
    m[1] = {9, 0, 0};
    int32_t out[2] = {-1, -1};
    EXPECT_EQ(NaechsteAuswahl(0, 2, 3, m, out), 1);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(NaechsteAuswahl(1, 2, 3, m, out), 1);
    EXPECT_EQ(out[0], 8);
    out[0] = out[1] = -1;
    EXPECT_EQ(NaechsteAuswahl(2, 2, 3, m, out), 0);
    EXPECT_EQ(out[0], -1);

    IntMatrix gap = IntMatrixNeu(3, 2);
    gap[0] = {1, 2};
    gap[2] = {3, 4};
    int32_t o3[3] = {-5, -5, -5};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(NaechsteAuswahl(k, 3, 2, gap, o3), 1);
    EXPECT_EQ(o3[1], -5);  // the empty row keeps its output
    EXPECT_EQ(NaechsteAuswahl(4, 3, 2, gap, o3), 0);
    IntMatrixFrei(3, gap);
    EXPECT_TRUE(gap.empty());
}

TEST(StaticsHelpers, SortingSearchingAndTheDeveloperSwitch)
{
    double v[] = {3.5, -1.0, 3.5, 0.0};
    QsortDouble(v, 4);
    EXPECT_EQ(v[0], -1.0);
    EXPECT_EQ(v[3], 3.5);
    const int32_t a[] = {4, 2, 2};
    EXPECT_EQ(SucheInt(a, 3, 2), 1);
    EXPECT_EQ(SucheInt(a, 0, 4), -1);
    unsetenv("KvrUser");
    EXPECT_EQ(IsEntwickler(), 0);
    EXPECT_EQ(LOC_TranslateCStr("common", "Rechteck", false), "Rechteck");
}
