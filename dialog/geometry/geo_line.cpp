// Lines: the infinite line S + t*D and the segment between t = 0 and t = 1.
#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace geo {

namespace {

bool counts(double v) { return std::fabs(v) > kGeoTolerance; }

double component(const CGeoPoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// One pair of coordinate equations of S1 + t*D1 = S2 + s*D2: s is eliminated
// through the `primary` coordinate (where D2 is not zero) and t is taken
// from the `secondary` one.
bool parameter_from_pair(const CGeoLine& a, const CGeoLine& b, int primary, int secondary, double& t)
{
    const double ratio = component(b.D, secondary) / component(b.D, primary);
    const double den = component(a.D, primary) * ratio - component(a.D, secondary);
    if (!counts(den)) return false;
    t = ((component(a.S, secondary) - component(b.S, secondary)) -
         (component(a.S, primary) - component(b.S, primary)) * ratio) /
        den;
    return true;
}

// The local vector (length*cos a, length*sin a, 0) in the axes of `placement`.
bool in_plane_vector(const CGeoPlacement& placement, double angle, double length, CGeoPoint& out)
{
    return placement.axes_only().ToGlobal(CGeoPoint(length * std::cos(angle), length * std::sin(angle), 0), out) != 0;
}

}  // namespace

CGeoLine& CGeoLine::operator=(const CGeoLine& o)
{
    S = o.S, D = o.D;
    return *this;
}

void CGeoLine::SetPoints(const CGeoPoint& p1, const CGeoPoint& p2) { S = p1, D = p2 - p1; }

void CGeoLine::SetStartDirection(const CGeoPoint& start, const CGeoPoint& direction) { S = start, D = direction; }

CGeoPoint CGeoLine::PointAt(double t) const { return S + D * t; }

void CGeoLine::Reversed(CGeoLine& out) const { out = CGeoLine(PointAt(1), PointAt(0)); }

void CGeoLine::Reverse() { Reversed(*this); }

int CGeoLine::IsDegenerate() const { return D.Length() <= kGeoTolerance ? 1 : 0; }

int CGeoLine::AngleInPlane(double& angle, const CGeoPlacement& placement) const
{
    if (IsDegenerate()) return 0;
    return D.AngleInPlane(angle, placement);
}

int CGeoLine::AngleTo(const CGeoLine& o, double& angle) const
{
    if (IsDegenerate() || o.IsDegenerate()) return 0;
    return D.AngleTo(o.D, angle);
}

int CGeoLine::IntersectionParameter(const CGeoLine& o, double& t) const
{
    if (IsDegenerate() || o.IsDegenerate()) return 0;
    static constexpr int kPairs[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    for (const auto& pair : kPairs) {
        const int primary = pair[0];
        if (!counts(component(o.D, primary))) continue;
        if (parameter_from_pair(*this, o, primary, pair[1], t) || parameter_from_pair(*this, o, primary, pair[2], t))
            return 1;
    }
    return 0;
}

int CGeoLine::Intersect(const CGeoLine& o, CGeoPoint& point) const
{
    double t, r;
    if (!IntersectionParameter(o, t)) return 0;
    const CGeoPoint p = PointAt(t);
    if (!o.D.IsParallel(CGeoVector(p - o.S), r)) return 0;
    point = p;
    return 1;
}

int CGeoLine::IntersectWithin(const CGeoLine& o, CGeoPoint& point, double tolerance) const
{
    double t, r;
    if (!IntersectionParameter(o, t)) return 0;
    const CGeoPoint p = PointAt(t);
    if (!o.D.IsParallelWithin(CGeoVector(p - o.S), r, tolerance)) return 0;
    point = p;
    return 1;
}

int CGeoLine::CrossesSegment(const CGeoLine& o) const
{
    CGeoPoint p;
    double t;
    return Intersect(o, p) && o.ParameterOf(p, t, 1) ? 1 : 0;
}

int CGeoLine::ParameterOf(const CGeoPoint& p, double& t, int bounded) const
{
    if (IsDegenerate()) return 0;
    double r;
    if (!D.IsParallel(CGeoVector(p - S), r)) return 0;
    t = r;
    if (!bounded) return 1;
    return r >= -kGeoTolerance && r <= 1 + kGeoTolerance ? 1 : 0;
}

int CGeoLine::PerpendicularFrom(const CGeoPoint& p, CGeoLine& out) const
{
    if (IsDegenerate()) return 0;
    const double t = CGeoVector(p - S).Dot(D) / D.Dot(D);
    const CGeoPoint foot = PointAt(t);
    const CGeoLine perpendicular(CGeoVector(p), CGeoVector(foot - p));
    if (perpendicular.IsDegenerate()) return 0;
    out = perpendicular;
    return 1;
}

int CGeoLine::Foot(const CGeoPoint& p, double& t, double* distance) const
{
    if (IsDegenerate()) return 0;
    CGeoLine perpendicular;
    CGeoPoint foot = p;
    double d = 0;
    if (PerpendicularFrom(p, perpendicular)) d = perpendicular.Length(), foot = perpendicular.EndPoint();
    if (!ParameterOf(foot, t, 0)) return 0;
    if (distance) *distance = d;
    return 1;
}

int CGeoLine::ClosestPoint(const CGeoPoint& p, CGeoPoint& foot, double* distance) const
{
    double t;
    if (!Foot(p, t, distance)) return 0;
    foot = PointAt(t);
    return 1;
}

int CGeoLine::IsNearerToEnd(const CGeoPoint& p, int& flag) const
{
    double t;
    if (!Foot(p, t)) return 0;
    flag = t >= 0.5 ? 1 : 0;
    return 1;
}

int CGeoLine::DistanceTo(const CGeoLine& o, double& distance) const
{
    if (IsDegenerate() || o.IsDegenerate()) return 0;
    const CGeoVector n = D.Cross(o.D);
    if (n.Length() <= kGeoTolerance) {
        CGeoLine perpendicular;
        distance = PerpendicularFrom(o.S, perpendicular) ? perpendicular.Length() : 0.0;
    } else {
        distance = CGeoVector(S - o.S).Dot(n) / n.Length();
    }
    return 1;
}

int CGeoLine::DistanceTo(const CGeoPoint& p, double& distance) const
{
    if (IsDegenerate()) return 0;
    double t;
    if (ParameterOf(p, t, 0)) {
        distance = 0;
        return 1;
    }
    return DistanceTo(CGeoLine(CGeoVector(p), D), distance);
}

int CGeoLine::Offset(CGeoLine& out, double distance, const CGeoPlacement& placement) const
{
    double a;
    if (!AngleInPlane(a, placement)) return 0;
    CGeoPoint shift;
    if (!in_plane_vector(placement, a + kHalfPi, distance, shift)) return 0;
    const CGeoLine moved(PointAt(0) + shift, PointAt(1) + shift);
    if (moved.IsDegenerate()) return 0;
    out = moved;
    return 1;
}

int CGeoLine::PerpendicularAt(CGeoLine& out, double t, double length, const CGeoPlacement& placement) const
{
    double a;
    if (!AngleInPlane(a, placement)) return 0;
    CGeoPoint v;
    if (!in_plane_vector(placement, a + kHalfPi, length, v)) return 0;
    const CGeoPoint from = PointAt(t);
    const CGeoLine perpendicular(from, from + v);
    if (perpendicular.IsDegenerate()) return 0;
    out = perpendicular;
    return 1;
}

int CGeoLine::AxisIntercept(CGeoPoint& out, int index) const
{
    if (index < 0 || index > 2) return 0;
    const int axis = 2 - index;  // index 0: z = 0, 1: y = 0, 2: x = 0
    const double divisor = component(D, axis);
    if (!counts(divisor)) return 0;
    out = PointAt(-component(S, axis) / divisor);
    return 1;
}

int CGeoLine::IsPerpendicularInPlane(const CGeoLine& o, const CGeoPlacement& placement) const
{
    double a1, a2;
    if (!AngleInPlane(a1, placement) || !o.AngleInPlane(a2, placement)) return 0;
    return std::fabs(std::fabs(std::sin(a1 - a2)) - 1) <= kGeoTolerance ? 1 : 0;
}

int CGeoLine::IsParallelInPlane(const CGeoLine& o, const CGeoPlacement& placement) const
{
    double a1, a2;
    if (!AngleInPlane(a1, placement) || !o.AngleInPlane(a2, placement)) return 0;
    return std::fabs(std::fabs(std::cos(a1 - a2)) - 1) <= kGeoTolerance ? 1 : 0;
}

int CGeoLine::Union(const CGeoLine& o, CGeoLine& out) const
{
    if (IsDegenerate() || o.IsDegenerate()) return 0;
    double t0, t1;
    if (!ParameterOf(o.PointAt(0), t0, 0) || !ParameterOf(o.PointAt(1), t1, 0)) return 0;
    const CGeoPoint from = t0 >= 0 && t1 >= 0 ? PointAt(0) : PointAt(std::min(t0, t1));
    const CGeoPoint to = t0 <= 1 && t1 <= 1 ? PointAt(1) : PointAt(std::max(t0, t1));
    out = CGeoLine(from, to);
    return 1;
}

int CGeoLine::ExtendTo(const CGeoLine& o, int at_end, CGeoLine& out, int within_this) const
{
    CGeoPoint meet;
    if (!Intersect(o, meet)) return 0;
    double t;
    if (within_this && !ParameterOf(meet, t, 1)) return 0;
    if (o.ParameterOf(meet, t, 1)) return 0;
    if (!o.ParameterOf(meet, t, 0)) return 0;
    if (at_end) {
        if (t < 0) return 0;
        out = CGeoLine(o.PointAt(1), meet);
    } else {
        if (t > 1) return 0;
        out = CGeoLine(o.PointAt(0), meet);
    }
    return 1;
}

int CGeoLine::RotateAbout(double t, double angle, const CGeoPlacement& placement)
{
    if (IsDegenerate()) return 0;
    const CGeoPoint centre = PointAt(t);
    CGeoPoint a = PointAt(0), b = PointAt(1);
    if (!a.RotateAbout(centre, angle, placement) && a != centre) return 0;
    if (!b.RotateAbout(centre, angle, placement) && b != centre) return 0;
    SetPoints(a, b);
    return 1;
}

}  // namespace geo
