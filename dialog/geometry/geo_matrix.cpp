// 4x4 affine transformation matrices, row-major.
#include <cmath>
#include <utility>

#include "geometry.h"

namespace geo {

namespace {

double snap(double v) { return std::fabs(v) <= kSnapTolerance ? 0.0 : v; }

void swap_rows(double a[4][4], int r1, int r2)
{
    for (int c = 0; c < 4; ++c) std::swap(a[r1][c], a[r2][c]);
}

void swap_columns(double a[4][4], int c1, int c2)
{
    for (int r = 0; r < 4; ++r) std::swap(a[r][c1], a[r][c2]);
}

}  // namespace

void CGeoMatrix::SetIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

CGeoMatrix CGeoMatrix::operator*(const CGeoMatrix& o) const
{
    CGeoMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

CGeoPoint CGeoMatrix::Transform(const CGeoPoint& p) const
{
    double out[3];
    for (int r = 0; r < 3; ++r) out[r] = snap(m[r][0] * p.x + m[r][1] * p.y + m[r][2] * p.z + m[r][3]);
    return CGeoPoint(out[0], out[1], out[2]);
}

void CGeoMatrix::SetTranslation(double tx, double ty, double tz)
{
    SetIdentity();
    m[0][3] = tx, m[1][3] = ty, m[2][3] = tz;
}

void CGeoMatrix::SetScale(double sx, double sy, double sz)
{
    SetIdentity();
    if (std::fabs(sx) > kGeoTolerance) m[0][0] = sx;
    if (std::fabs(sy) > kGeoTolerance) m[1][1] = sy;
    if (std::fabs(sz) > kGeoTolerance) m[2][2] = sz;
}

void CGeoMatrix::SetRotationX(double a)
{
    SetIdentity();
    m[1][1] = std::cos(a), m[1][2] = -std::sin(a), m[2][1] = std::sin(a), m[2][2] = std::cos(a);
}

void CGeoMatrix::SetRotationY(double a)
{
    SetIdentity();
    m[0][0] = std::cos(a), m[0][2] = std::sin(a), m[2][0] = -std::sin(a), m[2][2] = std::cos(a);
}

void CGeoMatrix::SetRotationZ(double a)
{
    SetIdentity();
    m[0][0] = std::cos(a), m[0][1] = -std::sin(a), m[1][0] = std::sin(a), m[1][1] = std::cos(a);
}

void CGeoMatrix::Translate(double tx, double ty, double tz)
{
    CGeoMatrix t;
    t.SetTranslation(tx, ty, tz);
    *this = *this * t;
}

void CGeoMatrix::Scale(double sx, double sy, double sz)
{
    CGeoMatrix s;
    s.SetScale(sx, sy, sz);
    *this = *this * s;
}

void CGeoMatrix::Rotate(double ax, double ay, double az)
{
    CGeoMatrix r;
    if (std::fabs(ax) > kGeoTolerance) {
        r.SetRotationX(ax);
        *this = *this * r;
    }
    if (std::fabs(ay) > kGeoTolerance) {
        r.SetRotationY(ay);
        *this = *this * r;
    }
    if (std::fabs(az) > kGeoTolerance) {
        r.SetRotationZ(az);
        *this = *this * r;
    }
}

// Gauss-Jordan elimination with full pivoting; the result is written even for
// a singular matrix, and 0 says so.
int CGeoMatrix::Invert(CGeoMatrix& result) const
{
    double a[4][4], b[4][4];
    int perm[4] = {0, 1, 2, 3};
    int ok = 1;
    CGeoMatrix identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[r][c] = m[r][c], b[r][c] = identity.m[r][c];

    for (int r = 0; r < 4; ++r) {
        int pivot_row = r, pivot_col = r;
        double largest = 0;
        for (int i = r; i < 4; ++i)
            for (int j = r; j < 4; ++j)
                if (std::fabs(a[i][j]) > largest) largest = std::fabs(a[i][j]), pivot_row = i, pivot_col = j;
        if (pivot_row != r) swap_rows(a, r, pivot_row), swap_rows(b, r, pivot_row);
        if (pivot_col != r) {
            swap_columns(a, r, pivot_col), swap_columns(b, r, pivot_col);
            perm[r] = pivot_col;
        }
        if (std::fabs(a[r][r]) > kSnapTolerance) {
            const double p = a[r][r];
            for (int c = 0; c < 4; ++c) a[r][c] /= p, b[r][c] /= p;
        } else {
            ok = 0;
        }
        for (int i = 0; i < 4; ++i) {
            if (i == r) continue;
            const double f = a[i][r];
            for (int c = 0; c < 4; ++c) b[i][c] -= f * b[r][c];
            for (int c = 0; c < 4; ++c) a[i][c] -= f * a[r][c];
        }
    }
    for (int r = 3; r >= 0; --r)
        if (perm[r] != r) swap_rows(b, r, perm[r]), swap_columns(b, r, perm[r]);
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i][i]) <= kSnapTolerance) ok = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) result.m[r][c] = b[r][c];
    return ok;
}

}  // namespace geo
