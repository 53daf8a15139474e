// Properties on seeded random inputs.
#include <cmath>
#include <random>

#include "geo_test_util.h"

using namespace geo;

namespace {

struct Random {
    std::mt19937_64 engine{20261214};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    CGeoPoint point(double range = 100)
    {
        return CGeoPoint(uniform(-range, range), uniform(-range, range), uniform(-range, range));
    }
    CGeoPlacement placement()
    {
        for (;;) {
            const CGeoPlacement p(point(), point(), point());
            if (!p.IsDegenerate()) return p;
        }
    }
};

constexpr int kCases = 300;

}  // namespace

TEST(GeoProperties, ToGlobalAfterToLocalIsTheIdentity)
{
    Random r;
    for (int i = 0; i < kCases; ++i) {
        const CGeoPlacement p = r.placement();
        const CGeoPoint g = r.point(1000);
        CGeoPoint local, back;
        ASSERT_EQ(p.ToLocal(g, local), 1);
        ASSERT_EQ(p.ToGlobal(local, back), 1);
        EXPECT_NEAR(back.Distance(g), 0, 1e-6) << i;
    }
}

TEST(GeoProperties, PolygonAreaSurvivesARigidPlacement)
{
    Random r;
    for (int i = 0; i < kCases; ++i) {
        // A star-shaped polygon around the origin is simple by construction.
        const int n = 3 + i % 8;
        std::vector<double> xs, ys;
        for (int k = 0; k < n; ++k) {
            const double a = kTwoPi * (k + r.uniform(0.1, 0.9)) / n, radius = r.uniform(1, 10);
            xs.push_back(radius * std::cos(a));
            ys.push_back(radius * std::sin(a));
        }
        const CGeoPolygon flat(WorldXY(), xs.data(), ys.data(), n);
        ASSERT_EQ(flat.valid, 1) << i;
        std::vector<CGeoPoint> moved;
        const CGeoPlacement p = r.placement();
        for (int k = 0; k < n; ++k) {
            CGeoPoint g;
            p.ToGlobal(CGeoPoint(xs[k], ys[k], 0), g);
            moved.push_back(g);
        }
        const CGeoPolygon placed(p, moved);
        ASSERT_EQ(placed.valid, 1) << i;
        EXPECT_NEAR(placed.SignedArea(), flat.SignedArea(), 1e-6 * flat.SignedArea()) << i;
    }
}

TEST(GeoProperties, DiscretisedArcPointsLieOnTheArc)
{
    Random r;
    for (int i = 0; i < kCases; ++i) {
        const CGeoArc arc(r.placement(), r.uniform(0.01, 50), r.uniform(-10, 10), r.uniform(0.01, kTwoPi));
        std::vector<CGeoPoint> pts;
        const int n = arc.Discretize(pts, 3 + i % 30);
        ASSERT_GT(n, 0);
        for (const CGeoPoint& p : pts) {
            double a = 0, d = 0;
            EXPECT_NEAR(p.Distance(arc.O), arc.radius, 1e-6 * std::max(1.0, arc.radius)) << i;
            EXPECT_EQ(arc.SignedDistance(p, d), 1);
            EXPECT_NEAR(d, 0, 1e-6) << i;
            EXPECT_EQ(arc.ParameterOf(p, a, 1), 1) << i;
        }
    }
}

TEST(GeoProperties, BinaryFormRoundTripsRandomPolylines)
{
    Random r;
    for (int i = 0; i < 50; ++i) {
        CGeoPolyline pl(r.placement());
        for (int k = 0; k < i; ++k) pl.vertices.emplace_back(r.point(), r.uniform(-2, 2));
        const std::vector<unsigned char> bytes = to_bytes(pl);
        CGeoPolyline back;
        ASSERT_EQ(from_bytes(back, bytes), 1);
        EXPECT_EQ(to_bytes(back), bytes);
    }
}
