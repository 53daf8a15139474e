// Arcs and the curve interface.
#include <cmath>

#include "geo_test_util.h"

using namespace geo;
using geo_test::ExpectPoint;

namespace {
CGeoArc UnitCircle() { return CGeoArc(WorldXY(), 1, 0, 0); }
}  // namespace

TEST(GeoArc, RadiusAndAnglesAreNormalised)
{
    CGeoArc a;
    a.SetRadiusAndAngles(-2, -kHalfPi, 0);
    EXPECT_DOUBLE_EQ(a.radius, 2);
    EXPECT_NEAR(a.start, 1.5 * kPi, 1e-12);
    EXPECT_DOUBLE_EQ(a.sweep, kTwoPi);
    EXPECT_EQ(a.IsFullCircle(), 1);
    a.SetRadiusAndAngles(1, 0, kTwoPi);  // a whole turn is a full circle, not an empty arc
    EXPECT_DOUBLE_EQ(a.sweep, kTwoPi);
}

TEST(GeoArc, ThroughThreePointsWithoutAPlacement)
{
    const CGeoArc a(NullPlacement(), CGeoPoint(1, 0, 0), CGeoPoint(0, 1, 0), CGeoPoint(-1, 0, 0));
    ExpectPoint(a.O, 0, 0, 0);
    EXPECT_NEAR(a.radius, 1, 1e-12);
    EXPECT_NEAR(a.sweep, kPi, 1e-12);
    EXPECT_NEAR(a.start, 5 * kPi / 4, 1e-12);
    ExpectPoint(a.StartPoint(), 1, 0, 0);
    ExpectPoint(a.PointAtAngle(kHalfPi), 0, 1, 0);
}

TEST(GeoArc, ThroughThreePointsInAPlacementRunsCounterClockwise)
{
    const CGeoArc a(WorldXY(), CGeoPoint(1, 0, 0), CGeoPoint(0, 1, 0), CGeoPoint(0, -1, 0));
    EXPECT_NEAR(a.sweep, 1.5 * kPi, 1e-12);
    ExpectPoint(a.StartPoint(), 1, 0, 0);
    ExpectPoint(a.PointAtAngle(kHalfPi), 0, 1, 0);
    ExpectPoint(a.PointAtAngle(a.sweep), 0, -1, 0);
}

