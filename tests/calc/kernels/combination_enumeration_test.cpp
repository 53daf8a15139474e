#include "combination_enumeration.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

std::string Pattern(int32_t n, int32_t k)
{
    std::array<uint8_t, 256> flags{};
    EXPECT_EQ(FINDE_KOMB_I1(n, k, flags.data()), kCombinationOk);
    std::string s;
    for (int32_t j = 0; j < n; ++j) s += flags[j] ? '1' : '0';
    return s;
}

TEST(CombinationEnumeration, ThreeTermsRunFromAllActingToNone)
{
    const char* expected[] = {"111", "110", "101", "100", "011", "010", "001", "000"};
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(Pattern(3, k), expected[k - 1]) << "variant " << k;
    EXPECT_EQ(Pattern(1, 1), "1");
    EXPECT_EQ(Pattern(1, 2), "0");
}

TEST(CombinationEnumeration, EveryVariantIsDistinct)
{
    std::set<std::string> seen;
    for (int32_t k = 1; k <= 1024; ++k) seen.insert(Pattern(10, k));
    EXPECT_EQ(seen.size(), 1024u);
}

TEST(CombinationEnumeration, TwentyTerms)
{
    EXPECT_EQ(Pattern(20, 1 << 20), std::string(20, '0'));
    EXPECT_EQ(Pattern(20, (1 << 19) + 1), "0" + std::string(19, '1'));
}

TEST(CombinationEnumeration, LargestEnumerableCombination)
{
    EXPECT_EQ(Pattern(30, 1 << 30), std::string(30, '0'));
    EXPECT_EQ(Pattern(30, 1), std::string(30, '1'));
    EXPECT_EQ(Pattern(30, 2), std::string(29, '1') + "0");
}

TEST(CombinationEnumeration, FlagsBeyondTheTermsAreLeftAlone)
{
    std::array<uint8_t, 256> flags;
    flags.fill(7);
    ASSERT_EQ(FINDE_KOMB_I1(0, 1, flags.data()), kCombinationOk);
    EXPECT_EQ(flags[0], 7);
    ASSERT_EQ(FINDE_KOMB_I1(3, 5, flags.data()), kCombinationOk);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[3], 7);
}

TEST(CombinationEnumeration, CallsOutsideTheCountAreRefusedAndWriteNothing)
{
    std::array<uint8_t, 256> flags;
    flags.fill(7);
    struct Call {
        int32_t n, k;
    };
    for (Call c : {Call{31, 1}, Call{40, 1}, Call{-1, 1}, Call{3, 0}, Call{3, 9}, Call{3, -2}, Call{0, 2},
                   Call{30, -2147483647 - 1}}) {
        EXPECT_EQ(FINDE_KOMB_I1(c.n, c.k, flags.data()), kCombinationRefused) << c.n << " " << c.k;
    }
    for (uint8_t f : flags) EXPECT_EQ(f, 7);
    EXPECT_EQ(FINDE_KOMB_I1(3, 1, nullptr), kCombinationRefused);
}

TEST(CombinationEnumeration, VariantCountsAre64Bit)
{
    EXPECT_EQ(combination_variant_count(0), 1);
    EXPECT_EQ(combination_variant_count(3), 8);
    EXPECT_EQ(combination_variant_count(30), int64_t{1} << 30);
    EXPECT_EQ(combination_variant_count(31), -1);
    EXPECT_EQ(combination_variant_count(-1), -1);
    // Four combinations of 30 terms exceed a signed 32-bit count.
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) total += combination_variant_count(30);
    EXPECT_EQ(total, int64_t{1} << 32);
}

}  // namespace
