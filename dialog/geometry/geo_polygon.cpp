// Simple closed polygons in the plane of their placement, kept
// counter-clockwise once validated.
#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace geo {

CGeoPolygon& CGeoPolygon::operator=(const CGeoPolygon& o)
{
    Assign(o);
    return *this;
}

void CGeoPolygon::Set(const CGeoPlacement& p, const double* xs, const double* ys, int n)
{
    CGeoPlacement::Assign(p);
    coordinates.clear();
    for (int i = 0; xs && ys && i < n; ++i) coordinates.push_back(xs[i]), coordinates.push_back(ys[i]);
    Validate();
}

void CGeoPolygon::Set(const CGeoPlacement& p, const CGeoPoint* points, int n)
{
    CGeoPlacement::Assign(p);
    coordinates.clear();
    for (int i = 0; points && i < n; ++i) {
        CGeoPoint local;
        if (!ToLocal(points[i], local)) continue;
        coordinates.push_back(local.x), coordinates.push_back(local.y);
    }
    Validate();
}

void CGeoPolygon::Set(const CGeoPlacement& p, const std::vector<CGeoPoint>& points)
{
    Set(p, points.data(), static_cast<int>(points.size()));
}

void CGeoPolygon::Set(const CGeoPlacement& p, const std::vector<CGeoPointValue>& points)
{
    std::vector<CGeoPoint> plain(points.begin(), points.end());
    Set(p, plain);
}

void CGeoPolygon::Assign(const CGeoPolygon& o)
{
    SetFromVectors(o.O, o.X, o.Y);
    CopyCoordinates(o);
    Validate();
}

void CGeoPolygon::SetCoordinate(int i, double value)
{
    if (i >= 0 && static_cast<size_t>(i) < coordinates.size()) coordinates[static_cast<size_t>(i)] = value;
}

CGeoPoint CGeoPolygon::LocalPoint(int i) const
{
    if (i < 0 || i >= PointCount()) i = 0;
    if (PointCount() == 0) return CGeoPoint();
    return CGeoPoint(coordinates[2 * static_cast<size_t>(i)], coordinates[2 * static_cast<size_t>(i) + 1], 0);
}

CGeoPoint CGeoPolygon::GlobalPoint(int i) const
{
    CGeoPoint p = LocalPoint(i);
    ToGlobal(p);
    return p;
}

CGeoLine CGeoPolygon::local_edge(int k) const { return CGeoLine(LocalPoint(k), LocalPoint(k + 1)); }
CGeoLine CGeoPolygon::global_edge(int k) const { return CGeoLine(GlobalPoint(k), GlobalPoint(k + 1)); }

void CGeoPolygon::remove_point(int i)
{
    const auto at = coordinates.begin() + 2 * static_cast<std::ptrdiff_t>(i);
    coordinates.erase(at, at + 2);
}

