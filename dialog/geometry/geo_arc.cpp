// Circular arcs in the plane of their placement: centre O, radius, start
// angle and sweep, counter-clockwise from the local X axis.
#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace geo {

namespace {

// Distances of an arc angle a to the start and to the end (sweep), each
// measured the short way round the circle.
double distance_to_start(double a) { return std::min(a, kTwoPi - a); }
double distance_to_end(double a, double sweep)
{
    const double d = std::fabs(a - sweep);
    return std::min(d, kTwoPi - d);
}

}  // namespace

CGeoArc& CGeoArc::operator=(const CGeoArc& o)
{
    CopyFrom(o);
    return *this;
}

int CGeoArc::IsDegenerate() const { return placement_is_degenerate() || radius <= kGeoTolerance ? 1 : 0; }

void CGeoArc::CopyFrom(const CGeoArc& o)
{
    SetFromVectors(o.O, o.X, o.Y);
    SetRadiusAndAngles(o.radius, o.start, o.sweep);
}

void CGeoArc::Set(const CGeoPlacement& p, double r, double s, double w)
{
    Assign(p);
    SetRadiusAndAngles(r, s, w);
}

void CGeoArc::Set(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2, double r, double s, double w)
{
    SetFromPoints(p0, p1, p2);
    SetRadiusAndAngles(r, s, w);
}

void CGeoArc::SetRadiusAndAngles(double r, double s, double w)
{
    radius = std::fabs(r);
    start = NormalizeAngle(s);
    sweep = std::fabs(w) <= kGeoTolerance ? kTwoPi : NormalizeAngle(w);
    if (sweep == 0) sweep = kTwoPi;  // a whole number of turns
}

void CGeoArc::SetThroughPoints(const CGeoPlacement& p, const CGeoPoint& p1, const CGeoPoint& p2, const CGeoPoint& p3)
{
    CGeoPoint q1 = p1, q2 = p2, q3 = p3;
    if (p.IsDegenerate()) {
        SetFromPoints(p1, p2, p3);
    } else {
        Assign(p);
        for (CGeoPoint* q : {&q1, &q2, &q3}) {
            CGeoPoint local;
            ToLocal(*q, local);
            local.z = 0;
            ToGlobal(local, *q);
        }
    }
    if (placement_is_degenerate()) return;
    CGeoLine bisector12, bisector13;
    CGeoPoint centre;
    if (!CGeoLine(q1, q2).PerpendicularAt(bisector12, 0.5, 1, *this) ||
        !CGeoLine(q1, q3).PerpendicularAt(bisector13, 0.5, 1, *this) || !bisector12.Intersect(bisector13, centre))
        return;
    double a1, a3;
    if (!CGeoLine(centre, q1).AngleInPlane(a1, *this) || !CGeoLine(centre, q3).AngleInPlane(a3, *this)) return;
    SetFromVectors(centre, X, Y);
    SetRadiusAndAngles(q1.Distance(centre), a1, a3 - a1);
}

CGeoPoint CGeoArc::PointAtAngle(double a) const
{
    const CGeoPoint local(radius * std::cos(a + start), radius * std::sin(a + start), 0);
    CGeoPoint global = local;
    ToGlobal(local, global);
    return global;
}

int CGeoArc::IsFullCircle() const { return sweep <= kGeoTolerance || sweep + kGeoTolerance >= kTwoPi ? 1 : 0; }

int CGeoArc::ParameterOf(const CGeoPoint& p, double& a, int bounded) const
{
    double u, v;
    if (IsDegenerate() || !PlaneCoordinates(p, u, v)) return 0;
    CGeoPoint local;
    if (!ToLocal(p, local)) return 0;
    const CGeoVector in_plane(local.x, local.y, local.z);
    if (std::fabs(in_plane.Length() - radius) > kGeoTolerance) return 0;
    double angle;
    if (!in_plane.AngleInPlane(angle, WorldXY())) return 0;
    angle = NormalizeAngle(angle - start);
    a = angle;
    if (!bounded) return 1;
    return IsFullCircle() || angle <= sweep + kGeoTolerance || angle >= kTwoPi - kGeoTolerance ? 1 : 0;
}

