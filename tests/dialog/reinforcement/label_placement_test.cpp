// Label placement: levels of labels beside the beam axis.
#include <gtest/gtest.h>

#include "label_placement.h"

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

}  // namespace
