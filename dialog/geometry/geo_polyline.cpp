// Polylines whose segments are straight or circular (bulge w = tan(theta/4),
// w > 0 puts the arc on the right of the segment's direction).
#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace geo {

CGeoPolyline::CGeoPolyline(const CGeoPolyline& o) : CGeoPlacement(kTypePolyline), vertices(o.vertices)
{
    SetFromVectors(o.O, o.X, o.Y);
}

CGeoPolyline& CGeoPolyline::operator=(const CGeoPolyline& o)
{
    SetFromVectors(o.O, o.X, o.Y);
    vertices = o.vertices;
    return *this;
}

CGeoLine CGeoPolyline::chord_line(int i) const { return CGeoLine(vertices[i], vertices[i + 1]); }

CGeoLine CGeoPolyline::global_chord(int i) const
{
    CGeoPoint a = vertices[i], b = vertices[i + 1];
    ToGlobal(a);
    ToGlobal(b);
    return CGeoLine(a, b);
}

int CGeoPolyline::SegmentType(int i) const
{
    if (!is_segment(i) || chord_line(i).IsDegenerate()) return 0;
    return std::fabs(vertices[i].w) <= kGeoTolerance ? kTypeLine : kTypeArc;
}

int CGeoPolyline::GetSegmentArc(int i, CGeoArc& arc) const
{
    if (SegmentType(i) != kTypeArc) return 0;
    const CGeoLine chord = chord_line(i);
    const double half_chord = chord.Length() / 2;
    // The sagitta runs from the chord's midpoint to the arc's midpoint.
    CGeoLine sagitta;
    if (!chord.PerpendicularAt(sagitta, 0.5, -vertices[i].w * half_chord, WorldXY())) return 0;
    const double s = sagitta.Length();
    const double r = (s + half_chord * half_chord / s) / 2;
    const CGeoPoint arc_mid = sagitta.EndPoint();
    const CGeoPoint centre_local = arc_mid + (sagitta.StartPoint() - arc_mid) * (r / s);

    CGeoPoint centre;
    CGeoPoint x_dir, y_dir;
    if (!ToGlobal(centre_local, centre)) return 0;
    const CGeoPlacement directions = axes_only();
    directions.ToGlobal(chord.D, x_dir);
    directions.ToGlobal(sagitta.D, y_dir);
    CGeoArc result;
    result.Set(CGeoPlacement(centre, centre + x_dir, centre + y_dir), r, 0, kTwoPi);
    CGeoPoint start_vertex = vertices[i], end_vertex = vertices[i + 1];
    ToGlobal(start_vertex);
    ToGlobal(end_vertex);
    double a1, a0;
    if (!result.ParameterOf(end_vertex, a1, 0) || !result.ParameterOf(start_vertex, a0, 0)) return 0;
    result.SetRadiusAndAngles(r, a1, a0 - a1);
    arc = result;
    return 1;
}

int CGeoPolyline::SetSegmentRadius(int i, double r)
{
    if (!is_segment(i) || std::fabs(r) <= kGeoTolerance || chord_line(i).IsDegenerate()) return 0;
    const double half_chord = chord_line(i).Length() / 2;
    const double ar = std::fabs(r);
    const double h = ar > half_chord ? std::sqrt(r * r - half_chord * half_chord) : 0.0;
    const double bulge = (ar - h) / half_chord;
    vertices[i].w = r >= 0 ? -bulge : bulge;
    return 1;
}

double CGeoPolyline::SegmentLength(int i) const
{
    switch (SegmentType(i)) {
    case kTypeArc: {
        CGeoArc arc;
        return GetSegmentArc(i, arc) ? arc.radius * arc.sweep : 0.0;
    }
    case kTypeLine:
        return chord_line(i).Length();
    default:
        return 0.0;
    }
}

int CGeoPolyline::PointOnSegment(int i, double t, CGeoPoint& point) const
{
    if (!is_segment(i)) return 0;
    CGeoArc arc;
    if (SegmentType(i) == kTypeArc && GetSegmentArc(i, arc)) {
        CGeoPoint start_vertex = vertices[i];
        ToGlobal(start_vertex);
        if (arc.StartPoint() != start_vertex) t = 1 - t;
        point = arc.PointAtAngle(t * arc.sweep);
        return 1;
    }
    point = global_chord(i).PointAt(t);
    return 1;
}

int CGeoPolyline::ShortestExtension(const CGeoLine& line, int at_end, CGeoLine& out) const
{
    if (IsDegenerate() || vertices.size() < 2 || line.IsDegenerate()) return 0;
    bool found = false;
    CGeoLine best;
    for (int i = 0; i < SegmentCount(); ++i) {
        CGeoLine extension;
        bool ok = false;
        CGeoArc arc;
        if (SegmentType(i) == kTypeArc)
            ok = GetSegmentArc(i, arc) && arc.ExtendTo(line, at_end, extension);
        else if (SegmentType(i) == kTypeLine)
            ok = global_chord(i).ExtendTo(line, at_end, extension, 1);
        if (ok && (!found || extension.Length() < best.Length())) found = true, best = extension;
    }
    if (!found) return 0;
    out = best;
    return 1;
}

int CGeoPolyline::NearestStraightSegment(const CGeoPoint& p, CGeoLine& out) const
{
    bool found = false;
    double best_distance = 0;
    CGeoLine best;
    for (int i = 0; i < SegmentCount(); ++i) {
        if (SegmentType(i) != kTypeLine) continue;
        const CGeoLine segment = global_chord(i);
        CGeoPoint foot;
        double distance = 0, t = 0;
        if (!segment.ClosestPoint(p, foot, &distance) || !segment.ParameterOf(foot, t, 1)) continue;
        if (!found || distance < best_distance) found = true, best_distance = distance, best = segment;
    }
    if (!found) return 0;
    out = best;
    return 1;
}

int CGeoPolyline::Discretize(std::vector<CGeoPoint>& points, int k) const
{
    if (IsDegenerate() || vertices.size() < 2) return 0;
    int count = 0;
    for (int i = 0; i < SegmentCount(); ++i) {
        CGeoPoint start_vertex = vertices[i], end_vertex = vertices[i + 1];
        ToGlobal(start_vertex);
        ToGlobal(end_vertex);
        CGeoArc arc;
        if (SegmentType(i) == kTypeArc && GetSegmentArc(i, arc)) {
            const size_t first = points.size();
            int m = arc.Discretize(points, k);
            if (m <= 0) continue;
            // The arc runs from the segment's end; put its points in the
            // polyline's direction, and drop the point the previous segment
            // already gave.
            if (points[first] != start_vertex)
                std::reverse(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
            if (count > 0) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(first));
                --m;
            }
            count += m;
        } else {
            if (count == 0) points.push_back(start_vertex), ++count;
            points.push_back(end_vertex), ++count;
        }
    }
    return count;
}

}  // namespace geo
