// Placements: a local frame and at the same time a plane with a unit
// parallelogram (origin O, directions X and Y as given).
#include <cmath>

#include "geometry.h"

namespace geo {

namespace {

// Direction cosines of one axis: the column of the local-to-global matrix.
// An axis too short to give a direction leaves a zero column.
void set_axis_column(CGeoMatrix& m, int column, const CGeoVector& axis)
{
    const double l = axis.Length();
    const bool usable = l > kGeoTolerance;
    m.m[0][column] = usable ? axis.x / l : 0.0;
    m.m[1][column] = usable ? axis.y / l : 0.0;
    m.m[2][column] = usable ? axis.z / l : 0.0;
}

}  // namespace

CGeoPlacement::CGeoPlacement(const CGeoPlacement& o)
    : CGeoObject(kTypePlacement),
      O(o.O),
      X(o.X),
      Y(o.Y),
      ToGlobalMatrix(o.ToGlobalMatrix),
      ToLocalMatrix(o.ToLocalMatrix)
{
}

CGeoPlacement& CGeoPlacement::operator=(const CGeoPlacement& o)
{
    SetFromVectors(o.O, o.X, o.Y);
    return *this;
}

void CGeoPlacement::SetFromPoints(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2)
{
    O = p0, X = p1 - p0, Y = p2 - p0;
    Update();
}

void CGeoPlacement::SetFromVectors(const CGeoPoint& o, const CGeoPoint& xd, const CGeoPoint& yd)
{
    O = o, X = xd, Y = yd;
    Update();
}

void CGeoPlacement::SetPrincipal(int index, const CGeoPoint& origin)
{
    O = origin;
    if (index == 0)
        X = CGeoVector(1, 0, 0), Y = CGeoVector(0, 1, 0);
    else if (index == 1)
        X = CGeoVector(0, 0, 1), Y = CGeoVector(1, 0, 0);
    else
        X = CGeoVector(0, 1, 0), Y = CGeoVector(0, 0, 1);
    Update();
}

int CGeoPlacement::Update()
{
    const CGeoVector z = X.Cross(Y);
    const CGeoVector y_in_plane = z.Cross(X);
    ToGlobalMatrix.SetIdentity();
    set_axis_column(ToGlobalMatrix, 0, X);
    set_axis_column(ToGlobalMatrix, 1, y_in_plane);
    set_axis_column(ToGlobalMatrix, 2, z);
    ToGlobalMatrix.m[0][3] = O.x, ToGlobalMatrix.m[1][3] = O.y, ToGlobalMatrix.m[2][3] = O.z;
    return ToGlobalMatrix.Invert(ToLocalMatrix);
}

int CGeoPlacement::IsDegenerate() const
{
    if (X.Length() <= kGeoTolerance || Y.Length() <= kGeoTolerance) return 1;
    double r;
    return X.IsParallel(Y, r);
}

int CGeoPlacement::ToGlobal(const CGeoPoint& local, CGeoPoint& global) const
{
    if (IsDegenerate()) return 0;
    global = ToGlobalMatrix.Transform(local);
    return 1;
}

int CGeoPlacement::ToLocal(const CGeoPoint& global, CGeoPoint& local) const
{
    if (IsDegenerate()) return 0;
    local = ToLocalMatrix.Transform(global);
    return 1;
}

CGeoPlacement CGeoPlacement::axes_only() const { return CGeoPlacement(CGeoVector(), X, Y); }

CGeoPoint CGeoPlacement::PointAt(double u, double v) const { return O + X * u + Y * v; }

int CGeoPlacement::PlaneCoordinates(const CGeoPoint& p, double& u, double& v) const
{
    const CGeoLine along_x(O, X);
    const CGeoLine back_along_y(CGeoVector(p), Y * -1.0);
    CGeoPoint meet;
    if (!along_x.Intersect(back_along_y, meet)) return 0;
    double pu, pv;
    if (!along_x.IntersectionParameter(back_along_y, pu) || !back_along_y.IntersectionParameter(along_x, pv)) return 0;
    u = pu, v = pv;
    return 1;
}

int CGeoPlacement::IntersectLine(const CGeoLine& line, CGeoPoint& point) const
{
    if (IsDegenerate() || line.IsDegenerate()) return 0;
    const CGeoVector n = X.Cross(Y);
    const double den = line.D.Dot(n);
    if (std::fabs(den) <= kGeoTolerance) return 0;
    const double t = (O - line.S).Dot(n) / den;
    point = line.PointAt(t);
    return 1;
}

int CGeoPlacement::NormalAt(double u, double v, CGeoLine& out) const
{
    if (IsDegenerate()) return 0;
    out = CGeoLine(CGeoVector(PointAt(u, v)), X.Cross(Y));
    return 1;
}

int CGeoPlacement::Perpendicular(const CGeoPoint& p, CGeoLine& out) const
{
    if (IsDegenerate()) return 0;
    CGeoPoint foot;
    if (!IntersectLine(CGeoLine(CGeoVector(p), X.Cross(Y)), foot)) return 0;
    out = CGeoLine(p, foot);
    return 1;
}

int CGeoPlacement::SignedDistance(const CGeoPoint& p, double& distance) const
{
    CGeoPoint local;
    if (!ToLocal(p, local)) return 0;
    distance = local.z;
    return 1;
}

int CGeoPlacement::DistanceToLine(const CGeoLine& line, double& distance) const
{
    if (IsDegenerate() || line.IsDegenerate()) return 0;
    CGeoPoint meet;
    if (IntersectLine(line, meet)) {
        distance = 0;
        return 1;
    }
    return SignedDistance(line.S, distance);
}

int CGeoPlacement::AngleToLine(const CGeoLine& line, double& angle) const
{
    if (IsDegenerate() || line.IsDegenerate()) return 0;
    CGeoPoint q, local;
    if (IntersectLine(line, q) && ToLocal(q + line.D, local))
        angle = std::asin(std::min(1.0, std::fabs(local.z) / line.D.Length()));
    else
        angle = 0;
    return 1;
}

int CGeoPlacement::AngleToPlacement(const CGeoPlacement& other, double& angle) const
{
    if (IsDegenerate() || other.IsDegenerate()) return 0;
    double a0;
    if (!X.Cross(Y).AngleTo(other.X.Cross(other.Y), a0)) {
        angle = 0;
        return 1;
    }
    if (a0 - kHalfPi >= kGeoTolerance)
        angle = a0 - kHalfPi;
    else
        angle = a0 > 0 ? a0 + kHalfPi : -kHalfPi;
    return 1;
}

int CGeoPlacement::ProjectLine(const CGeoLine& line, CGeoLine& out) const
{
    if (IsDegenerate() || line.IsDegenerate()) return 0;
    CGeoPoint a, b;
    ToLocal(line.PointAt(0), a);
    ToLocal(line.PointAt(1), b);
    a.z = 0, b.z = 0;
    ToGlobal(a);
    ToGlobal(b);
    const CGeoLine projected(a, b);
    if (projected.IsDegenerate()) return 0;
    out = projected;
    return 1;
}

int CGeoPlacement::ProjectAndMergeLines(std::vector<CGeoLine>& lines) const
{
    if (IsDegenerate()) return 0;
    for (CGeoLine& l : lines) ProjectLine(l, l);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size();) {
            CGeoLine joined;
            if (lines[i].Union(lines[j], joined) &&
                joined.Length() - (lines[i].Length() + lines[j].Length()) <= kGeoTolerance) {
                lines[i] = joined;
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
    return 1;
}

int CGeoPlacement::TraceOfPlane(const CGeoPlacement& other, CGeoLine& out) const
{
    if (IsDegenerate() || other.IsDegenerate()) return 0;
    const CGeoPoint a = O + other.X, b = O + other.Y;
    double u, v;
    if (PlaneCoordinates(a, u, v) && PlaneCoordinates(b, u, v)) return 0;
    const CGeoLine ab(a, b);
    CGeoPoint q;
    if (IntersectLine(ab, q)) {
        const CGeoLine trace(O, q);
        if (trace.IsDegenerate()) return 0;
        out = trace;
        return 1;
    }
    return ProjectLine(ab, out);
}

int CGeoPlacement::GetEdges(std::vector<CGeoLine>& edges) const
{
    edges.clear();
    const CGeoPoint ox = O + X, oy = O + Y, oxy = O + X + Y;
    edges.emplace_back(O, ox);
    edges.emplace_back(O, oy);
    edges.emplace_back(ox, oxy);
    edges.emplace_back(oy, oxy);
    return 1;
}

int CGeoPlacement::CutByPlane(const CGeoPlacement& other, CGeoLine& out) const
{
    std::vector<CGeoLine> edges;
    GetEdges(edges);
    std::vector<CGeoPoint> points;
    std::vector<int> edge_of;
    for (int k = 0; k < 4; ++k) {
        CGeoPoint p;
        if (other.IntersectLine(edges[k], p)) points.push_back(p), edge_of.push_back(k);
    }
    if (points.size() < 2) return 0;
    if (points.size() > 2) {
        std::vector<CGeoPoint> inside;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].IsOnSegment(edges[edge_of[i]])) inside.push_back(points[i]);
        if (inside.size() == 2) points = inside;
    }
    out = CGeoLine(points[0], points[1]);
    return 1;
}

int CGeoPlacement::SegmentMissesPlane(const CGeoPoint& a, const CGeoPoint& b) const
{
    CGeoPoint test = WorldOrigin();
    CGeoPoint meet;
    if (IntersectLine(CGeoLine(a, b), meet)) test = meet;
    return test.IsOnSegment(a, b) ? 0 : 1;
}

void CGeoPlacement::Transform(const CGeoMatrix& m)
{
    const CGeoPoint o = m.Transform(O), ox = m.Transform(O + X), oy = m.Transform(O + Y);
    SetFromPoints(o, ox, oy);
}

void CGeoPlacement::Translate(double dx, double dy, double dz)
{
    CGeoMatrix m;
    m.Translate(dx, dy, dz);
    Transform(m);
}

void CGeoPlacement::Scale(double sx, double sy, double sz)
{
    CGeoMatrix m;
    m.Scale(sx, sy, sz);
    Transform(m);
}

void CGeoPlacement::Rotate(double ax, double ay, double az)
{
    CGeoMatrix m;
    m.Rotate(ax, ay, az);
    Transform(m);
}

}  // namespace geo
