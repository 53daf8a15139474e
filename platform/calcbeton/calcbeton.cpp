#include "calcbeton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Point {
    double x, y;  // x across the section from its axis, y up from the lower edge
};

struct Values {
    double h = 0, zsBottom = 0, iy = 0, area = 0, iz = 0, width = 0;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt3 = 1.7320508075688772;

// Area, centroid and second moments of a closed outline (counter-clockwise).
Values integrate(const std::vector<Point>& p)
{
    double a = 0, sx = 0, sy = 0, ixx = 0, iyy = 0;
    double ymin = p[0].y, ymax = p[0].y, xmin = p[0].x, xmax = p[0].x;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % p.size()];
        const double c = u.x * v.y - v.x * u.y;
        a += c;
        sx += (u.y + v.y) * c;
        sy += (u.x + v.x) * c;
        ixx += (u.y * u.y + u.y * v.y + v.y * v.y) * c;
        iyy += (u.x * u.x + u.x * v.x + v.x * v.x) * c;
        ymin = std::min(ymin, u.y), ymax = std::max(ymax, u.y);
        xmin = std::min(xmin, u.x), xmax = std::max(xmax, u.x);
    }
    a /= 2, sx /= 6, sy /= 6, ixx /= 12, iyy /= 12;
    Values r;
    r.area = a;
    r.h = ymax - ymin;
    r.width = xmax - xmin;
    if (a > 0) {
        const double yc = sx / a, xc = sy / a;
        r.zsBottom = yc - ymin;
        r.iy = ixx - a * yc * yc;
        r.iz = iyy - a * xc * xc;
    }
    return r;
}

bool outline(int32_t type, const double* x, std::vector<Point>& p)
{
    switch (type) {
    case 1:
    case 11: {
        const double b = x[1], h = x[2];
        p = {{-b / 2, 0}, {b / 2, 0}, {b / 2, h}, {-b / 2, h}};
        return b > 0 && h > 0;
    }
    case 2: {
        const double bt = x[1], ht = x[2], bb = x[3], hb = x[4], hv = x[5];
        const double h = hb + hv + ht;
        p = {{-bb / 2, 0}, {bb / 2, 0},  {bb / 2, hb},       {bt / 2, hb + hv},
             {bt / 2, h},  {-bt / 2, h}, {-bt / 2, hb + hv}, {-bb / 2, hb}};
        return bt > 0 && bb > 0 && ht >= 0 && hb >= 0 && hv >= 0 && h > 0;
    }
    case 3: {
        const double b0 = x[1], h0 = x[2], buli = x[4], huli = x[5], bure = x[6], hure = x[7];
        p = {{-b0 / 2 - buli, 0}, {b0 / 2 + bure, 0}, {b0 / 2 + bure, hure}, {b0 / 2, hure},
             {b0 / 2, h0},        {-b0 / 2, h0},      {-b0 / 2, huli},       {-b0 / 2 - buli, huli}};
        return b0 > 0 && h0 > 0 && buli >= 0 && huli >= 0 && bure >= 0 && hure >= 0 && huli <= h0 && hure <= h0;
    }
    case 4: {
        const double bo = x[1], ho = x[2], hvo = x[3], bs = x[4], hs = x[5], bu = x[6], hu = x[7], hvu = x[8];
        const double h = ho + hvo + hs + hu + hvu;
        p = {{-bu / 2, 0},        {bu / 2, 0},  {bu / 2, hu}, {bs / 2, hu + hvu}, {bs / 2, hu + hvu + hs},
             {bo / 2, h - ho},    {bo / 2, h},  {-bo / 2, h}, {-bo / 2, h - ho},  {-bs / 2, hu + hvu + hs},
             {-bs / 2, hu + hvu}, {-bu / 2, hu}};
        return bo > 0 && bs > 0 && bu > 0 && ho >= 0 && hvo >= 0 && hs >= 0 && hu >= 0 && hvu >= 0 && h > 0;
    }
    case 5: {
        const double boli = x[1], bore = x[2], buli = x[3], bure = x[4], h = x[5];
        p = {{-buli, 0}, {bure, 0}, {bore, h}, {-boli, h}};
        return h > 0 && boli + bore > 0 && buli + bure > 0;
    }
    case 6: {
        const double s = x[1], h = kSqrt3 * s;
        p = {{-s / 2, 0}, {s / 2, 0}, {s, h / 2}, {s / 2, h}, {-s / 2, h}, {-s, h / 2}};
        return s > 0;
    }
    default:
        return false;
    }
}

void set(double* out, double v)
{
    if (out) *out = v;
}

}  // namespace

int32_t CalcBEMEQUERX(int32_t type, int32_t, int32_t, const double* values, double* height, double* zsTop,
                      double* zsBottom, double* iy, double* area, double* iz, double* width, double* wy, double* wz)
{
    double* outs[] = {height, zsTop, zsBottom, iy, area, iz, width, wy, wz};
    for (double* o : outs) set(o, 0.0);
    if (!values) return 0;
    for (int k = 1; k <= 9; ++k)
        if (!std::isfinite(values[k])) return 0;
    Values r;
    if (type == 7) {
        const double d = values[1];
        if (!(d > 0)) return 0;
        const double radius = d / 2;
        r.h = r.width = d;
        r.zsBottom = radius;
        r.area = kPi * radius * radius;
        r.iy = r.iz = kPi * std::pow(radius, 4) / 4;
    } else {
        std::vector<Point> p;
        if (!outline(type, values, p)) return 0;
        r = integrate(p);
    }
    if (!(r.area > 0)) return 0;
    set(height, r.h);
    set(zsTop, r.h - r.zsBottom);
    set(zsBottom, r.zsBottom);
    set(iy, r.iy);
    set(area, r.area);
    set(iz, r.iz);
    set(width, r.width);
    set(wy, r.iy / std::max(r.zsBottom, r.h - r.zsBottom));
    set(wz, r.width > 0 ? r.iz / (r.width / 2) : 0.0);
    return 1;
}