int CGeoArc::IntersectLine(const CGeoLine& line, CGeoPoint& p1, CGeoPoint& p2) const
{
    if (IsDegenerate() || line.IsDegenerate()) return 0;
    CGeoPoint q;
    double a;
    if (CGeoPlacement::IntersectLine(line, q)) {
        if (!ParameterOf(q, a, 0)) return 0;
        p1 = q;
        return 1;
    }
    CGeoPoint s, e;
    ToLocal(line.PointAt(0), s);
    ToLocal(line.PointAt(1), e);
    if (std::fabs(s.z) > kGeoTolerance || std::fabs(e.z) > kGeoTolerance) return 0;
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (dx * s.x + dy * s.y), qc = s.x * s.x + s.y * s.y - radius * radius;
    if (std::fabs(qa) <= kGeoTolerance) return 0;
    const double p = qb / qa / 2, qq = qc / qa, disc = p * p - qq;
    if (disc < 0) return 0;
    const int count = disc > kGeoTolerance ? 2 : 1;
    const double root = std::sqrt(disc);
    CGeoPoint first(s.x + (-p - root) * dx, s.y + (-p - root) * dy, 0), second;
    ToGlobal(first);
    if (count == 2) {
        second = CGeoPoint(s.x + (-p + root) * dx, s.y + (-p + root) * dy, 0);
        ToGlobal(second);
        p2 = second;
    }
    p1 = first;
    return count;
}

int CGeoArc::IntersectLine(const CGeoLine& line, std::vector<CGeoPoint>& points) const
{
    CGeoPoint p1, p2;
    const int n = IntersectLine(line, p1, p2);
    points.clear();
    if (n >= 1) points.push_back(p1);
    if (n == 2) points.push_back(p2);
    return n;
}

int CGeoArc::IntersectArc(const CGeoArc& other, CGeoPoint& p1, CGeoPoint& p2) const
{
    if (IsDegenerate() || other.IsDegenerate()) return 0;
    double u, v;
    if (!PlaneCoordinates(other.O, u, v) || !PlaneCoordinates(other.O + other.X, u, v) ||
        !PlaneCoordinates(other.O + other.Y, u, v))
        return 0;
    CGeoPoint c1, c2;
    ToLocal(O, c1);
    ToLocal(other.O, c2);
    if (c1 == c2) return 0;
    const double dx = 2 * (c2.x - c1.x), dy = 2 * (c2.y - c1.y);
    const double k =
        (radius * radius - c1.x * c1.x - c1.y * c1.y) - (other.radius * other.radius - c2.x * c2.x - c2.y * c2.y);
    CGeoPoint a, b;
    if (std::fabs(dy) <= kGeoTolerance)
        a = CGeoPoint(k / dx, 0, 0), b = CGeoPoint(k / dx - dy / dx, 1, 0);
    else
        a = CGeoPoint(0, k / dy, 0), b = CGeoPoint(1, k / dy - dx / dy, 0);
    ToGlobal(a);
    ToGlobal(b);
    return IntersectLine(CGeoLine(a, b), p1, p2);
}

int CGeoArc::choose_nearest(int count, const CGeoPoint& p1, const CGeoPoint& p2, int near_start, CGeoPoint& point) const
{
    if (count <= 0) return 0;
    const CGeoPoint candidates[2] = {p1, count == 2 ? p2 : p1};
    double s[2], e[2];
    for (int k = 0; k < 2; ++k) {
        double a = 0;
        if (!ParameterOf(candidates[k], a, 0)) return 0;
        s[k] = distance_to_start(a);
        e[k] = distance_to_end(a, sweep);
    }
    // near_start 0 wants the candidate nearer to the end, 1 the one nearer to the start.
    const double* own = near_start ? e : s;
    const double* other = near_start ? s : e;
    const bool first_away = own[0] <= other[0], second_away = own[1] <= other[1];
    if (first_away && second_away) return 0;
    int chosen;
    if (first_away != second_away)
        chosen = first_away ? 1 : 0;
    else
        chosen = other[0] < other[1] ? 0 : 1;
    point = candidates[chosen];
    return 1;
}

int CGeoArc::NearestIntersection(const CGeoLine& line, int near_start, CGeoPoint& point) const
{
    CGeoPoint p1, p2;
    return choose_nearest(IntersectLine(line, p1, p2), p1, p2, near_start, point);
}

int CGeoArc::NearestIntersection(const CGeoArc& arc, int near_start, CGeoPoint& point) const
{
    CGeoPoint p1, p2;
    return choose_nearest(IntersectArc(arc, p1, p2), p1, p2, near_start, point);
}

