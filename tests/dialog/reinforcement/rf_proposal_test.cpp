// Proposal and check of bars and stirrups, with a hand check against the
// bar table (DIN 488-2 areas).
#include <gtest/gtest.h>

#include <cmath>

#include "kvdom.h"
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

namespace {

// The stretch a requirement is left on: 5 cm2 over 0..10 m and one entry over
// 0..4 m leave 4..10 m with 5 cm2; the report gives it a row of its own.
TEST(ProposeBars, TheUncoveredStretchIsWhereNoEntryLies)
{
    const AreaCurve required = {0.0, 5.0, 10.0, 5.0};
    std::vector<RFRebar> list = {bar(0, 4, 12, 0, 0, 1)};
    std::vector<RFUncovered> left;
    RFData::ProposeBars(required, list, 0, 0, CNodeList{}, &left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0].xa, 4.0, 1e-9);
    EXPECT_NEAR(left[0].xe, 10.0, 1e-9);
    EXPECT_NEAR(left[0].required, 5.0, 1e-9);
}

// One layer of bars between the outer bars' centres, which keep the
// distance d1 from the sides: (n - 1) (ds + max(ds, 20 mm)) <= b - 2 d1.
// 8 x 32 mm in a 25 cm web, d1 = 5 cm: 7 x 64 = 448 mm > 150 mm, no;
// 3 x 12 mm in 30 cm: 2 x 32 = 64 mm <= 200 mm, yes; 4 x 25 mm in 25 cm:
// 3 x 50 = 150 mm <= 150 mm, just; 5 x 25 mm: 200 mm > 150 mm, no.
TEST(BarLayers, ClearSpacingOfOneLayer)
{
    const struct {
        int num, dia;
        double width, edge;
        bool fits;
    } cases[] = {{8, 32, 25.0, 5.0, false}, {3, 12, 30.0, 5.0, true}, {4, 25, 25.0, 5.0, true},
                 {5, 25, 25.0, 5.0, false}, {1, 40, 10.0, 5.0, true}, {8, 32, 0.0, 5.0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(bars_fit_in_one_layer(c.num, c.dia, c.width, c.edge), c.fits)
            << c.num << "x" << c.dia << " in " << c.width;
}

// The face widths come from the position's sections (a 30/60 rectangle up to
// 6 m, then a T-beam with a 25 cm web and a 120 cm flange); a bottom entry of
// 8 x 32 mm over the T-beam's web does not lie in one layer, the same bars
// at the top (in the flange) do.
TEST(BarLayers, EntriesAreCheckedAgainstTheNarrowestSectionBelowThem)
{
    const int32_t doc = KVDOM_CreateDoc("t");
    const int32_t input = KVDOM_AddChildElement(KVDOM_GetRootElement(doc), "input");
    const int32_t sections = KVDOM_AddChildElement(input, "querschnitte");
    const int32_t rect = KVDOM_AddChildElement(sections, "quer");
    KVDOM_SetInt(rect, "type", 0);
    KVDOM_SetDouble(rect, "x", 0.0);
    KVDOM_SetDouble(rect, "l", 6.0);
    KVDOM_SetDouble(rect, "value0", 30.0);
    const int32_t tee = KVDOM_AddChildElement(sections, "quer");
    KVDOM_SetInt(tee, "type", 1);
    KVDOM_SetDouble(tee, "x", 6.0);
    KVDOM_SetDouble(tee, "l", -2000.0);
    KVDOM_SetDouble(tee, "value0", 25.0);
    KVDOM_SetDouble(tee, "value2", 120.0);
    const int32_t bewe = KVDOM_AddChildElement(KVDOM_AddChildElement(input, "bewehrungsangaben"), "bewe");
    KVDOM_SetDouble(bewe, "d1", 5.0);
    KVDOM_SetDouble(bewe, "d2", 5.0);

    RFData data;
    data.read_face_widths(doc);
    KVDOM_CloseDoc(doc);
    ASSERT_EQ(data.faceWidths.size(), 2u);
    EXPECT_DOUBLE_EQ(data.faceWidths[0].xe, 6.0);
    EXPECT_DOUBLE_EQ(data.faceWidths[1].top, 120.0);
    EXPECT_DOUBLE_EQ(data.faceWidths[1].bottom, 25.0);

    std::vector<RFRebar> bottom = {bar(0, 5, 12, 3, 0, 0), bar(7, 12, 32, 8, 0, 0)};
    data.check_bar_layers(bottom, false);
    EXPECT_FALSE(bottom[0].bNotOneLayer);
    EXPECT_TRUE(bottom[1].bNotOneLayer);
    EXPECT_DOUBLE_EQ(bottom[1].faceWidth, 25.0);
    std::vector<RFRebar> top = {bar(7, 12, 32, 8, 0, 0)};
    data.check_bar_layers(top, true);
    EXPECT_FALSE(top[0].bNotOneLayer);
    // An entry over both sections takes the narrower, 25 cm: 5 x 25 mm need
    // 4 x 50 = 200 mm > 150 mm.
    std::vector<RFRebar> across = {bar(4, 8, 25, 5, 0, 0)};
    data.check_bar_layers(across, false);
    EXPECT_TRUE(across[0].bNotOneLayer);
}

}  // namespace
