// Text picture of a section: 40 lines of 64 characters with axes, polygon
// outlines, point numbers and the reference point.
#include <cmath>
#include <cstring>

#include "section_model.h"

namespace {

// Truncation toward zero of a picture coordinate; values far outside the
// picture are clamped before the conversion so that it stays defined.
int trunc_clamped(double v)
{
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(std::trunc(v));
}

int line_of(double z, double s, double zoff) { return trunc_clamped((z - zoff) * s + 0.5) + 1; }

int column_of(double y, double s, double yoff)
{
    return trunc_clamped(((-y - yoff) * s) / static_cast<double>(0.6f) + 0.5) + 1;
}

void put_char(PictureLines& pic, int line, int col, char c) { MAQUBI(pic, line, col, col, c); }

}  // namespace

void MAQUBI(PictureLines& picture, int line, int from, int to, char c)
{
    if (line < 1 || line > 40) return;
    if (!(from <= 64 || to <= 64)) return;
    if (!(from > 0 || to > 0)) return;
    from = from < 1 ? 1 : from > 64 ? 64 : from;
    to = to < 1 ? 1 : to > 64 ? 64 : to;
    for (int k = from; k <= to; ++k) picture[line - 1][k - 1] = c;
}

void QUBILD(PictureLines& picture, const double* y, const double* z, int first, int last, int mode, char marker,
            double& s, double& yoff, double& zoff)
{
    if (mode == 2) {
        for (int a = first; a <= last; ++a) {
            const int b = a < last ? a + 1 : first;
            const int La = line_of(z[a], s, zoff), Lb = line_of(z[b], s, zoff);
            const int Ca = column_of(y[a], s, yoff), Cb = column_of(y[b], s, yoff);
            int d = 2 * (Lb - La);
            if (d == 0) d = 1;
            const double h = static_cast<double>(Cb - Ca) / std::abs(d);
            const int step = d > 0 ? 1 : -1;
            double x = Ca - 1;
            constexpr double f = static_cast<double>(0.99f);
            for (int line = La, guard = 0; guard < 200; line += step, ++guard) {
                const int C = trunc_clamped(x + 0.5) + 1;
                const int base = C - 1;
                int left = C, right = C;
                if (line != La && std::fabs(h) > 0.5) left = C + trunc_clamped(x - f * h - base);
                if (std::fabs(h) > 0.5) right = line != Lb ? C + trunc_clamped(x + f * h - base) : Cb;
                MAQUBI(picture, line, left < right ? left : right, left < right ? right : left, marker);
                if (line == Lb) break;
                x += 2 * h;
            }
        }
        return;
    }
    if (mode == 3) {
        if (marker == 'S') {
            const int L = line_of(z[first], s, zoff), C = column_of(y[first], s, yoff);
            MAQUBI(picture, L, C - 2, C + 2, '-');
            for (int l = L - 1; l <= L + 1; ++l) put_char(picture, l, C, '!');
            put_char(picture, L, C, 'S');
            return;
        }
        for (int i = first; i <= last; ++i) {
            const int L = line_of(z[i], s, zoff), C = column_of(y[i], s, yoff);
            put_char(picture, L, C, static_cast<char>('0' + i % 10));
            if (i >= 10 && i <= 99) put_char(picture, L, C - 1, static_cast<char>('0' + i / 10));
            if (i == 100) {
                put_char(picture, L, C - 1, '0');
                put_char(picture, L, C - 2, '1');
            }
        }
        return;
    }
    // Start: frame, title, axes and origin.
    for (auto& row : picture) {
        std::memset(row, ' ', 64);
        row[64] = '\0';
    }
    std::memcpy(picture[0], "Querschnittsbild:", 17);
    double ymaxn = -1e9, yminn = 1e9, zmax = -1e9, zmin = 1e9;
    for (int i = first; i <= last; ++i) {
        ymaxn = std::fmax(ymaxn, -y[i]);
        yminn = std::fmin(yminn, -y[i]);
        zmax = std::fmax(zmax, z[i]);
        zmin = std::fmin(zmin, z[i]);
    }
    const double r = std::fmax(ymaxn - yminn, zmax - zmin);
    const double t = r / 6.0 / static_cast<double>(2.54f);
    const double e = std::trunc(std::log10(t) + 10.0) - 10.0;
    const double p = std::pow(10.0, e);
    const double mm = std::trunc(2.0 * t / p + 1.0);
    s = 2.3622047901153564 / (p * mm / 2.0);
    yoff = 0.5 * (ymaxn + yminn) - static_cast<double>(19.2f) / s;
    zoff = 0.5 * (zmax + zmin) - 20.0 / s;
    int L0 = trunc_clamped(-zoff * s + 0.5) + 1;
    L0 = L0 < 2 ? 2 : L0 > 39 ? 39 : L0;
    MAQUBI(picture, L0, 2, 64, '-');
    put_char(picture, L0, 1, 'y');
    int C0 = trunc_clamped((-yoff * s) / static_cast<double>(0.6f) + 0.5) + 1;
    C0 = C0 < 2 ? 2 : C0 > 64 ? 64 : C0;
    for (int l = 2; l <= 39; ++l) put_char(picture, l, C0, '!');
    put_char(picture, 40, C0, 'z');
    put_char(picture, L0, C0, (ymaxn * yminn <= 0.0 && zmax * zmin <= 0.0) ? '0' : '+');
}
