// Points, vectors and matrices.
#include <cmath>

#include "geo_test_util.h"

using namespace geo;
using geo_test::ExpectPoint;

TEST(GeoPoint, EqualityUsesTheTolerancePerComponent)
{
    EXPECT_TRUE(CGeoPoint(0, 0, 0) == CGeoPoint(0, 0, 1e-6));
    EXPECT_FALSE(CGeoPoint(0, 0, 0) == CGeoPoint(0, 0, 1.1e-6));
    EXPECT_TRUE(CGeoPointValue(1, 2, 3, 4) != CGeoPointValue(1, 2, 3, 4.1));
}

TEST(GeoPoint, TypeIdsOfTheClasses)
{
    EXPECT_EQ(CGeoPoint().type_id(), 1);
    EXPECT_EQ(CGeoPointValue().type_id(), 2);
    EXPECT_EQ(CGeoVector().type_id(), 4);
    EXPECT_EQ(CGeoLine().type_id(), 5);
    EXPECT_EQ(CGeoPlacement().type_id(), 6);
    EXPECT_EQ(CGeoPolyline().type_id(), 7);
    EXPECT_EQ(CGeoCurve().type_id(), 8);
    EXPECT_EQ(CGeoArc().type_id(), 9);
    EXPECT_EQ(CGeoPolygon().type_id(), 11);
    EXPECT_EQ(CGeoArc(WorldXY(), CGeoPoint(1, 0, 0), CGeoPoint(0, 1, 0), CGeoPoint(-1, 0, 0)).type_id(), 9);
    // Copies keep the class of what they copy.
    const CGeoArc arc;
    EXPECT_EQ(CGeoArc(arc).type_id(), 9);
    const CGeoCurve curve;
    EXPECT_EQ(CGeoCurve(curve).type_id(), 8);
}

TEST(GeoPoint, ArithmeticAndMeasures)
{
    const CGeoPoint a(1, 2, 3), b(4, 6, 3);
    ExpectPoint(a + b, 5, 8, 6);
    ExpectPoint(b - a, 3, 4, 0);
    ExpectPoint(a * b, 4, 12, 9);
    ExpectPoint(a * 2.0, 2, 4, 6);
    EXPECT_DOUBLE_EQ(a.Distance(b), 5.0);
    EXPECT_DOUBLE_EQ(CGeoPoint::Triple(CGeoPoint(1, 0, 0), CGeoPoint(0, 1, 0), CGeoPoint(0, 0, 1)), 1.0);
    CGeoPoint lo(3, 0, 5), hi(1, 4, 2);
    CGeoPoint::SortMinMax(lo, hi);
    ExpectPoint(lo, 1, 0, 2);
    ExpectPoint(hi, 3, 4, 5);
}

TEST(GeoPoint, SortByAxis)
{
    CGeoPoint pts[5] = {{3, 1, 0}, {1, 5, 0}, {2, 0, 9}, {5, 2, 1}, {4, 3, 2}};
    CGeoPoint::SortByAxis(pts, 5, 0);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(pts[i].x, i + 1);
    CGeoPoint::SortByAxis(pts, 5, 7);  // any other axis sorts by z
    for (int i = 1; i < 5; ++i) EXPECT_LE(pts[i - 1].z, pts[i].z);
}

TEST(GeoPoint, DrawingPlaneProjection)
{
    CGeoPoint up(0, 0, 1);
    up.ToDrawingPlane();
    ExpectPoint(up, 0, 1, 0);
    CGeoPoint p(1, 1, 0);
    p.ToDrawingPlane();
    ExpectPoint(p, std::cos(7 * kPi / 180) + 0.7 * std::cos(42 * kPi / 180),
                -std::sin(7 * kPi / 180) + 0.7 * std::sin(42 * kPi / 180), 0);
}

TEST(GeoPoint, Rotations)
{
    CGeoPoint p(1, 0, 0);
    p.RotateInPlane(kHalfPi, WorldXY());
    ExpectPoint(p, 0, 1, 0);
    CGeoPoint on_axis(0, 0, 3);
    on_axis.RotateInPlane(1.0, WorldXY());
    ExpectPoint(on_axis, 0, 0, 3);
    const CGeoPlacement shifted(CGeoVector(5, 5, 0), CGeoVector(1, 0, 0), CGeoVector(0, 1, 0));
    CGeoPoint q(2, 0, 0);
    q.RotateAbout(CGeoPoint(1, 0, 0), kPi, shifted);
    EXPECT_EQ(q.x, 0.0);
    EXPECT_EQ(q.y, 0.0);
    EXPECT_EQ(q.z, 0.0);
}