int CGeoArc::ExtendTo(const CGeoLine& line, int at_end, CGeoLine& out) const
{
    std::vector<CGeoPoint> meets;
    if (IntersectLine(line, meets) == 0) return 0;
    bool found = false;
    double best_t = 0;
    CGeoPoint best;
    for (const CGeoPoint& p : meets) {
        double t = 0, a = 0;
        if (line.ParameterOf(p, t, 1) || !ParameterOf(p, a, 1)) continue;
        if (!line.ParameterOf(p, t, 0)) continue;
        if (at_end ? t <= 1 : t >= 0) continue;
        if (!found || (at_end ? t < best_t : t > best_t)) found = true, best_t = t, best = p;
    }
    if (!found) return 0;
    out = CGeoLine(line.PointAt(at_end ? 1.0 : 0.0), best);
    return 1;
}

int CGeoArc::DistanceTo(const CGeoPoint& p, double& distance, int* side) const
{
    if (IsDegenerate()) return 0;
    const CGeoVector v(p - O);
    int s = 0;
    if (v.IsZero()) {
        distance = radius;
    } else {
        const double d = v.Length() - radius;
        s = d > 0 ? 2 : 0;
        distance = std::fabs(d);
    }
    if (side) *side = s;
    return 1;
}

int CGeoArc::NearestAngle(const CGeoPoint& p, double& angle, double* distance) const
{
    if (IsDegenerate()) return 0;
    const double from_centre = p.Distance(O);
    if (from_centre <= kGeoTolerance) return 0;
    const CGeoPoint q = CGeoLine(O, p).PointAt(radius / from_centre);
    if (!ParameterOf(q, angle, 0)) return 0;
    if (distance) *distance = std::fabs(from_centre - radius);
    return 1;
}

int CGeoArc::ClosestPoint(const CGeoPoint& p, CGeoPoint& point, double* distance) const
{
    double a;
    if (!NearestAngle(p, a, distance)) return 0;
    point = PointAtAngle(a);
    return 1;
}

int CGeoArc::IsInSecondHalf(const CGeoPoint& p, int& flag) const
{
    double a;
    if (!NearestAngle(p, a)) return 0;
    flag = a >= sweep / 2 ? 1 : 0;
    return 1;
}

int CGeoArc::IsNearerToEnd(const CGeoPoint& p) const
{
    double a;
    if (!ParameterOf(p, a, 0)) return 0;
    return distance_to_end(a, sweep) < distance_to_start(a) ? 1 : 0;
}

int CGeoArc::Tangent(double a, double length, CGeoLine& out) const
{
    if (IsDegenerate() || length <= kGeoTolerance) return 0;
    const double at = a + start;
    const CGeoPoint p(radius * std::cos(at), radius * std::sin(at), 0);
    const CGeoPoint h(-length / 2 * std::sin(at), length / 2 * std::cos(at), 0);
    CGeoPoint from = p - h, to = p + h;
    ToGlobal(from);
    ToGlobal(to);
    out = CGeoLine(from, to);
    return 1;
}

int CGeoArc::ToLines(std::vector<CGeoLine>& lines, int k) const
{
    const int n = ArcSegmentCount(sweep, k);
    if (n == 0) return 0;
    const double step = sweep / n;
    for (int i = 0; i < n; ++i) lines.emplace_back(PointAtAngle(i * step), PointAtAngle((i + 1) * step));
    return n;
}

int CGeoArc::Discretize(std::vector<CGeoPoint>& points, int k) const
{
    const int n = ArcSegmentCount(sweep, k);
    if (n == 0) return 0;
    const double step = sweep / n;
    for (int i = 0; i <= n; ++i) points.push_back(PointAtAngle(i * step));
    return n + 1;
}

int CGeoArc::ChordAngle(double chord, double& angle) const
{
    if (IsDegenerate()) return 0;
    const double s = chord / (2 * radius);
    if (!(std::fabs(s) <= 1)) return 0;  // no chord of that length
    angle = 2 * std::asin(s);
    return 1;
}

int CGeoArc::Contains(const CGeoPoint& p) const
{
    if (IsDegenerate()) return 0;
    double signed_distance;
    if (!SignedDistance(p, signed_distance) || std::fabs(signed_distance) > kGeoTolerance) return 0;
    return p.Distance(O) <= radius + kGeoTolerance ? 1 : 0;
}

}  // namespace geo
