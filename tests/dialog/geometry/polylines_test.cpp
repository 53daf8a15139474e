// Polylines with bulges.
#include <cmath>

#include "geo_test_util.h"

using namespace geo;
using geo_test::ExpectPoint;

namespace {
CGeoPolyline Chord(double bulge)
{
    CGeoPolyline pl(WorldXY());
    pl.vertices = {CGeoPointValue(0, 0, 0, bulge), CGeoPointValue(2, 0, 0, 0)};
    return pl;
}
}  // namespace

TEST(GeoPolyline, HalfCircleSegmentOnTheRight)
{
    const CGeoPolyline pl = Chord(1);
    EXPECT_EQ(pl.SegmentType(0), kTypeArc);
    CGeoArc arc;
    ASSERT_EQ(pl.GetSegmentArc(0, arc), 1);
    ExpectPoint(arc.O, 1, 0, 0);
    EXPECT_NEAR(arc.radius, 1, 1e-12);
    EXPECT_NEAR(arc.sweep, kPi, 1e-12);
    ExpectPoint(arc.PointAtAngle(kHalfPi), 1, -1, 0);
    EXPECT_NEAR(pl.SegmentLength(0), kPi, 1e-12);
    CGeoPoint mid;
    ASSERT_EQ(pl.PointOnSegment(0, 0.5, mid), 1);
    ExpectPoint(mid, 1, -1, 0);
    CGeoPoint quarter;
    ASSERT_EQ(pl.PointOnSegment(0, 0.25, quarter), 1);
    EXPECT_LT(quarter.x, 1);  // a quarter of the way from the first vertex
}

TEST(GeoPolyline, NegativeBulgeOnTheLeft)
{
    CGeoPoint mid;
    ASSERT_EQ(Chord(-1).PointOnSegment(0, 0.5, mid), 1);
    ExpectPoint(mid, 1, 1, 0);
}

TEST(GeoPolyline, SegmentRadius)
{
    CGeoPolyline pl = Chord(0);
    ASSERT_EQ(pl.SetSegmentRadius(0, 1), 1);
    EXPECT_NEAR(pl.vertices[0].w, -1, 1e-12);
    ASSERT_EQ(pl.SetSegmentRadius(0, -2), 1);
    EXPECT_NEAR(pl.vertices[0].w, 2 - std::sqrt(3.0), 1e-12);
    EXPECT_EQ(pl.SetSegmentRadius(0, 0), 0);
    EXPECT_EQ(pl.SetSegmentRadius(1, 1), 0);
    // A bulge of tan(theta/4) gives the arc that subtends theta.
    CGeoPolyline quarter = Chord(std::tan(kHalfPi / 4));
    CGeoArc arc;
    ASSERT_EQ(quarter.GetSegmentArc(0, arc), 1);
    EXPECT_NEAR(arc.sweep, kHalfPi, 1e-12);
    EXPECT_NEAR(arc.radius, std::sqrt(2.0), 1e-12);
}

TEST(GeoPolyline, IndexesOutsideTheSegments)
{
    const CGeoPolyline pl = Chord(1);
    EXPECT_EQ(pl.SegmentType(1), 0);
    EXPECT_EQ(pl.SegmentType(-1), 0);
    EXPECT_EQ(pl.SegmentLength(5), 0);
    CGeoPoint p(9, 9, 9);
    EXPECT_EQ(pl.PointOnSegment(3, 0.5, p), 0);
    ExpectPoint(p, 9, 9, 9);
    CGeoPolyline empty(WorldXY());
    EXPECT_EQ(empty.SegmentCount(), 0);
    std::vector<CGeoPoint> pts;
    EXPECT_EQ(empty.Discretize(pts, 4), 0);
}

TEST(GeoPolyline, DiscretizeAndExtend)
{
    CGeoPolyline straight(WorldXY());
    straight.vertices = {CGeoPointValue(0, 0, 0, 0), CGeoPointValue(1, 0, 0, 0), CGeoPointValue(1, 1, 0, 0),
                         CGeoPointValue(2, 1, 0, 0)};
    std::vector<CGeoPoint> pts;
    EXPECT_EQ(straight.Discretize(pts, 4), 4);

    pts.clear();
    EXPECT_EQ(Chord(1).Discretize(pts, 4), 3);
    ExpectPoint(pts.front(), 0, 0, 0);  // in the polyline's direction
    ExpectPoint(pts[1], 1, -1, 0);

    CGeoPolyline mixed(WorldXY());
    mixed.vertices = {CGeoPointValue(-1, 0, 0, 0), CGeoPointValue(0, 0, 0, 1), CGeoPointValue(2, 0, 0, 0)};
    pts.clear();
    EXPECT_EQ(mixed.Discretize(pts, 4), 4);  // the shared vertex once
    ExpectPoint(pts[1], 0, 0, 0);

    CGeoPolyline base(WorldXY());
    base.vertices = {CGeoPointValue(0, 0, 0, 0), CGeoPointValue(10, 0, 0, 0)};
    CGeoLine ext;
    ASSERT_EQ(base.ShortestExtension(CGeoLine(CGeoPoint(5, -1, 0), CGeoPoint(5, -0.5, 0)), 1, ext), 1);
    ExpectPoint(ext.StartPoint(), 5, -0.5, 0);
    ExpectPoint(ext.EndPoint(), 5, 0, 0);
    CGeoLine nearest;
    ASSERT_EQ(straight.NearestStraightSegment(CGeoPoint(1.2, 0.5, 0), nearest), 1);
    ExpectPoint(nearest.StartPoint(), 1, 0, 0);
}
