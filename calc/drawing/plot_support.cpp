// Numbers, geometry, label regions and the label search of the drawings.
#include "plot_support.h"

#include <algorithm>
#include <cmath>

// ---- numeric helpers --------------------------------------------------------------------

int VergleicheIntReal(const void* p, const void* q)
{
    const auto* a = static_cast<const IntRealRecord*>(p);
    const auto* b = static_cast<const IntRealRecord*>(q);
    if (a->key != b->key) return a->key < b->key ? -1 : 1;
    if (a->value < b->value) return -1;
    if (a->value > b->value) return 1;
    return 0;
}

// ---- geometry ---------------------------------------------------------------------------

double Abstand(int x1, int y1, int x2, int y2)
{
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double Winkel(int x1, int y1, int x2, int y2) { return std::atan2(double(y1) - y2, double(x2) - x1); }

double WinkelGrad(int x1, int y1, int x2, int y2) { return Winkel(x1, y1, x2, y2) * kDegreesPerRadian; }

int IsNahe(int x1, int y1, int x2, int y2, int tol)
{
    return std::abs(x1 - x2) <= tol && std::abs(y1 - y2) <= tol ? 1 : 0;
}

OffsetAxis::OffsetAxis(int x1, int y1, double angle)
    : x1_(x1),
      y1_(y1),
      cosAlong_(std::cos(angle)),
      sinAlong_(std::sin(angle)),
      cosAcross_(std::cos(kQuarterTurn - angle)),
      sinAcross_(std::sin(kQuarterTurn - angle))
{
}

PlotPoint OffsetAxis::point_at(int along, int across) const
{
    const int xa = static_cast<int>(x1_ + along * cosAlong_);
    const int ya = static_cast<int>(y1_ - along * sinAlong_);
    return {static_cast<int>(xa + across * cosAcross_), static_cast<int>(ya + across * sinAcross_)};
}

PlotPoint& PunktVersetztWinkel(PlotPoint& out, int x1, int y1, double angle, int along, int across)
{
    out = OffsetAxis(x1, y1, angle).point_at(along, across);
    return out;
}

PlotPoint& PunktVersetzt(PlotPoint& out, int x1, int y1, int x2, int y2, int along, int across)
{
    return PunktVersetztWinkel(out, x1, y1, Winkel(x1, y1, x2, y2), along, across);
}

int PunkteParallel(int x1, int y1, int x2, int y2, int along, int across, int length, PlotPoint& p1, PlotPoint& p2)
{
    if (length < 0) return 0;
    PunktVersetzt(p1, x1, y1, x2, y2, along, across);
    PunktVersetzt(p2, x1, y1, x2, y2, along + length, across);
    return 1;
}

PlotPoint& Lotfusspunkt(PlotPoint& out, int x1, int y1, int x2, int y2, int x3, int y3)
{
    const bool vertical1 = x1 == x2;
    const double m1 = vertical1 ? 0.0 : double((y2 - y1) / (x2 - x1));
    const double c1 = y1 - m1 * x1;
    const double theta = Winkel(x1, y1, x2, y2);
    const double m2 = std::tan(theta - kQuarterTurn);
    const double c2 = y3 - m2 * x3;
    const bool vertical2 = std::fabs(std::atan(m2) * kDegreesPerRadian) > 89.0;
    if (!vertical1 && !vertical2 && std::fabs(m1 - m2) <= 0.001) {
        out = {0, 0};
        return out;
    }
    double x = 0, y = 0;
    if (vertical1 && x1 != 0) {
        x = x1;
        y = m2 * x + c2;
    } else if (vertical2 && x3 != 0) {
        x = x3;
        y = m1 * x + c1;
    } else if (vertical1) {
        x = x1;
        y = m2 * x + c2;
    } else if (vertical2) {
        x = x3;
        y = m1 * x + c1;
    } else {
        x = (c1 - c2) / (m2 - m1);
        y = (m2 * c1 - m1 * c2) / (m2 - m1);
    }
    out = {static_cast<int>(x), static_cast<int>(y)};
    return out;
}

PlotPoint& Interpoliere(PlotPoint& out, int x1, int y1, int x2, int y2, double t)
{
    out = {static_cast<int>(x1 + t * (x2 - x1)), static_cast<int>(y1 + t * (y2 - y1))};
    return out;
}

// ---- label regions ------------------------------------------------------------------------

int RectsOverlap(const PlotRect& a, const PlotRect& b)
{
    const int al = std::min(a.left, a.right), ar = std::max(a.left, a.right);
    const int at = std::min(a.top, a.bottom), ab = std::max(a.top, a.bottom);
    const int bl = std::min(b.left, b.right), br = std::max(b.left, b.right);
    const int bt = std::min(b.top, b.bottom), bb = std::max(b.top, b.bottom);
    return std::max(al, bl) < std::min(ar, br) && std::max(at, bt) < std::min(ab, bb) ? 1 : 0;
}

C1PlotRegion& C1PlotRegion::SetPoints(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int)
{
    const int c[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    for (int i = 0; i < 4; ++i)
        p_[i] = {static_cast<int32_t>(c[2 * i] * 0.01), static_cast<int32_t>(c[2 * i + 1] * 0.01)};
    Update();
    return *this;
}

void C1PlotRegion::Update()
{
    degenerate_ = false;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) degenerate_ = degenerate_ || p_[i] == p_[j];
    box_ = {p_[0].x, p_[0].y, p_[0].x, p_[0].y};
    for (const auto& p : p_) {
        box_.left = std::min(box_.left, p.x);
        box_.top = std::min(box_.top, p.y);
        box_.right = std::max(box_.right, p.x);
        box_.bottom = std::max(box_.bottom, p.y);
    }
}

C1PlotRegion& C1PlotRegion::SetRect(int left, int top, int right, int bottom, int reserved)
{
    return SetPoints(left, top, right, top, right, bottom, left, bottom, reserved);
}

void C1PlotRegion::Clear()
{
    // Four equal corners: degenerate, with the empty box at the origin.
    for (auto& p : p_) p = {0, 0};
    box_ = {0, 0, 0, 0};
    degenerate_ = true;
}

int C1PlotRegion::IsDegenerate() const { return degenerate_ ? 1 : 0; }

int C1PlotRegion::IsSame(const C1PlotRegion& other) const
{
    if (box_.left != other.box_.left || box_.top != other.box_.top || box_.right != other.box_.right ||
        box_.bottom != other.box_.bottom)
        return 0;
    for (const auto& p : p_)
        if (std::find(std::begin(other.p_), std::end(other.p_), p) == std::end(other.p_)) return 0;
    return 1;
}

namespace {

// Projections of both quadrilaterals on the normals of each edge: a gap (or
// mere touching) on one axis separates them. The quadrilaterals of the
// drawings are convex.
bool separated(const PlotPoint* a, const PlotPoint* b)
{
    for (int i = 0; i < 4; ++i) {
        const PlotPoint& p = a[i];
        const PlotPoint& q = a[(i + 1) % 4];
        const double nx = double(q.y) - p.y, ny = double(p.x) - q.x;
        if (nx == 0 && ny == 0) continue;
        double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
        for (int k = 0; k < 4; ++k) {
            const double da = nx * a[k].x + ny * a[k].y, db = nx * b[k].x + ny * b[k].y;
            amin = std::min(amin, da);
            amax = std::max(amax, da);
            bmin = std::min(bmin, db);
            bmax = std::max(bmax, db);
        }
        if (amax <= bmin || bmax <= amin) return true;
    }
    return false;
}

}  // namespace

int C1PlotRegion::Overlaps(const C1PlotRegion& other) const
{
    if (boxes_apart(box_, other.box_)) return 0;
    if (IsDegenerate() || other.IsDegenerate()) return 0;
    if (IsSame(other)) return 1;
    // Areas whose bounding boxes do not overlap do not overlap.
    if (box_.right <= other.box_.left || other.box_.right <= box_.left || box_.bottom <= other.box_.top ||
        other.box_.bottom <= box_.top)
        return 0;
    return separated(p_, other.p_) || separated(other.p_, p_) ? 0 : 1;
}

void C1PlotRegionList::Reset()
{
    capacity_ = 501;
    last_ = -1;
    regions_.clear();
}

int C1PlotRegionList::Add(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int restart)
{
    C1PlotRegion region;
    region.SetPoints(x1, y1, x2, y2, x3, y3, x4, y4);
    if (restart != 0) {
        const int overlapped = last_ >= 0 ? regions_[0].Overlaps(region) : 0;
        regions_.assign(1, region);
        last_ = 0;
        return overlapped;
    }
    for (int i = 0; i <= last_; ++i)
        if (!boxes_apart(regions_[i].Box(), region.Box()) && regions_[i].Overlaps(region)) return 1;
    ++last_;
    if (last_ >= capacity_) capacity_ += 20;
    regions_.push_back(region);
    return 0;
}

// ---- state lines ----------------------------------------------------------------------

int find_label_peak(const ZustandsLinie& line, int start, int kind, int direction)
{
    constexpr double kNoNeighbour = 1e300;
    const int count = line.point_count();
    const double largest = std::max(std::fabs(line.Zmax), std::fabs(line.Zmin));
    const double floor = 0.001 * largest;
    auto magnitude = [&](int i) { return std::fabs(line.GetZ(i)); };
    const int step = direction == 1 ? 1 : -1;
    for (int i = start + step; i >= 0 && i < count; i += step) {
        const bool hasPrev = i > 0, hasNext = i + 1 < count;
        if (kind == 4) {
            if (hasPrev && std::fabs(line.GetZ(i) - line.GetZ(i - 1)) > 0.05 * largest &&
                std::fabs(line.GetX(i) - line.GetX(i - 1)) < 1e-6)
                return i;
            continue;
        }
        if (magnitude(i) <= floor) continue;
        const double z = magnitude(i);
        const double prev = hasPrev ? magnitude(i - 1) : (kind == 1 ? -kNoNeighbour : kNoNeighbour);
        const double next = hasNext ? magnitude(i + 1) : (kind == 1 ? -kNoNeighbour : kNoNeighbour);
        if (kind == 1 && z >= prev && z >= next && (z > prev || z > next)) return i;
        if (kind == 2 && z <= prev && z <= next && (z < prev || z < next)) return i;
    }
    return -1;
}
