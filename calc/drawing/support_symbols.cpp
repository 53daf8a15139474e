// The support, hinge, spring, settlement and section-mark symbols, drawn as
// vector primitives into the rectangle a picture gives them. They stand for
// the named pictures "BITMAP_AUFL<code>", "BITMAP_GELE", "BITMAP_NIVO_FEDER",
// "BITMAP_SENKUNG" and "BITMAP_SCHNITTH".
//
// Support codes (the hundreds give the orientation: 1xx horizontal beam, 2xx
// vertical beam, drawn turned by a quarter; the rest is the kind):
//   1 pinned, 2 roller, 3/4 clamped first/last support (wall on the left /
//   right), 5/6 clamped and sliding first/last, 7/8 clamped inner support
//   (fixed/sliding), 51/52 spring support, 53 to 58 spring and clamped as 3 to
//   8, 102 horizontal restraint only, 9/10 upper column end hinged/clamped,
//   11/12 lower column end hinged/clamped; 0 draws nothing.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "plot.h"

namespace {

// Unit coordinates of the rectangle: u to the right, v downwards, both 0..1;
// turned by a quarter for the vertical beam.
struct Box {
    C1Plot& p;
    int l, t, r, b;
    bool turned = false;
    PlotPoint point_at(double u, double v) const
    {
        if (turned) {
            const double uu = v, vv = 1.0 - u;
            u = uu;
            v = vv;
        }
        return {static_cast<int>(l + u * (r - l)), static_cast<int>(t + v * (b - t))};
    }
    void Line(double u1, double v1, double u2, double v2) const
    {
        const PlotPoint a = point_at(u1, v1), c = point_at(u2, v2);
        p.MoveTo(a.x, a.y);
        p.LineTo(c.x, c.y);
    }
    void Poly(std::initializer_list<std::pair<double, double>> pts) const
    {
        std::array<PlotPoint, 8> q;  // the symbols' polygons have three or four corners
        int n = 0;
        for (const auto& [u, v] : pts)
            if (n < static_cast<int>(q.size())) q[n++] = point_at(u, v);
        p.Polygon(q.data(), n);
    }
    // Ground line at v with hatching below (below = +1) or above (-1).
    void Ground(double u1, double u2, double v, int below = 1) const
    {
        Line(u1, v, u2, v);
        const double step = (u2 - u1) / 5.0;
        for (int k = 0; k < 5; ++k) {
            const double u = u1 + step * (k + 1);
            Line(u, v, u - step, v + below * 0.18);
        }
    }
    // Wall at u with hatching to the left (side -1) or right (+1).
    void Wall(double u, double v1, double v2, int side) const
    {
        Line(u, v1, u, v2);
        const double step = (v2 - v1) / 5.0;
        for (int k = 0; k < 5; ++k) {
            const double v = v1 + step * k;
            Line(u, v, u + side * 0.18, v + step);
        }
    }
    void Spring(double u, double v1, double v2) const
    {
        const int turns = 6;
        const double dv = (v2 - v1) / turns;
        PlotPoint last = point_at(u, v1);
        for (int k = 1; k <= turns; ++k) {
            const double du = k == turns ? 0.0 : (k % 2 == 0 ? -0.15 : 0.15);
            const PlotPoint next = point_at(u + du, v1 + dv * k);
            p.MoveTo(last.x, last.y);
            p.LineTo(next.x, next.y);
            last = next;
        }
    }
};

void Support(const Box& s, int kind)
{
    switch (kind) {
    case 1:
        s.Poly({{0.5, 0.0}, {0.22, 0.5}, {0.78, 0.5}});
        s.Ground(0.1, 0.9, 0.5);
        break;
    case 2:
        s.Poly({{0.5, 0.0}, {0.22, 0.45}, {0.78, 0.45}});
        s.Line(0.1, 0.6, 0.9, 0.6);
        s.Ground(0.1, 0.9, 0.7);
        break;
    case 3:
        s.Wall(1.0, 0.1, 0.9, -1);
        break;
    case 4:
        s.Wall(0.0, 0.1, 0.9, 1);
        break;
    case 5:
        s.Line(0.88, 0.1, 0.88, 0.9);
        s.Wall(0.72, 0.1, 0.9, -1);
        break;
    case 6:
        s.Line(0.12, 0.1, 0.12, 0.9);
        s.Wall(0.28, 0.1, 0.9, 1);
        break;
    case 7:
        s.Poly({{0.3, 0.0}, {0.7, 0.0}, {0.7, 0.45}, {0.3, 0.45}});
        s.Ground(0.1, 0.9, 0.45);
        break;
    case 8:
        s.Poly({{0.3, 0.0}, {0.7, 0.0}, {0.7, 0.4}, {0.3, 0.4}});
        s.Line(0.1, 0.55, 0.9, 0.55);
        s.Ground(0.1, 0.9, 0.68);
        break;
    case 9:  // upper column end, hinged: the pin hangs from a ceiling
        s.Poly({{0.5, 1.0}, {0.22, 0.5}, {0.78, 0.5}});
        s.Ground(0.1, 0.9, 0.5, -1);
        break;
    case 10:
        s.Ground(0.1, 0.9, 1.0, -1);
        break;
    case 11:
        s.Poly({{0.5, 0.0}, {0.22, 0.5}, {0.78, 0.5}});
        s.Ground(0.1, 0.9, 0.5);
        break;
    case 12:
        s.Ground(0.1, 0.9, 0.0);
        break;
    case 51:
    case 52:
        s.Spring(0.5, 0.0, 0.6);
        if (kind == 52) s.Line(0.1, 0.68, 0.9, 0.68);
        s.Ground(0.1, 0.9, kind == 52 ? 0.78 : 0.6);
        break;
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
        s.Poly({{0.3, 0.0}, {0.7, 0.0}, {0.7, 0.25}, {0.3, 0.25}});
        s.Spring(0.5, 0.25, 0.7);
        s.Ground(0.1, 0.9, 0.7);
        break;
    case 102:
        s.Line(0.5, 0.0, 0.5, 0.35);
        s.Wall(0.85, 0.1, 0.6, 1);
        s.Line(0.5, 0.35, 0.85, 0.35);
        break;
    default:
        break;
    }
}

int support_code(const std::string& name)
{
    static const std::string kPrefix = "BITMAP_AUFL";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0 || name.size() == kPrefix.size()) return -1;
    const std::string digits = name.substr(kPrefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3) return -1;
    return std::atoi(digits.c_str());
}

