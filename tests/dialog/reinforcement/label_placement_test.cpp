// Label placement: levels of labels beside the beam axis.
#include <gtest/gtest.h>

#include "label_placement.h"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

TEST(LabelPlacement, LevelsOnTheAxis)
{
    CLabelPlacer p;
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 1.0, 2.0, 0.25, 0.01), 0.0);
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 2.01, 3.0, 0.25, 0.01), 0.0);  // only touching
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 3.0, 1.5, 0.25, 0.01), 0.25);  // either order
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 1.2, 2.5, 0.25, 0.01), 0.5);   // level 3
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 4.0, 5.0, 0.001, 0.0), 0.0);   // degenerate box
    EXPECT_EQ(p.count, 5);
}

TEST(LabelPlacement, SharedEdgeWithoutMarginClashesAndLevelTwoDoesNotPushDown)
{
    CLabelPlacer p;
    PlaceLabelOnAxis(p, 0, 10, 1.0, 2.0, 0.25, 0.01);
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 2.0, 3.0, 0.25, 0.01), 0.25);
    EXPECT_DOUBLE_EQ(PlaceLabelOnAxis(p, 0, 10, 2.6, 3.5, 0.25, 0.01), 0.0);  // only the level-2 label is hit
}

TEST(LabelPlacement, ManyLabelsGrowTheArrays)
{
    CLabelPlacer p;
    for (int i = 0; i < 250; ++i) PlaceLabelOnAxis(p, 0, 1000, i * 2.0, i * 2.0 + 1.0, 0.2, 0.0);
    EXPECT_EQ(p.count, 250);
    EXPECT_GE(p.boxes.size(), 250u);
}

// The offset of a label along the sloped line (400, 100) found by comparing it with
// every label placed before (the walk the index and the per-geometry start replace).
class FullComparison {
public:
    double place(double from, double to, double height)
    {
        const int64_t a1[2] = {0, 0};
        const double ratio = std::hypot(4000000.0, 1000000.0) / 400.0;
        const double angle = LineAngle(0, 0, 4000000.0, 1000000.0);
        const int64_t q1[2] = {int64_t(a1[0] + from * ratio * std::cos(angle)),
                               int64_t(a1[1] - from * ratio * std::sin(angle))};
        const int64_t q2[2] = {int64_t(a1[0] + to * ratio * std::cos(angle)),
                               int64_t(a1[1] - to * ratio * std::sin(angle))};
        int level = 1;
        int64_t off = 0;
        CLabelBox box;
        for (;;) {
            int64_t c[8];
            CLabelBox::BoxAlongLine(q1, q2, off, int64_t(height * 10000), c);
            box.FromCoords(c[0], c[1], c[2], c[3], c[6], c[7], c[4], c[5]);
            bool clash = false;
            for (const auto& [other, l] : placed_) clash = clash || (l == level && box.Overlaps(other));
            if (!clash) break;
            ++level;
            off += int64_t(height * 10000);
        }
        placed_.emplace_back(box, level);
        return double(off) * 0.0001;
    }

private:
    std::vector<std::pair<CLabelBox, int>> placed_;
};

// The levels found through the index of each level are those of the full
// comparison, for labels along a sloped line in random order, many of them stacked.
TEST(LabelPlacement, IndexedLevelsAreThoseOfTheFullComparison)
{
    const double p1[2] = {0.0, 0.0}, p2[2] = {400.0, 100.0};
    const double height = 0.3;
    std::mt19937 random(38);
    std::uniform_real_distribution<double> start(0.0, 390.0), width(0.5, 12.0);
    CLabelPlacer placer;
    FullComparison full;
    for (int n = 0; n < 3000; ++n) {
        const double from = start(random), to = from + width(random);
        const double offset = PlaceLabelAlongLine(placer, p1, p2, 400.0, from, to, height);
        ASSERT_DOUBLE_EQ(offset, full.place(from, to, height)) << "label " << n;
    }
}

// Labels of a few geometries repeated in random order, overlapping each other and
// of two heights: a label of a geometry placed before starts its search at that
// label's level and still lands where the full comparison puts it.
TEST(LabelPlacement, RepeatedGeometriesLandWhereTheFullComparisonPutsThem)
{
    const double p1[2] = {0.0, 0.0}, p2[2] = {400.0, 100.0};
    const double froms[] = {10.0, 12.0, 30.0, 10.0, 21.0};
    const double tos[] = {20.0, 25.0, 31.0, 20.0, 29.0};
    const double heights[] = {0.3, 0.3, 0.3, 0.45, 0.3};
    std::mt19937 random(39);
    std::uniform_int_distribution<int> pick(0, 4);
    CLabelPlacer placer;
    FullComparison full;
    for (int n = 0; n < 1500; ++n) {
        const int g = pick(random);
        const double offset = PlaceLabelAlongLine(placer, p1, p2, 400.0, froms[g], tos[g], heights[g]);
        ASSERT_DOUBLE_EQ(offset, full.place(froms[g], tos[g], heights[g])) << "label " << n;
    }
}

// Labels along the axis: 10,000 side by side (the reader's largest list) all
// stay on the first level; 10,000 in one place each climb above the others
// (level n for the n-th), each starting where the one before landed (the
// benchmark BM_LabelsStackedInOnePlace shows the time growing linearly).
TEST(LabelPlacement, LabelsSideBySideStayLowAndStackedOnesClimb)
{
    CLabelPlacer side;
    for (int i = 0; i < 10000; ++i)
        ASSERT_DOUBLE_EQ(PlaceLabelOnAxis(side, 0, 30000, 3.0 * i, 3.0 * i + 2.0, 0.2, 0.0), 0.0);
    CLabelPlacer stacked;
    double last = -1.0;
    for (int i = 0; i < 10000; ++i) {
        last = PlaceLabelOnAxis(stacked, 0, 1000, 10.0, 20.0, 0.2, 0.0);
        ASSERT_NEAR(last, i * 0.2, 1e-6) << "label " << i;
    }
    EXPECT_EQ(stacked.count, 10000);
}

}  // namespace