TEST(GeoArc, LineAndCircleIntersections)
{
    const CGeoArc c = UnitCircle();
    std::vector<CGeoPoint> pts;
    EXPECT_EQ(c.IntersectLine(CGeoLine(CGeoPoint(-2, 0, 0), CGeoPoint(2, 0, 0)), pts), 2);
    ExpectPoint(pts[0], -1, 0, 0);
    ExpectPoint(pts[1], 1, 0, 0);
    EXPECT_EQ(c.IntersectLine(CGeoLine(CGeoPoint(-2, 1, 0), CGeoPoint(2, 1, 0)), pts), 1);
    ExpectPoint(pts[0], 0, 1, 0);
    EXPECT_EQ(c.IntersectLine(CGeoLine(CGeoPoint(-2, 2, 0), CGeoPoint(2, 2, 0)), pts), 0);
    EXPECT_EQ(c.IntersectLine(CGeoLine(CGeoPoint(1, 0, -1), CGeoPoint(1, 0, 1)), pts), 1);  // through the plane

    CGeoPoint p1, p2;
    const CGeoArc other(CGeoPlacement(CGeoVector(1, 0, 0), CGeoVector(1, 0, 0), CGeoVector(0, 1, 0)), 1, 0, 0);
    ASSERT_EQ(c.IntersectArc(other, p1, p2), 2);
    EXPECT_NEAR(p1.x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(p1.y), std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(p1.y, -p2.y, 1e-12);
    EXPECT_EQ(c.IntersectArc(c, p1, p2), 0);  // same centre
}

TEST(GeoArc, ParametersDistancesAndTangents)
{
    const CGeoArc quarter(WorldXY(), 1, 0, kHalfPi);
    double a = 0;
    EXPECT_EQ(quarter.ParameterOf(CGeoPoint(-1, 0, 0), a, 1), 0);
    EXPECT_EQ(quarter.ParameterOf(CGeoPoint(-1, 0, 0), a, 0), 1);
    EXPECT_NEAR(a, kPi, 1e-12);
    EXPECT_EQ(quarter.IsNearerToEnd(CGeoPoint(0, 1, 0)), 1);
    EXPECT_EQ(quarter.IsNearerToEnd(CGeoPoint(1, 0, 0)), 0);

    double d = 0;
    int side = -1;
    EXPECT_EQ(quarter.DistanceTo(CGeoPoint(0, 0, 0), d, &side), 1);
    EXPECT_DOUBLE_EQ(d, 1);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(quarter.DistanceTo(CGeoPoint(3, 0, 0), d, &side), 1);
    EXPECT_DOUBLE_EQ(d, 2);
    EXPECT_EQ(side, 2);

    CGeoPoint near_point;
    ASSERT_EQ(quarter.ClosestPoint(CGeoPoint(2, 2, 0), near_point, &d), 1);
    ExpectPoint(near_point, std::sqrt(0.5), std::sqrt(0.5), 0);
    int second = -1;
    EXPECT_EQ(quarter.IsInSecondHalf(CGeoPoint(0.1, 3, 0), second), 1);
    EXPECT_EQ(second, 1);

    CGeoLine t;
    ASSERT_EQ(quarter.Tangent(0, 2, t), 1);
    ExpectPoint(t.StartPoint(), 1, -1, 0);
    ExpectPoint(t.EndPoint(), 1, 1, 0);
    EXPECT_EQ(quarter.Tangent(0, 0, t), 0);
    EXPECT_EQ(quarter.Contains(CGeoPoint(-0.5, -0.5, 0)), 1);  // the whole disc
    EXPECT_EQ(quarter.Contains(CGeoPoint(-0.5, -0.5, 1)), 0);
    double chord_angle = 0;
    EXPECT_EQ(quarter.ChordAngle(std::sqrt(2.0), chord_angle), 1);
    EXPECT_NEAR(chord_angle, kHalfPi, 1e-12);
    EXPECT_EQ(quarter.ChordAngle(3, chord_angle), 0);
}

TEST(GeoArc, NearestIntersectionAndExtension)
{
    const CGeoArc quarter(WorldXY(), 1, 0, kHalfPi);
    CGeoPoint p;
    // y = 0.5 meets the circle at 30 degrees (near the start of the quarter
    // arc) and at 150 degrees (nearer to its end, 90 degrees).
    const CGeoLine level(CGeoPoint(-2, 0.5, 0), CGeoPoint(2, 0.5, 0));
    ASSERT_EQ(quarter.NearestIntersection(level, 1, p), 1);
    ExpectPoint(p, std::sqrt(0.75), 0.5, 0);
    ASSERT_EQ(quarter.NearestIntersection(level, 0, p), 1);
    ExpectPoint(p, -std::sqrt(0.75), 0.5, 0);
    // y = x meets it at 45 and 225 degrees, each as near to the start as to the end.
    EXPECT_EQ(quarter.NearestIntersection(CGeoLine(CGeoPoint(-2, -2, 0), CGeoPoint(2, 2, 0)), 1, p), 0);

    const CGeoLine towards(CGeoPoint(-3, 0.5, 0), CGeoPoint(-2, 0.5, 0));
    CGeoLine ext;
    ASSERT_EQ(quarter.ExtendTo(towards, 1, ext), 1);
    ExpectPoint(ext.StartPoint(), -2, 0.5, 0);
    ExpectPoint(ext.EndPoint(), std::sqrt(0.75), 0.5, 0);
    EXPECT_EQ(quarter.ExtendTo(towards, 0, ext), 0);
}

TEST(GeoArc, ChordsAndPoints)
{
    const CGeoArc half(WorldXY(), 1, 0, kPi);
    std::vector<CGeoLine> lines;
    EXPECT_EQ(half.ToLines(lines, 4), 2);
    lines.clear();
    EXPECT_EQ(half.ToLines(lines, -3), 3);
    lines.clear();
    EXPECT_EQ(half.ToLines(lines, 0), 0);
    std::vector<CGeoPoint> pts;
    EXPECT_EQ(half.Discretize(pts, 4), 3);
    ExpectPoint(pts[1], 0, 1, 0);
}
