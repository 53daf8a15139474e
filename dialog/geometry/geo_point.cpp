// Points, vectors and points with a value.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry.h"

namespace geo {

namespace {

bool within(double a, double b) { return std::fabs(a - b) <= kGeoTolerance; }

// Direction cosines of the oblique drawing plane: 7 and 42 degrees, depth 0.7.
constexpr double kDrawingAngleX = -7.0 * kPi / 180.0;
constexpr double kDrawingAngleDepth = -42.0 * kPi / 180.0;
constexpr double kDrawingDepthFactor = 0.7;

// The in-plane rotation shared by points and directions: p is taken in the
// frame `frame`, its in-plane part turned by `angle`, and mapped back.
int rotate_in_frame(CGeoPoint& p, double angle, const CGeoPlacement& frame)
{
    CGeoPoint local;
    if (!frame.ToLocal(p, local)) return 0;
    const CGeoVector in_plane(local.x, local.y, 0);
    if (in_plane.IsZero()) return 0;
    double a0 = 0;
    in_plane.AngleInPlane(a0, WorldXY());
    const double r = in_plane.Length();
    const CGeoPoint turned(r * std::cos(a0 + angle), r * std::sin(a0 + angle), local.z);
    return frame.ToGlobal(turned, p);
}

}  // namespace

CGeoPoint& CGeoPoint::operator=(const CGeoPoint& o)
{
    x = o.x, y = o.y, z = o.z;
    return *this;
}

bool CGeoPoint::operator==(const CGeoPoint& o) const { return within(x, o.x) && within(y, o.y) && within(z, o.z); }

CGeoPoint& CGeoPoint::operator+=(const CGeoPoint& o)
{
    x += o.x, y += o.y, z += o.z;
    return *this;
}

CGeoPoint& CGeoPoint::operator-=(const CGeoPoint& o)
{
    x -= o.x, y -= o.y, z -= o.z;
    return *this;
}

CGeoPoint& CGeoPoint::operator*=(double f)
{
    x *= f, y *= f, z *= f;
    return *this;
}

CGeoPoint CGeoPoint::operator+(const CGeoPoint& o) const { return CGeoPoint(x + o.x, y + o.y, z + o.z); }
CGeoPoint CGeoPoint::operator-(const CGeoPoint& o) const { return CGeoPoint(x - o.x, y - o.y, z - o.z); }
CGeoPoint CGeoPoint::operator*(const CGeoPoint& o) const { return CGeoPoint(x * o.x, y * o.y, z * o.z); }
CGeoPoint CGeoPoint::operator*(double f) const { return CGeoPoint(x * f, y * f, z * f); }

void CGeoPoint::Set(double ax, double ay, double az) { x = ax, y = ay, z = az; }

void CGeoPoint::Get(double& ax, double& ay, double& az) const { ax = x, ay = y, az = z; }

double CGeoPoint::Length() const { return std::sqrt(x * x + y * y + z * z); }

double CGeoPoint::Distance(const CGeoPoint& o) const { return (*this - o).Length(); }

double CGeoPoint::Triple(const CGeoPoint& a, const CGeoPoint& b, const CGeoPoint& c)
{
    return CGeoVector(a).Dot(CGeoVector(b).Cross(CGeoVector(c)));
}

void CGeoPoint::ToDrawingPlane()
{
    // Turn so that z becomes y and y becomes -z, then project obliquely.
    const double tx = x, ty = z, tz = -y;
    x = std::cos(kDrawingAngleX) * tx - std::cos(kDrawingAngleDepth) * kDrawingDepthFactor * tz;
    y = ty + std::sin(kDrawingAngleX) * tx + std::sin(kDrawingAngleDepth) * kDrawingDepthFactor * tz;
    z = 0;
}

void CGeoPoint::SortMinMax(CGeoPoint& a, CGeoPoint& b)
{
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    if (a.z > b.z) std::swap(a.z, b.z);
}

void CGeoPoint::SortByAxis(CGeoPoint* points, int n, int axis)
{
    if (!points || n < 2) return;
    auto key = [axis](const CGeoPoint& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; ++i)
            for (int j = i - gap; j >= 0 && key(points[j]) > key(points[j + gap]); j -= gap)
                std::swap(points[j], points[j + gap]);
}

int CGeoPoint::RotateInPlane(double angle, const CGeoPlacement& placement)
{
    return rotate_in_frame(*this, angle, placement);
}

int CGeoPoint::RotateAbout(const CGeoPoint& pivot, double angle, const CGeoPlacement& placement)
{
    CGeoPoint d = *this - pivot;
    if (!rotate_in_frame(d, angle, placement.axes_only())) return 0;
    *this = pivot + d;
    return 1;
}

int CGeoPoint::IsOnSegment(const CGeoPoint& a, const CGeoPoint& b) const
{
    if (*this == a || *this == b) return 1;
    const double ab = a.Distance(b);
    if (ab < a.Distance(*this) || ab < b.Distance(*this)) return 0;
    double t = 0;
    return CGeoLine(a, b).ParameterOf(*this, t, 0);
}

int CGeoPoint::IsOnSegment(const CGeoLine& line) const { return IsOnSegment(line.StartPoint(), line.EndPoint()); }

int CGeoPoint::IsInside(const CGeoPolygon& polygon) const { return polygon.Contains(*this); }

CGeoVector& CGeoVector::operator=(const CGeoVector& v)
{
    x = v.x, y = v.y, z = v.z;
    return *this;
}

double CGeoVector::Dot(const CGeoVector& o) const { return x * o.x + y * o.y + z * o.z; }

CGeoVector CGeoVector::Cross(const CGeoVector& o) const
{
    return CGeoVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

double CGeoVector::Length(double f) const { return std::sqrt(x * x + y * y + z * z) * std::fabs(f); }

int CGeoVector::IsZero() const { return Length() <= kGeoTolerance ? 1 : 0; }

int CGeoVector::SetLength(double l)
{
    if (IsZero() || l <= kGeoTolerance) return 0;
    *this = *this * (l / Length());
    return 1;
}

CGeoPoint CGeoVector::ScaledPoint(double f) const { return CGeoPoint(x * f, y * f, z * f); }

int CGeoVector::AngleTo(const CGeoVector& o, double& angle) const
{
    const double la = Length(), lb = o.Length();
    if (la <= kGeoTolerance || lb <= kGeoTolerance) return 0;
    // Rounding can take the cosine a hair past 1.
    angle = std::acos(std::clamp(Dot(o) / (la * lb), -1.0, 1.0));
    return 1;
}

int CGeoVector::AngleInPlane(double& angle, const CGeoPlacement& placement) const
{
    if (placement.IsDegenerate()) return 0;
    CGeoPoint local;
    if (!placement.ToLocal(placement.O + *this, local)) return 0;
    const double lx = local.x, ly = local.y;
    if (std::sqrt(lx * lx + ly * ly) <= kGeoTolerance) return 0;
    double a;
    if (ly == 0) {
        a = lx >= 0 ? 0 : kPi;
    } else if (ly > 0) {
        a = lx > 0 ? std::atan(ly / lx) : lx == 0 ? kHalfPi : kPi - std::atan(ly / std::fabs(lx));
    } else if (ly < 0) {
        a = lx < 0 ? kPi + std::atan(ly / lx) : lx == 0 ? 1.5 * kPi : kTwoPi - std::atan(std::fabs(ly) / lx);
    } else {
        return 0;  // not a number
    }
    angle = a;
    return 1;
}

int CGeoVector::IsParallel(const CGeoVector& o, double& ratio) const
{
    if (IsZero()) return 0;
    double r;
    if (std::fabs(x) > kGeoTolerance)
        r = o.x / x;
    else if (std::fabs(y) > kGeoTolerance)
        r = o.y / y;
    else
        r = o.z / z;
    ratio = r;
    return (*this * r).EqualsWithin(o);
}

int CGeoVector::IsParallelWithin(const CGeoVector& o, double& ratio, double tolerance) const
{
    if (IsZero()) return 0;
    double r;
    if (std::fabs(x) > kGeoTolerance)
        r = o.x / x;
    else if (std::fabs(y) > kGeoTolerance)
        r = o.y / y;
    else
        r = o.z / z;
    ratio = r;
    return std::fabs(r * x - o.x) < tolerance && std::fabs(r * y - o.y) < tolerance &&
                   std::fabs(r * z - o.z) < tolerance
               ? 1
               : 0;
}

int CGeoVector::IsAxisParallel() const
{
    const int small =
        (std::fabs(x) <= kGeoTolerance) + (std::fabs(y) <= kGeoTolerance) + (std::fabs(z) <= kGeoTolerance);
    return small >= 2 ? 1 : 0;
}

int CGeoVector::TurnDirection(const CGeoVector& o, int& code, const CGeoPlacement& placement) const
{
    double a1, a2;
    if (!AngleInPlane(a1, placement) || !o.AngleInPlane(a2, placement)) return 0;
    double d = a2 - a1;
    if (d < 0) d += kTwoPi;
    if (d >= kTwoPi) d -= kTwoPi;
    code = d <= kPi ? 0 : 2;
    return 1;
}

int CGeoVector::Perpendicular(CGeoVector& result, double length, const CGeoPlacement& placement) const
{
    CGeoPoint turned(*this);
    if (!rotate_in_frame(turned, length > 0 ? kHalfPi : -kHalfPi, placement.axes_only())) return 0;
    CGeoVector r(turned);
    if (!r.SetLength(std::fabs(length))) return 0;
    result = r;
    return 1;
}

int CGeoVector::EqualsWithin(const CGeoVector& o) const
{
    return within(x, o.x) && within(y, o.y) && within(z, o.z) ? 1 : 0;
}

CGeoPointValue& CGeoPointValue::operator=(const CGeoPointValue& o)
{
    x = o.x, y = o.y, z = o.z, w = o.w;
    return *this;
}

bool CGeoPointValue::operator==(const CGeoPointValue& o) const { return CGeoPoint::operator==(o) && within(w, o.w); }

CGeoPointValue& CGeoPointValue::operator+=(const CGeoPoint& o)
{
    CGeoPoint::operator+=(o);
    return *this;
}

CGeoPointValue& CGeoPointValue::operator-=(const CGeoPoint& o)
{
    CGeoPoint::operator-=(o);
    return *this;
}

CGeoPointValue CGeoPointValue::operator+(const CGeoPoint& o) const
{
    return CGeoPointValue(x + o.x, y + o.y, z + o.z, w);
}
CGeoPointValue CGeoPointValue::operator-(const CGeoPoint& o) const
{
    return CGeoPointValue(x - o.x, y - o.y, z - o.z, w);
}

void CGeoPointValue::Set(double ax, double ay, double az, double aw) { x = ax, y = ay, z = az, w = aw; }

}  // namespace geo
