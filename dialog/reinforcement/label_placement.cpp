// Label placement on bands beside a reference line.
#include "label_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Labels of one drawing never stack higher than this; a label that finds no
// free band below it takes the highest one.
constexpr int kMaxLevel = 10000;

int64_t cross(const LabelPoint& o, const LabelPoint& a, const LabelPoint& b)
{
    return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

// True when the edges of one convex box separate the other from it: every
// corner of the other lies on or beyond the edge's outer side, so the two
// share no area (boxes that only touch do not overlap).
bool separated_by_edges(const CLabelBox& a, const CLabelBox& b)
{
    int64_t orientation = 0;
    for (int i = 0; i < 4 && orientation == 0; ++i)
        orientation = cross(a.corners[i], a.corners[(i + 1) % 4], a.corners[(i + 2) % 4]);
    const int sign = orientation >= 0 ? 1 : -1;
    for (int i = 0; i < 4; ++i) {
        bool allOutside = true;
        for (const LabelPoint& p : b.corners)
            if (sign * cross(a.corners[i], a.corners[(i + 1) % 4], p) > 0) {
                allOutside = false;
                break;
            }
        if (allOutside) return true;
    }
    return false;
}

// Left and right edge of a box's bounds.
std::pair<int64_t, int64_t> horizontal_bounds(const CLabelBox& box)
{
    int64_t left = box.corners[0].x, right = left;
    for (const LabelPoint& p : box.corners) {
        left = std::min<int64_t>(left, p.x);
        right = std::max<int64_t>(right, p.x);
    }
    return {left, right};
}

// Whether the box covers a box of the level; boxes whose bounds lie apart
// cannot (touching bounds are still compared).
bool clashes_on_level(const CLabelPlacer& placer, int level, const CLabelBox& box)
{
    if (level < 1 || std::size_t(level) > placer.index.size()) return false;
    const CLabelPlacer::Level& on = placer.index[std::size_t(level) - 1];
    const auto [left, right] = horizontal_bounds(box);
    for (auto it = on.byLeft.lower_bound(left - on.widest); it != on.byLeft.end() && it->first <= right; ++it)
        if (box.Overlaps(placer.boxes[std::size_t(it->second)])) return true;
    return false;
}

}  // namespace

void CLabelBox::FromCoords(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4,
                           int64_t y4)
{
    const int64_t v[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    for (int i = 0; i < 4; ++i)
        corners[i] = {static_cast<int32_t>(v[2 * i] / 100), static_cast<int32_t>(v[2 * i + 1] / 100)};
}

bool CLabelBox::IsDegenerate() const
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (corners[i].x == corners[j].x && corners[i].y == corners[j].y) return true;
    return false;
}

bool CLabelBox::SameCorners(const CLabelBox& other) const
{
    for (const LabelPoint& p : corners) {
        bool found = false;
        for (const LabelPoint& q : other.corners) found = found || (p.x == q.x && p.y == q.y);
        if (!found) return false;
    }
    return true;
}

bool CLabelBox::Overlaps(const CLabelBox& other) const
{
    if (IsDegenerate() || other.IsDegenerate()) return false;
    if (SameCorners(other)) return true;
    return !separated_by_edges(*this, other) && !separated_by_edges(other, *this);
}

double LineAngle(double x1, double y1, double x2, double y2) { return std::atan2(y1 - y2, x2 - x1); }

void CLabelBox::BoxAlongLine(const int64_t q1[2], const int64_t q2[2], int64_t offset, int64_t height, int64_t out[8])
{
    const double a = LineAngle(double(q1[0]), double(q1[1]), double(q2[0]), double(q2[1]));
    const double nx = -std::sin(a), ny = -std::cos(a);
    const double near = double(offset), far = double(offset + height);
    out[0] = int64_t(q1[0] + near * nx);
    out[1] = int64_t(q1[1] + near * ny);
    out[2] = int64_t(q1[0] + far * nx);
    out[3] = int64_t(q1[1] + far * ny);
    out[4] = int64_t(q2[0] + near * nx);
    out[5] = int64_t(q2[1] + near * ny);
    out[6] = int64_t(q2[0] + far * nx);
    out[7] = int64_t(q2[1] + far * ny);
}

double PlaceLabelAlongLine(CLabelPlacer& placer, const double p1in[2], const double p2in[2], double lineLength,
                           double from, double to, double labelHeight)
{
    if (from > to) std::swap(from, to);
    const double* p1 = p1in;
    const double* p2 = p2in;
    if (p1[0] > p2[0]) std::swap(p1, p2);
    const int64_t a1[2] = {int64_t(p1[0] * 10000), int64_t(p1[1] * 10000)};
    const int64_t a2[2] = {int64_t(p2[0] * 10000), int64_t(p2[1] * 10000)};
    const int64_t height = int64_t(labelHeight * 10000);
    const double ratio = lineLength > 0.0 ? std::hypot(double(a2[0] - a1[0]), double(a2[1] - a1[1])) / lineLength : 0.0;
    const double a = LineAngle(double(a1[0]), double(a1[1]), double(a2[0]), double(a2[1]));
    const int64_t q1[2] = {int64_t(a1[0] + from * ratio * std::cos(a)), int64_t(a1[1] - from * ratio * std::sin(a))};
    const int64_t q2[2] = {int64_t(a1[0] + to * ratio * std::cos(a)), int64_t(a1[1] - to * ratio * std::sin(a))};
    const std::array<int64_t, 5> geometry = {q1[0], q1[1], q2[0], q2[1], height};
    int& lastLevel = placer.lastLevelOfGeometry[geometry];
    int level = std::max(lastLevel, 1);
    int64_t offset = height * (level - 1);
    CLabelBox candidate;
    for (;;) {
        int64_t c[8];
        CLabelBox::BoxAlongLine(q1, q2, offset, height, c);
        candidate.FromCoords(c[0], c[1], c[2], c[3], c[6], c[7], c[4], c[5]);
        if (!clashes_on_level(placer, level, candidate) || level >= kMaxLevel) break;
        ++level;
        offset += height;
    }
    if (placer.count >= static_cast<int>(placer.boxes.size())) {
        placer.boxes.resize(placer.boxes.size() + 100);
        placer.levels.resize(placer.levels.size() + 100);
    }
    lastLevel = level;
    placer.boxes[std::size_t(placer.count)] = candidate;
    placer.levels[std::size_t(placer.count)] = level;
    if (placer.index.size() < std::size_t(level)) placer.index.resize(std::size_t(level));
    CLabelPlacer::Level& on = placer.index[std::size_t(level) - 1];
    const auto [left, right] = horizontal_bounds(candidate);
    on.byLeft.emplace(left, placer.count);
    on.widest = std::max(on.widest, right - left);
    ++placer.count;
    return double(offset) * 0.0001;
}

double PlaceLabelOnAxis(CLabelPlacer& placer, double lineStart, double lineEnd, double from, double to,
                        double labelHeight, double margin)
{
    const double p1[2] = {lineStart, 0.0}, p2[2] = {lineEnd, 0.0};
    return PlaceLabelAlongLine(placer, p1, p2, std::fabs(lineEnd - lineStart), std::min(from, to) - margin / 2,
                               std::max(from, to) + margin / 2, labelHeight);
}