bool known_kind(int kind)
{
    return kind == 0 || (kind >= 1 && kind <= 12) || (kind >= 51 && kind <= 58) || kind == 102;
}

}  // namespace

bool has_support_symbol(int code)
{
    return code >= 100 && code <= 299 && known_kind(code < 200 ? code - 100 : code - 200);
}

bool draw_support_symbol(C1Plot& plot, int code, int left, int top, int right, int bottom)
{
    if (!has_support_symbol(code)) return false;
    plot.SelectPen(1, 0, 0, 1);
    plot.SelectBrush(-1, 0xFFFFFF, 0);
    Box box{plot, left, top, right, bottom};
    box.turned = code >= 200;
    Support(box, code >= 200 ? code - 200 : code - 100);
    plot.PopBrush();
    plot.PopPen();
    return true;
}

bool has_named_symbol(const std::string& name)
{
    if (name == "BITMAP_GELE" || name == "BITMAP_NIVO_FEDER" || name == "BITMAP_SENKUNG" || name == "BITMAP_SCHNITTH")
        return true;
    return has_support_symbol(support_code(name));
}

bool draw_named_symbol(C1Plot& plot, const std::string& name, int left, int top, int right, int bottom)
{
    if (!has_named_symbol(name)) return false;
    if (name.compare(0, 11, "BITMAP_AUFL") == 0)
        return draw_support_symbol(plot, support_code(name), left, top, right, bottom);
    plot.SelectPen(1, 0, 0, 1);
    plot.SelectBrush(-1, 0xFFFFFF, 0);
    Box box{plot, left, top, right, bottom};
    if (name == "BITMAP_GELE") {
        plot.Ellipse(left, top, right, bottom);
    } else if (name == "BITMAP_NIVO_FEDER") {
        box.Spring(0.5, 0.0, 1.0);
    } else if (name == "BITMAP_SENKUNG") {
        box.Line(0.5, 0.0, 0.5, 0.85);
        box.Poly({{0.5, 1.0}, {0.35, 0.7}, {0.65, 0.7}});
        box.Line(0.15, 0.0, 0.85, 0.0);
    } else if (name == "BITMAP_SCHNITTH") {
        box.Line(0.0, 0.3, 1.0, 0.1);
        box.Line(0.0, 0.9, 1.0, 0.7);
    }
    plot.PopBrush();
    plot.PopPen();
    return true;
}