double CGeoPolygon::SignedArea() const
{
    double sum = 0;
    for (int k = 0; k < PointCount(); ++k) {
        const CGeoPoint a = LocalPoint(k), b = LocalPoint(k + 1);
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

int CGeoPolygon::Validate()
{
    valid = 0;
    if (placement_is_degenerate() || PointCount() < 3) return 0;
    for (int i = 0; i < PointCount();) {
        if (LocalPoint(i) == LocalPoint(i + 1)) {
            remove_point(i);
            if (PointCount() < 3) return 0;
        } else {
            ++i;
        }
    }
    const int count = PointCount();
    for (int i = 1; i < count; ++i) {
        const CGeoLine e1(LocalPoint(i - 1), LocalPoint(i));
        for (int j = i + 1; j <= count; ++j) {
            const CGeoLine e2(LocalPoint(j - 1), LocalPoint(j));
            CGeoLine joined;
            if (e1.Union(e2, joined) && joined.Length() < e1.Length() + e2.Length() - kGeoTolerance) return 0;
            const bool neighbours = j == i + 1 || (i == 1 && j == count);
            CGeoPoint meet;
            double t;
            if (!neighbours && e1.Intersect(e2, meet) && e1.ParameterOf(meet, t, 1) && e2.ParameterOf(meet, t, 1))
                return 0;
        }
    }
    const double area = SignedArea();
    if (std::fabs(area) <= kGeoTolerance) return 0;
    if (area < 0)
        for (int k = 0; k < count / 2; ++k) {
            const size_t a = 2 * static_cast<size_t>(k), b = 2 * static_cast<size_t>(count - 1 - k);
            std::swap(coordinates[a], coordinates[b]);
            std::swap(coordinates[a + 1], coordinates[b + 1]);
        }
    valid = 1;
    return 1;
}

void CGeoPolygon::GetCenter(CGeoPoint& center) const
{
    const double area = SignedArea();
    if (std::fabs(area) <= kGeoTolerance) {
        center = CGeoPoint();
        return;
    }
    double cx = 0, cy = 0;
    for (int k = 0; k < PointCount(); ++k) {
        const CGeoPoint a = LocalPoint(k), b = LocalPoint(k + 1);
        const double cross = a.x * b.y - b.x * a.y;
        cx += cross * (a.x + b.x);
        cy += cross * (a.y + b.y);
    }
    CGeoPoint c(cx / 6 / area, cy / 6 / area, 0);
    ToGlobal(c);
    center = c;
}

int CGeoPolygon::Contains(const CGeoPoint& p) const
{
    double u, v;
    CGeoPoint local;
    if (!valid || !PlaneCoordinates(p, u, v) || !ToLocal(p, local)) return 0;
    return ContainsLocal(local.x, local.y);
}

int CGeoPolygon::ContainsLocal(double lx, double ly) const
{
    if (!valid) return 0;
    const CGeoPoint p(lx, ly, 0);
    double t;
    for (int k = 0; k < PointCount(); ++k)
        if (local_edge(k).ParameterOf(p, t, 1)) return 1;
    auto quadrant = [&](const CGeoPoint& v) {
        if (v.y <= ly) return v.x <= lx ? 0 : 1;
        return v.x > lx ? 2 : 3;
    };
    int winding = 0;
    CGeoPoint prev = LocalPoint(PointCount() - 1);
    for (int k = 0; k < PointCount(); ++k) {
        const CGeoPoint v = LocalPoint(k);
        const int d = ((quadrant(v) - quadrant(prev)) % 4 + 4) % 4;
        if (d == 1) {
            ++winding;
        } else if (d == 3) {
            --winding;
        } else if (d == 2) {
            if (std::fabs(v.y - prev.y) <= kGeoTolerance) return 0;
            const double xi = (ly - prev.y) * (v.x - prev.x) / (v.y - prev.y) + prev.x;
            if (xi == lx) return 1;
            winding += (xi < lx) == (prev.y < v.y) ? -2 : 2;
        }
        prev = v;
    }
    if (winding == 4 || winding == -4) return 1;
    if (winding == 0) return 0;
    return winding % 4 == 0 ? 1 : 0;
}

int CGeoPolygon::IntersectLine(const CGeoLine& line, std::vector<CGeoPoint>& points) const
{
    if (!valid || line.IsDegenerate()) return 0;
    points.clear();
    for (int k = 0; k < PointCount(); ++k) {
        const CGeoLine edge = global_edge(k);
        CGeoPoint meet;
        double t;
        if (edge.Intersect(line, meet) && edge.ParameterOf(meet, t, 1)) points.push_back(meet);
    }
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size();)
            if (points[j] == points[i])
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(j));
            else
                ++j;
    return static_cast<int>(points.size());
}

int CGeoPolygon::ParameterOf(const CGeoPoint& p, double& t, int) const
{
    double u, v;
    if (!valid || !PlaneCoordinates(p, u, v)) return 0;
    for (int k = 0; k < PointCount(); ++k) {
        double s;
        if (global_edge(k).ParameterOf(p, s, 1)) {
            t = s;
            return 1;
        }
    }
    return 0;
}

}  // namespace geo
