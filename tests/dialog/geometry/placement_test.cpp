// Placements: frames, plane coordinates and plane operations.
#include <cmath>

#include "geo_test_util.h"

using namespace geo;
using geo_test::ExpectPoint;

TEST(GeoPlacement, FrameFromThreePoints)
{
    const CGeoPlacement p(CGeoPoint(0, 0, 0), CGeoPoint(2, 0, 0), CGeoPoint(1, 1, 0));
    CGeoPoint local;
    ASSERT_EQ(p.ToLocal(CGeoPoint(1, 1, 0), local), 1);
    ExpectPoint(local, 1, 1, 0);
    ExpectPoint(p.PointAt(0.5, 1), 2, 1, 0);
    double u = 0, v = 0;
    ASSERT_EQ(p.PlaneCoordinates(CGeoPoint(2, 1, 0), u, v), 1);
    EXPECT_NEAR(u, 0.5, 1e-12);
    EXPECT_NEAR(v, 1, 1e-12);
    EXPECT_EQ(p.PlaneCoordinates(CGeoPoint(2, 1, 3), u, v), 0);
}

TEST(GeoPlacement, PrincipalPlanes)
{
    CGeoPlacement p;
    p.SetPrincipal(1, CGeoPoint(0, 0, 0));
    CGeoPoint g;
    p.ToGlobal(CGeoPoint(1, 0, 0), g);
    ExpectPoint(g, 0, 0, 1);
    p.ToGlobal(CGeoPoint(0, 1, 0), g);
    ExpectPoint(g, 1, 0, 0);
    WorldYZ().ToGlobal(CGeoPoint(1, 0, 0), g);
    ExpectPoint(g, 0, 1, 0);
}

TEST(GeoPlacement, DegenerateFramesRefuseToMap)
{
    const CGeoPlacement parallel(CGeoVector(0, 0, 0), CGeoVector(1, 0, 0), CGeoVector(2, 0, 0));
    EXPECT_EQ(parallel.IsDegenerate(), 1);
    CGeoPoint out(7, 7, 7);
    EXPECT_EQ(parallel.ToGlobal(CGeoPoint(1, 1, 1), out), 0);
    ExpectPoint(out, 7, 7, 7);
    EXPECT_EQ(NullPlacement().IsDegenerate(), 1);
    EXPECT_EQ(NullLine().IsDegenerate(), 1);
    EXPECT_EQ(CGeoPlacement().IsDegenerate(), 1);
}

TEST(GeoPlacement, LineIntersectionsAndAngles)
{
    CGeoPoint q(9, 9, 9);
    EXPECT_EQ(WorldXY().IntersectLine(CGeoLine(CGeoVector(0, 0, 5), CGeoVector(1, 0, 0)), q), 0);
    ExpectPoint(q, 9, 9, 9);
    EXPECT_EQ(WorldXY().IntersectLine(CGeoLine(CGeoVector(0, 0, 5), CGeoVector(0, 0, -1)), q), 1);
    ExpectPoint(q, 0, 0, 0);

    double a = 0;
    EXPECT_EQ(WorldXY().AngleToPlacement(WorldXY(), a), 1);
    EXPECT_DOUBLE_EQ(a, -kHalfPi);
    EXPECT_EQ(WorldXY().AngleToPlacement(WorldZX(), a), 1);
    EXPECT_DOUBLE_EQ(a, kPi);
    EXPECT_EQ(WorldXY().AngleToLine(CGeoLine(CGeoVector(0, 0, 0), CGeoVector(1, 0, 1)), a), 1);
    EXPECT_NEAR(a, kPi / 4, 1e-12);

    double d = 0;
    EXPECT_EQ(WorldXY().SignedDistance(CGeoPoint(3, 4, -2), d), 1);
    EXPECT_DOUBLE_EQ(d, -2);
    EXPECT_EQ(WorldXY().DistanceToLine(CGeoLine(CGeoVector(0, 0, 3), CGeoVector(1, 1, 0)), d), 1);
    EXPECT_DOUBLE_EQ(d, 3);
    CGeoLine perp;
    EXPECT_EQ(WorldXY().Perpendicular(CGeoPoint(1, 2, 3), perp), 1);
    ExpectPoint(perp.EndPoint(), 1, 2, 0);
}

TEST(GeoPlacement, ProjectionCutsAndTraces)
{
    const CGeoPlacement plane_x(CGeoVector(0.5, 0, 0), CGeoVector(0, 1, 0), CGeoVector(0, 0, 1));
    CGeoLine cut;
    ASSERT_EQ(WorldXY().CutByPlane(plane_x, cut), 1);
    ExpectPoint(cut.StartPoint(), 0.5, 0, 0);
    ExpectPoint(cut.EndPoint(), 0.5, 1, 0);

    CGeoLine projected;
    EXPECT_EQ(WorldXY().ProjectLine(CGeoLine(CGeoPoint(0, 0, 1), CGeoPoint(2, 0, 5)), projected), 1);
    ExpectPoint(projected.EndPoint(), 2, 0, 0);
    EXPECT_EQ(WorldXY().ProjectLine(CGeoLine(CGeoPoint(1, 1, 1), CGeoPoint(1, 1, 5)), projected), 0);

    std::vector<CGeoLine> lines = {CGeoLine(CGeoPoint(0, 0, 1), CGeoPoint(2, 0, 1)),
                                   CGeoLine(CGeoPoint(1, 0, 0), CGeoPoint(3, 0, 0)),
                                   CGeoLine(CGeoPoint(0, 1, 0), CGeoPoint(1, 1, 0))};
    EXPECT_EQ(WorldXY().ProjectAndMergeLines(lines), 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].Length(), 3, 1e-12);

    CGeoLine trace;
    EXPECT_EQ(WorldXY().TraceOfPlane(WorldXY(), trace), 0);  // parallel planes
    EXPECT_EQ(WorldXY().TraceOfPlane(plane_x, trace), 1);
    EXPECT_NEAR(std::fabs(trace.D.y) / trace.D.Length(), 1, 1e-12);

    EXPECT_EQ(WorldXY().SegmentMissesPlane(CGeoPoint(1, 1, -1), CGeoPoint(1, 1, 1)), 0);
    EXPECT_EQ(WorldXY().SegmentMissesPlane(CGeoPoint(1, 1, 1), CGeoPoint(1, 1, 2)), 1);
    std::vector<CGeoLine> edges;
    EXPECT_EQ(NullPlacement().GetEdges(edges), 1);
    EXPECT_EQ(edges.size(), 4u);
}

TEST(GeoPlacement, MovingTheFrame)
{
    CGeoPlacement p(WorldXY());
    p.Rotate(0, 0, kHalfPi);
    ExpectPoint(p.X, 0, 1, 0);
    ExpectPoint(p.Y, -1, 0, 0);
    p.Translate(1, 2, 3);
    ExpectPoint(p.O, 1, 2, 3);
    p.Scale(2, 2, 2);
    ExpectPoint(p.O, 2, 4, 6);
    ExpectPoint(p.X, 0, 2, 0);
}
