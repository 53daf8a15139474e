// Proposal and check of bars and stirrups, with a hand check against the
// bar table (DIN 488-2 areas).
#include <gtest/gtest.h>

#include <cmath>

#include "rf_data.h"

namespace {

RFRebar bar(double xa, double xe, int dia, int num, int bDia, int bNum)
{
    RFRebar e;
    e.xa = xa;
    e.xe = xe;
    e.dia = dia;
    e.num = num;
    e.bDia = bDia;
    e.bNum = bNum;
    return e;
}

TEST(ProposeBars, NestedEntryCoversThePeak)
{
    RFData data;
    const AreaCurve required = {0.0, 2.0, 4.5, 2.0, 4.5, 6.0, 5.5, 6.0, 5.5, 2.0, 10.0, 2.0};
    std::vector<RFRebar> list = {bar(0, 10, 12, 0, 0, 1), bar(4, 6, 12, 0, 0, 1)};
    RFData::ProposeBars(required, list, 0, 0, CNodeList{});
    EXPECT_DOUBLE_EQ(list[0].requirement, 2.0);
    EXPECT_EQ(list[0].num, 2);  // 2 x 1.131 cm2 >= 2.0
    EXPECT_NEAR(list[1].requirement, 6.0 - BarArea(12, 2), 1e-9);
    EXPECT_FALSE(list[0].bShort);
    EXPECT_FALSE(list[1].bShort);
    AreaCurve existing;
    RFData::ExistingBarCurve(required, list, existing);
    EXPECT_EQ(existing.size(), required.size());
}

TEST(ProposeBars, SameRegionIsNotNested)
{
    RFData data;
    const AreaCurve required = {0.0, 5.0, 2.0, 5.0};
    std::vector<RFRebar> list = {bar(0, 2, 12, 2, 0, 0), bar(0, 2, 12, 0, 0, 1)};
    RFData::ProposeBars(required, list, 0, 0, CNodeList{});
    EXPECT_NEAR(list[1].requirement, 5.0 - BarArea(12, 2), 1e-9);
}

TEST(ProposeBars, CountRules)
{
    RFData data;
    const struct {
        double required;
        int even, min2, count;
    } cases[] = {{1.0, 0, 1, 2}, {1.0, 1, 1, 2}, {3.0, 1, 0, 4}, {3.0, 0, 0, 3}, {0.0, 1, 1, 0}};
    for (const auto& c : cases) {
        std::vector<RFRebar> list = {bar(0, 1, 12, 0, 0, 1)};
        RFData::ProposeBars({0.0, c.required, 1.0, c.required}, list, c.even, c.min2, CNodeList{});
        EXPECT_EQ(list[0].num, c.count) << c.required << " " << c.even << c.min2;
    }
}

TEST(ProposeBars, BlacklistEndsOnTheLastBarAndMarksShort)
{
    RFData data;
    CNodeList black{"", {}};
    for (const RFBarType& t : RFData::BarTable) black.numbers.push_back(t.ds);
    std::vector<RFRebar> list = {bar(0, 1, 0, 1, 1, 0)};
    RFData::ProposeBars({0.0, 20.0, 1.0, 20.0}, list, 0, 0, black);
    EXPECT_EQ(list[0].dia, 40);
    EXPECT_TRUE(list[0].bShort);  // one bar of 40 mm gives 12.57 cm2
}

TEST(ProposeBars, ShortOnlyWhenTheBarsDoNotCover)
{
    RFData data;
    // Diameter and count both left to the proposal: the diameter search
    // starts without bars, the count search then covers the requirement.
    std::vector<RFRebar> list = {bar(0, 1, 0, 0, 1, 1)};
    RFData::ProposeBars({0.0, 5.0, 1.0, 5.0}, list, 0, 0, CNodeList{});
    EXPECT_GE(list[0].provided, 5.0);
    EXPECT_FALSE(list[0].bShort);
    // A fixed choice that falls short is marked.
    std::vector<RFRebar> fixed = {bar(0, 1, 10, 2, 0, 0)};
    RFData::ProposeBars({0.0, 5.0, 1.0, 5.0}, fixed, 0, 0, CNodeList{});
    EXPECT_TRUE(fixed[0].bShort);
}

TEST(ProposeBars, ImpossibleProposalsEndAndAreReportedShort)
{
    RFData data;
    const struct {
        int dia;
        double required;
    } cases[] = {{0, 5.0}, {6, 1e9}, {12, INFINITY}};
    for (const auto& c : cases) {
        std::vector<RFRebar> list = {bar(0, 1, c.dia, 0, 0, 1)};
        RFData::ProposeBars({0.0, c.required, 1.0, c.required}, list, 0, 0, CNodeList{});
        EXPECT_TRUE(list[0].bShort) << c.dia;
        EXPECT_LE(list[0].num, 999);
    }
    // An empty required curve: no bars asked for, none short.
    std::vector<RFRebar> list = {bar(0, 1, 12, 0, 0, 1)};
    RFData::ProposeBars({}, list, 0, 0, CNodeList{});
    EXPECT_EQ(list[0].num, 0);
    EXPECT_FALSE(list[0].bShort);
}

TEST(ProposeBars, MeshAreaByName)
{
    RFData data;
    RFRebar mesh = bar(0, 1, 0, 0, 0, 0);
    mesh.bMatte = 1;
    mesh.sMatte = "Q257A";
    std::vector<RFRebar> list = {mesh};
    RFData::ProposeBars({0.0, 2.6, 1.0, 2.6}, list, 0, 0, CNodeList{});
    EXPECT_DOUBLE_EQ(list[0].provided, 2.57);
    EXPECT_TRUE(list[0].bShort);
}

TEST(ProposeStirrups, SpacingRules)
{
    RFData data;
    // 17.3 cm is what the requirement asks for with 2 legs of 8 mm.
    const double required = StirrupArea(8, 17.3, 2);
    const struct {
        double round, max, spacing;
    } cases[] = {{5, 20, 15}, {5, 12, 12}, {5, 0, 20}, {0, 30, 17.3}};
    for (const auto& c : cases) {
        RFStirrup s;
        s.xa = 0.0;
        s.xe = 1.0;
        std::vector<RFStirrup> list = {s};
        RFData::ProposeStirrups({0.0, required, 1.0, required}, list, c.round, c.max, CNodeList{});
        EXPECT_NEAR(list[0].dist.GetValue(), c.spacing, 1e-9) << c.round << " " << c.max;
    }
}

TEST(ProposeStirrups, NoLegsIsShortNotADivisionByZero)
{
    RFData data;
    RFStirrup s;
    s.xa = 0.0;
    s.xe = 1.0;
    s.multiplicity = 0;
    std::vector<RFStirrup> list = {s};
    RFData::ProposeStirrups({0.0, 3.0, 1.0, 3.0}, list, 5, 20, CNodeList{});
    EXPECT_TRUE(std::isfinite(list[0].dist.GetValue()));
    EXPECT_TRUE(list[0].bShort);
}

// Hand check: 7.8 cm2 over the middle support with three bars whose diameter
// is left to the proposal. 3 x 1.539 (14 mm) = 4.62 and 3 x 2.011 (16 mm) =
// 6.03 are too little, 3 x 3.142 (20 mm) = 9.43 cm2 is the least that covers.
TEST(ProposeBars, HandCheckMiddleSupport)
{
    RFData data;
    const AreaCurve required = {4.0, 0.0, 5.0, 7.8, 6.0, 0.0};
    std::vector<RFRebar> list = {bar(4, 6, 0, 3, 1, 0)};
    RFData::ProposeBars(required, list, 0, 0, CNodeList{});
    EXPECT_EQ(list[0].dia, 20);
    EXPECT_NEAR(list[0].provided, 9.42, 0.01);
    EXPECT_FALSE(list[0].bShort);
    std::vector<RFRebar> small = {bar(4, 6, 16, 3, 0, 0)};
    RFData::ProposeBars(required, small, 0, 0, CNodeList{});
    EXPECT_TRUE(small[0].bShort);
}

}  // namespace

namespace {

// A requirement where no entry lies is left uncovered, and the proposal says
// so: 5 cm2 over 0..10 m with one entry over 0..4 m leaves 5 cm2 over 4..10 m
// (the entry itself, 5 x 12 mm = 5.65 cm2, is not short).
TEST(ProposeBars, RequirementOutsideEveryEntryIsReportedUncovered)
{
    const AreaCurve required = {0.0, 5.0, 10.0, 5.0};
    std::vector<RFRebar> list = {bar(0, 4, 12, 0, 0, 1)};
    EXPECT_NEAR(RFData::ProposeBars(required, list, 0, 0, CNodeList{}), 5.0, 1e-9);
    EXPECT_FALSE(list[0].bShort);
    std::vector<RFRebar> whole = {bar(0, 10, 12, 0, 0, 1)};
    EXPECT_EQ(RFData::ProposeBars(required, whole, 0, 0, CNodeList{}), 0.0);
}

}  // namespace
