// Planar polygons: validation, measures and containment.
#include "geo_test_util.h"

using namespace geo;
using geo_test::ExpectPoint;

namespace {
CGeoPolygon Polygon(std::initializer_list<std::pair<double, double>> pts)
{
    std::vector<double> xs, ys;
    for (auto [x, y] : pts) xs.push_back(x), ys.push_back(y);
    return CGeoPolygon(WorldXY(), xs.data(), ys.data(), static_cast<int>(xs.size()));
}
}  // namespace

TEST(GeoPolygon, ValidationCases)
{
    struct Case {
        const char* name;
        CGeoPolygon polygon;
        int valid;
        int points;
    };
    const Case cases[] = {
        {"clockwise square", Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1, 4},
        {"duplicate point", Polygon({{0, 0}, {1, 0}, {1, 0}, {1, 1}}), 1, 3},
        {"there and back", Polygon({{0, 0}, {1, 0}, {0, 0}}), 0, 2},
        {"bow tie", Polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), 0, 4},
        {"overlapping edges", Polygon({{0, 0}, {2, 0}, {1, 0}, {1, 1}}), 0, 4},
        {"collinear", Polygon({{0, 0}, {1, 0}, {2, 0}}), 0, 3},
        {"two points", Polygon({{0, 0}, {1, 0}}), 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.polygon.valid, c.valid) << c.name;
        EXPECT_EQ(c.polygon.PointCount(), c.points) << c.name;
        EXPECT_EQ(c.polygon.IsDegenerate(), c.valid ? 0 : 1) << c.name;
    }
}

TEST(GeoPolygon, ClockwiseInputIsReversed)
{
    const CGeoPolygon sq = Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_DOUBLE_EQ(sq.SignedArea(), 1);
    ExpectPoint(sq.LocalPoint(0), 1, 0, 0);
    ExpectPoint(sq.LocalPoint(3), 0, 0, 0);
    ExpectPoint(sq.LocalPoint(4), 1, 0, 0);  // past the last point: the first
}

TEST(GeoPolygon, ContainmentAndCentre)
{
    const CGeoPolygon sq = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(sq.ContainsLocal(0.5, 0.5), 1);
    EXPECT_EQ(sq.ContainsLocal(1, 0.5), 1);
    EXPECT_EQ(sq.ContainsLocal(2, 0.5), 0);
    EXPECT_EQ(sq.Contains(CGeoPoint(0.5, 0.5, 1)), 0);  // off the plane
    EXPECT_EQ(CGeoPoint(0.25, 0.75, 0).IsInside(sq), 1);
    CGeoPoint c;
    sq.GetCenter(c);
    ExpectPoint(c, 0.5, 0.5, 0);

    const CGeoPolygon ell = Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(ell.ContainsLocal(1.5, 1.5), 0);
    EXPECT_EQ(ell.ContainsLocal(0.5, 1.5), 1);
    EXPECT_DOUBLE_EQ(ell.SignedArea(), 3);
    ell.GetCenter(c);
    ExpectPoint(c, 5.0 / 6.0, 5.0 / 6.0, 0);
}

TEST(GeoPolygon, LineThroughACornerCountsOnce)
{
    const CGeoPolygon sq = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    std::vector<CGeoPoint> pts;
    EXPECT_EQ(sq.IntersectLine(CGeoLine(CGeoPoint(-1, 0, 0), CGeoPoint(0, 1, 0)), pts), 1);
    ExpectPoint(pts[0], 0, 1, 0);
    EXPECT_EQ(sq.IntersectLine(CGeoLine(CGeoPoint(-1, 0.5, 0), CGeoPoint(0, 0.5, 0)), pts), 2);
    double t = 0;
    EXPECT_EQ(sq.ParameterOf(CGeoPoint(1, 0.25, 0), t, 1), 1);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_EQ(sq.ParameterOf(CGeoPoint(0.5, 0.5, 0), t, 1), 0);
}

TEST(GeoPolygon, PointsThroughATiltedPlacement)
{
    const CGeoPlacement tilted(CGeoVector(1, 2, 3), CGeoVector(0, 1, 0), CGeoVector(0, 0, 1));
    const std::vector<CGeoPoint> pts = {{1, 2, 3}, {1, 4, 3}, {1, 4, 5}, {1, 2, 5}};
    const CGeoPolygon p(tilted, pts);
    EXPECT_EQ(p.valid, 1);
    EXPECT_DOUBLE_EQ(p.SignedArea(), 4);
    EXPECT_EQ(p.Contains(CGeoPoint(1, 3, 4)), 1);
    CGeoPoint c;
    p.GetCenter(c);
    ExpectPoint(c, 1, 3, 4);
}
