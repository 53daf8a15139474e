// Lines and segments.
#include <cmath>

#include "geo_test_util.h"

using namespace geo;
using geo_test::ExpectPoint;

TEST(GeoLine, CrossingAndSkewLines)
{
    const CGeoLine a(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0)), b(CGeoPoint(1, -1, 0), CGeoPoint(1, 1, 0));
    CGeoPoint p;
    ASSERT_EQ(a.Intersect(b, p), 1);
    ExpectPoint(p, 1, 0, 0);
    double t = 0;
    ASSERT_EQ(a.IntersectionParameter(b, t), 1);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(a.CrossesSegment(b), 1);

    const CGeoLine s1(CGeoVector(0, 0, 0), CGeoVector(1, 0, 0)), s2(CGeoVector(0, 0, 1), CGeoVector(0, 1, 0));
    CGeoPoint untouched(5, 5, 5);
    EXPECT_EQ(s1.Intersect(s2, untouched), 0);
    ExpectPoint(untouched, 5, 5, 5);
    double d = 0;
    EXPECT_EQ(s1.DistanceTo(s2, d), 1);
    EXPECT_DOUBLE_EQ(d, -1);
    EXPECT_EQ(s1.IntersectionParameter(s2, t), 1);
    EXPECT_EQ(s1.IntersectWithin(s2, untouched, 2.0), 1);  // a loose tolerance accepts the near miss
}

TEST(GeoLine, ParametersFeetAndDistances)
{
    const CGeoLine l(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0));
    double t = 0;
    EXPECT_EQ(l.ParameterOf(CGeoPoint(3, 0, 0), t, 0), 1);
    EXPECT_DOUBLE_EQ(t, 1.5);
    t = 0;
    EXPECT_EQ(l.ParameterOf(CGeoPoint(3, 0, 0), t, 1), 0);
    EXPECT_DOUBLE_EQ(t, 1.5);  // written all the same
    EXPECT_EQ(l.ParameterOf(CGeoPoint(1, 1, 0), t, 0), 0);

    double dist = 0;
    ASSERT_EQ(l.Foot(CGeoPoint(1.5, 2, 0), t, &dist), 1);
    EXPECT_DOUBLE_EQ(t, 0.75);
    EXPECT_DOUBLE_EQ(dist, 2);
    CGeoPoint foot;
    ASSERT_EQ(l.ClosestPoint(CGeoPoint(1.5, 2, 0), foot), 1);
    ExpectPoint(foot, 1.5, 0, 0);
    int flag = -1;
    EXPECT_EQ(l.IsNearerToEnd(CGeoPoint(1.5, 2, 0), flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(l.DistanceTo(CGeoPoint(7, -3, 0), dist), 1);
    EXPECT_DOUBLE_EQ(dist, 3);
    EXPECT_EQ(l.DistanceTo(CGeoPoint(7, 0, 0), dist), 1);
    EXPECT_EQ(dist, 0);
    CGeoLine perp;
    EXPECT_EQ(l.PerpendicularFrom(CGeoPoint(1, 0, 0), perp), 0);
}

TEST(GeoLine, UnionExtensionAndIntercepts)
{
    CGeoLine u;
    ASSERT_EQ(
        CGeoLine(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0)).Union(CGeoLine(CGeoPoint(3, 0, 0), CGeoPoint(1, 0, 0)), u), 1);
    ExpectPoint(u.StartPoint(), 0, 0, 0);
    ExpectPoint(u.EndPoint(), 3, 0, 0);

    const CGeoLine wall(CGeoPoint(0, -1, 0), CGeoPoint(0, 1, 0));
    const CGeoLine l2(CGeoPoint(-3, 0, 0), CGeoPoint(-1, 0, 0));
    CGeoLine ext;
    ASSERT_EQ(wall.ExtendTo(l2, 1, ext, 0), 1);
    ExpectPoint(ext.StartPoint(), -1, 0, 0);
    ExpectPoint(ext.EndPoint(), 0, 0, 0);
    EXPECT_EQ(wall.ExtendTo(l2, 0, ext, 0), 0);

    CGeoPoint p;
    ASSERT_EQ(CGeoLine(CGeoVector(1, 1, 1), CGeoVector(0, 0, 1)).AxisIntercept(p, 0), 1);
    ExpectPoint(p, 1, 1, 0);
    EXPECT_EQ(CGeoLine(CGeoVector(1, 1, 1), CGeoVector(0, 0, 1)).AxisIntercept(p, 2), 0);
    EXPECT_EQ(CGeoLine(CGeoVector(1, 1, 1), CGeoVector(0, 0, 1)).AxisIntercept(p, 5), 0);
}

TEST(GeoLine, InPlaneConstructions)
{
    const CGeoLine l(CGeoPoint(0, 0, 0), CGeoPoint(1, 0, 0));
    CGeoLine off;
    ASSERT_EQ(l.Offset(off, 1, WorldXY()), 1);
    ExpectPoint(off.StartPoint(), 0, 1, 0);
    ExpectPoint(off.EndPoint(), 1, 1, 0);
    CGeoLine perp;
    ASSERT_EQ(l.PerpendicularAt(perp, 0.5, -2, WorldXY()), 1);
    ExpectPoint(perp.EndPoint(), 0.5, -2, 0);
    EXPECT_EQ(l.IsPerpendicularInPlane(CGeoLine(CGeoPoint(0, 0, 0), CGeoPoint(0, -3, 0)), WorldXY()), 1);
    EXPECT_EQ(l.IsParallelInPlane(CGeoLine(CGeoPoint(5, 5, 0), CGeoPoint(2, 5, 0)), WorldXY()), 1);
    CGeoLine r = l;
    ASSERT_EQ(r.RotateAbout(0, kHalfPi, WorldXY()), 1);
    ExpectPoint(r.EndPoint(), 0, 1, 0);
    CGeoLine back;
    l.Reversed(back);
    ExpectPoint(back.StartPoint(), 1, 0, 0);
}

TEST(GeoPoint, OnSegment)
{
    EXPECT_EQ(CGeoPoint(1, 0, 0).IsOnSegment(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0)), 1);
    EXPECT_EQ(CGeoPoint(3, 0, 0).IsOnSegment(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0)), 0);
    EXPECT_EQ(CGeoPoint(2, 0, 0).IsOnSegment(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0)), 1);
}