TEST(GeoVector, LengthParallelAndAngles)
{
    CGeoVector v(1, 0, 0);
    EXPECT_EQ(v.SetLength(-2), 0);
    ExpectPoint(v, 1, 0, 0);
    EXPECT_EQ(v.SetLength(3), 1);
    ExpectPoint(v, 3, 0, 0);

    double r = 99;
    EXPECT_EQ(CGeoVector(0, 2, 0).IsParallel(CGeoVector(0, -4, 0), r), 1);
    EXPECT_DOUBLE_EQ(r, -2);
    EXPECT_EQ(CGeoVector(1, 0, 0).IsParallel(CGeoVector(0, 5, 0), r), 0);
    EXPECT_EQ(CGeoVector(1, 0, 0).IsParallelWithin(CGeoVector(0, 5, 0), r, 0.01), 0);
    EXPECT_EQ(CGeoVector(1, 0, 0).IsParallel(CGeoVector(0, 0, 0), r), 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(CGeoVector(0, 0, 0).IsParallel(CGeoVector(1, 0, 0), r), 0);
    EXPECT_EQ(CGeoVector(0, 3, 1e-7).IsAxisParallel(), 1);
    EXPECT_EQ(CGeoVector(0, 3, 1).IsAxisParallel(), 0);

    double a = -1;
    EXPECT_EQ(CGeoVector(0, 0, 0).AngleTo(CGeoVector(1, 0, 0), a), 0);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(CGeoVector(1, 0, 0).AngleTo(CGeoVector(-1, 0, 0), a), 1);
    EXPECT_DOUBLE_EQ(a, kPi);
}

TEST(GeoVector, AngleInPlaneTable)
{
    struct Case {
        CGeoVector v;
        double angle;
    };
    const Case cases[] = {
        {{1, 0, 0}, 0},          {{-1, 0, 0}, kPi},         {{1, 1, 0}, kPi / 4},
        {{0, 1, 0}, kHalfPi},    {{-1, 1, 0}, 3 * kPi / 4}, {{-1, -1, 0}, 5 * kPi / 4},
        {{0, -1, 0}, 1.5 * kPi}, {{1, -1, 0}, 7 * kPi / 4},
    };
    for (const Case& c : cases) {
        double a = -1;
        EXPECT_EQ(c.v.AngleInPlane(a, WorldXY()), 1);
        EXPECT_NEAR(a, c.angle, 1e-12) << c.v.x << "," << c.v.y;
    }
    double a = -1;
    EXPECT_EQ(CGeoVector(0, 0, 1).AngleInPlane(a, WorldXY()), 0);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(CGeoVector(1, 0, 0).AngleInPlane(a, NullPlacement()), 0);
}

TEST(GeoVector, TurnDirectionAndPerpendicular)
{
    int code = -1;
    EXPECT_EQ(CGeoVector(1, 0, 0).TurnDirection(CGeoVector(-1, 0, 0), code, WorldXY()), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(CGeoVector(1, 0, 0).TurnDirection(CGeoVector(0, -1, 0), code, WorldXY()), 1);
    EXPECT_EQ(code, 2);
    CGeoVector n;
    EXPECT_EQ(CGeoVector(2, 0, 0).Perpendicular(n, 3, WorldXY()), 1);
    ExpectPoint(n, 0, 3, 0);
    EXPECT_EQ(CGeoVector(2, 0, 0).Perpendicular(n, -1, WorldXY()), 1);
    ExpectPoint(n, 0, -1, 0);
}

TEST(GeoMatrix, InverseOfRotationAndTranslation)
{
    CGeoMatrix m;
    m.Translate(2, -1, 5);
    m.Rotate(0, 0, 0.3);
    CGeoMatrix inv;
    EXPECT_EQ(m.Invert(inv), 1);
    const CGeoMatrix product = inv * m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0 : 0.0, 1e-12);
}

TEST(GeoMatrix, InverseOfAGeneralMatrixNeedsEveryPivotStep)
{
    CGeoMatrix m;
    const double values[4][4] = {{0, 2, 1, 3}, {4, 0.5, 7, 1}, {1, 9, 0, 2}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = values[r][c];
    CGeoMatrix inv;
    ASSERT_EQ(m.Invert(inv), 1);
    const CGeoMatrix left = inv * m, right = m * inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(left.m[r][c], r == c ? 1.0 : 0.0, 1e-12);
            EXPECT_NEAR(right.m[r][c], r == c ? 1.0 : 0.0, 1e-12);
        }
}

TEST(GeoMatrix, SingularMatrixAndBuilders)
{
    CGeoMatrix m;
    for (int c = 0; c < 4; ++c) m.m[1][c] = 0;
    CGeoMatrix inv;
    inv.m[0][0] = 42;
    EXPECT_EQ(m.Invert(inv), 0);
    EXPECT_NE(inv.m[0][0], 42);  // a result is written all the same

    CGeoMatrix rz;
    rz.SetRotationZ(kHalfPi);
    const CGeoPoint p = rz.Transform(CGeoPoint(1, 0, 0));
    EXPECT_EQ(p.x, 0.0);  // 6e-17 snapped to zero
    EXPECT_DOUBLE_EQ(p.y, 1.0);

    CGeoMatrix s;
    s.SetScale(2, 0, 1e-7);
    EXPECT_EQ(s.m[0][0], 2);
    EXPECT_EQ(s.m[1][1], 1);
    EXPECT_EQ(s.m[2][2], 1);
    EXPECT_EQ(s.m[3][3], 1);

    CGeoMatrix r;
    r.Rotate(0, 0, 1e-7);
    const CGeoMatrix identity;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(r.m[i][j], identity.m[i][j]);
}
