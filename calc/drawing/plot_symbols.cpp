// Load symbols: one load over one span, clipped, scaled and placed so that
// symbols and their value labels do not cover each other.
#include <algorithm>
#include <array>
#include <cmath>

#include "c1exception.h"
#include "plot.h"

namespace {

PlotPoint point_across(int x, int y, double dist, double theta)
{
    // The across direction (-sin, -cos) on the picture: to the left of travel.
    return {static_cast<int>(x - dist * std::sin(theta)), static_cast<int>(y - dist * std::cos(theta))};
}

}  // namespace

int C1Plot::SymbolEcken(int x1, int y1, int x2, int y2, int kind, int side, int offset, int height1, int height2,
                        PlotPoint c[4])
{
    const double th = Winkel(x1, y1, x2, y2);
    const double d = double(side) * offset;
    const double cs = std::cos(th), sn = std::sin(th);
    for (int i = 0; i < 4; ++i) c[i] = {x1, y1};
    switch (kind) {
    case 1:
    case 9:
    case 11:
    case 21:
    case 31:
        c[0] = point_across(x1, y1, d, th);
        c[1] = point_across(x1, y1, double(side) * (offset + height1), th);
        c[2] = point_across(x2, y2, d, th);
        c[3] = point_across(x2, y2, double(side) * (offset + height2), th);
        break;
    case 6:
        c[0] = point_across(x1, y1, d, th);
        c[1] = point_across(c[0].x, c[0].y, 2.0 * height1, th);
        c[2] = point_across(x2, y2, d, th);
        c[3] = point_across(c[2].x, c[2].y, 2.0 * height1, th);
        break;
    case 2:
    case 12:
    case 19:
        if (cs == 0) break;
        c[0] = {x1, static_cast<int>(y1 - d / cs)};
        c[1] = {x1, static_cast<int>(y1 - side * double(offset + height1) / cs)};
        c[2] = {x2, static_cast<int>(y2 - d / cs)};
        c[3] = {x2, static_cast<int>(y2 - side * double(offset + height2) / cs)};
        break;
    case 3:
    case 13: {
        if (sn == 0) break;
        auto limit = [](int e, int h) {
            const double cap = 1.3 * h;
            return std::fabs(double(e)) > cap ? static_cast<int>(e < 0 ? -cap : cap) : e;
        };
        const int e1 = limit(static_cast<int>(height1 / sn), height1);
        const int e2 = limit(static_cast<int>(height2 / sn), height2);
        c[0] = {static_cast<int>(x1 - d / sn), y1};
        c[1] = {c[0].x - e1, y1};
        c[2] = {static_cast<int>(x2 - d / sn), y2};
        c[3] = {c[2].x - e2, y2};
        break;
    }
    case 4:
    case 14: {
        const int k = static_cast<int>(cs * d);
        const int base = std::min(y1, y2) - k;
        c[0] = {x1, base};
        c[1] = {x1, base - height1};
        c[2] = {x2, base};
        c[3] = {x2, base - height2};
        break;
    }
    case 5:
    case 15: {
        const int k = static_cast<int>(sn * d);
        const int base = std::min(x1, x2) - k;
        c[0] = {base, y1};
        c[1] = {base - height1, y1};
        c[2] = {base, y2};
        c[3] = {base - height2, y2};
        break;
    }
    default:
        break;
    }
    if (side == -1) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    return 1;
}

int C1Plot::PlatziereInEbene(C1PlotLevelList& levels, int count, int kind, int x1, int y1, int x2, int y2,
                             double spanLength, double start, double end, int step, int side, int offset)
{
    const double th = Winkel(x1, y1, x2, y2);
    const double s = Abstand(x1, y1, x2, y2) / spanLength;
    const PlotPoint S{static_cast<int>(x1 + s * start * std::cos(th)), static_cast<int>(y1 - s * start * std::sin(th))};
    const PlotPoint E{static_cast<int>(x1 + s * end * std::cos(th)), static_cast<int>(y1 - s * end * std::sin(th))};
    int level = 1, current = offset;
    for (;;) {
        PlotPoint c[4];
        SymbolEcken(S.x, S.y, E.x, E.y, kind, side, current, step, step, c);
        if (kind == 6) {
            c[1] = {c[1].x + 200, c[1].y + 200};
            c[3] = {c[3].x + 200, c[3].y + 200};
        }
        C1PlotRegion region;
        region.SetPoints(c[0].x, c[0].y, c[1].x, c[1].y, c[3].x, c[3].y, c[2].x, c[2].y);
        bool overlapped = false;
        if (count >= 2)
            for (int i = 1; i < count && i < levels.capacity; ++i)
                if (levels.levels[i] == level && levels.regions[i].Overlaps(region)) {
                    overlapped = true;
                    break;
                }
        if (overlapped) {
            ++level;
            current += step;
            continue;
        }
        while (count >= levels.capacity) {
            levels.capacity += 10;
            levels.regions.resize(levels.capacity);
            levels.levels.resize(levels.capacity, 0);
        }
        levels.regions[count] = region;
        levels.levels[count] = level;
        return current == 0 ? 1 : current;
    }
}

int C1Plot::PlotLast(int slot, int kind, int x1, int y1, int x2, int y2, double spanLength, std::string text1,
                     std::string text2, double value1, double value2, double start, double length, int offset, int step,
                     int height, double referenceValue, int fontHeight, C1PlotLevelList& levels, int colourKind,
                     int side, int fromOffset)
{
    const double th = Winkel(x1, y1, x2, y2);
    const double s = Abstand(x1, y1, x2, y2) / spanLength;
    if (side != -1) side = 1;
    if (kind >= 1 && kind <= 9) {
        if (start + length > spanLength && length != 0) {
            value2 = value1 + (value2 - value1) * (spanLength - start) / length;
            length = spanLength - start;
        }
        if (start < 0 && length != 0) {
            value1 = value1 + (value2 - value1) * (-start) / length;
            length += start;
            start = 0;
        }
    }
    if (start + length < 0 || start > spanLength + 0.001) return offset;

    int w1 = 0, w2 = 0;
    if (kind > 10) {
        if (kind == 19) {
            w1 = TextWidth(text1, fontHeight);
            w2 = TextWidth(text2, fontHeight);
            length = (w1 + w2) / s;
            if (value2 > 0) start -= w2 / s;
            if (value2 < 0) start -= w1 / s;
        } else {
            const int w = TextWidth(text1, fontHeight);
            length = (w + 0.004 * extentX) / s;
            start -= 0.001 * extentX / s;
            if (kind == 21) {
                length += height * 0.5 / s;
                start -= height * 0.5 / s;
            } else if (kind == 31) {
                length += height / s;
            }
        }
    }
    const PlotPoint S{static_cast<int>(x1 + s * start * std::cos(th)), static_cast<int>(y1 - s * start * std::sin(th))};
    const double e = start + length;
    const PlotPoint E{static_cast<int>(x1 + s * e * std::cos(th)), static_cast<int>(y1 - s * e * std::sin(th))};

    int h1 = height, h2 = height;
    if (referenceValue != 0) {
        h1 = static_cast<int>(height * std::fabs(value1) / referenceValue);
        h2 = static_cast<int>(height * std::fabs(value2) / referenceValue);
        if (kind >= 11 && kind <= 19 && std::max(h1, h2) < 0.3 * height) h1 = static_cast<int>(0.3 * height);
    } else if (kind >= 1 && kind <= 9 && !IsGleichRel(value1, value2)) {
        if (std::fabs(value2) >= std::fabs(value1) && value2 != 0)
            h1 = static_cast<int>(std::fabs(height * value1 / value2));
        if (std::fabs(value1) >= std::fabs(value2) && value1 != 0)
            h2 = static_cast<int>(std::fabs(height * value2 / value1));
        if (std::fabs(value1) <= 0.1 * std::fabs(value2)) {
            h1 = 0;
            text1.clear();
        }
        if (std::fabs(value2) <= 0.1 * std::fabs(value1)) {
            h2 = 0;
            text2.clear();
        }
    }
    if (kind >= 10) h2 = h1;

    PlotPoint c[4];
    int used = offset;
    if (offset != 0 && fromOffset == 0) {
        SymbolEcken(S.x, S.y, E.x, E.y, kind, side, offset, h1, h2, c);
        if (slot >= MAX_RECT - 1) throw C1Exception("iLast>=MAX_RECT-1", "C1Plot::PlotLast", "debug");
        if (slot > 0) {
            C1PlotRegion region;
            region.SetPoints(c[0].x, c[0].y, c[1].x, c[1].y, c[3].x, c[3].y, c[2].x, c[2].y);
            bool overlapped = false;
            for (int i = 1; i < slot; ++i) overlapped = overlapped || labelRegions[i].Overlaps(region);
            labelRegions[slot] = region;
            if (overlapped) {
                text1.clear();
                text2.clear();
            }
        }
    } else {
        if (slot > 0) {
            int from = fromOffset == 0 ? 0 : offset;
            if (fromOffset != 0 && side == -1) from = static_cast<int>(3.5 * std::max(h1, h2));
            used = PlatziereInEbene(levels, slot, kind, x1, y1, x2, y2, spanLength, start, start + length, step, side,
                                    from);
        }
        SymbolEcken(S.x, S.y, E.x, E.y, kind, side, used, h1, h2, c);
    }
    if (IsGleichRel(value1, value2) && kind != 19) text2.clear();

    const PlotPoint ordered[4] = {c[0], c[1], c[3], c[2]};
    if (kind == 6) {
        const PlotPoint a[4] = {ordered[0], ordered[1], ordered[0], ordered[1]};
        const PlotPoint b[4] = {ordered[3], ordered[2], ordered[3], ordered[2]};
        DrawLastSymbol(a, value1, value2, text1, text2, fontHeight, colourKind, 1);
        DrawLastSymbol(b, value1, value2, text1, text2, fontHeight, colourKind, 1);
        SelectLinePen(0, 0, 1);
        MoveTo(ordered[0].x, ordered[0].y);
        LineTo(ordered[3].x, ordered[3].y);
        PopPen();
    } else if ((kind >= 1 && kind <= 5) || kind == 7 || kind == 8) {
        DrawLastSymbol(ordered, value1, value2, text1, text2, fontHeight, colourKind, 0);
    } else if (kind == 9) {
        DrawFlaeche(ordered, text1, fontHeight, colourKind);
    } else if (kind >= 11 && kind <= 18) {
        DrawLastSymbol(ordered, value1, value2, text1, text2, fontHeight, colourKind, 1);
    } else if (kind == 19) {
        DrawZweiWerte(ordered, value1, value2, text1, text2, fontHeight, w1, w2, colourKind);
    } else if (kind == 21) {
        DrawMoment(c[0], c[1], value1, text1, fontHeight, colourKind, th);
    } else if (kind == 31) {
        DrawSenkung(c[0], c[1], value1, text1, fontHeight, colourKind, th);
    }
    return used == 0 ? 1 : used;
}

int C1Plot::DrawLastSymbol(const PlotPoint c[4], double value1, double value2, const std::string& text1,
                           const std::string& text2, int fontHeight, int colourKind, int isPoint)
{
    const bool pen = colourKind >= 1 && colourKind <= 3;
    if (pen) SelectPen(1, -1, 0, 1);
    SelectFillBrush(colourKind);
    bool startLabel = true;
    if (!isPoint) {
        const int tol = static_cast<int>(0.001 * extentX);
        if (hasLastEnd && IsNahe(c[0].x, c[0].y, lastEnd.x, lastEnd.y, tol) && IsGleichRel(value1, lastEndValue))
            startLabel = false;
        hasLastEnd = true;
        lastEnd = c[3];
        lastEndValue = value2;
    }
    if (!isPoint) {
        Polygon(c, 4);
        const PlotPoint& tipStart = value1 >= 0 ? c[0] : c[1];
        const PlotPoint& tailStart = value1 >= 0 ? c[1] : c[0];
        Pfeil(tipStart.x, tipStart.y, tailStart.x, tailStart.y, 65, 1, colourKind);
        const PlotPoint& tipEnd = value2 >= 0 ? c[3] : c[2];
        const PlotPoint& tailEnd = value2 >= 0 ? c[2] : c[3];
        Pfeil(tipEnd.x, tipEnd.y, tailEnd.x, tailEnd.y, 65, 1, colourKind);
    } else {
        const PlotPoint& tip = value1 >= 0 ? c[0] : c[1];
        const PlotPoint& tail = value1 >= 0 ? c[1] : c[0];
        Pfeil(tip.x, tip.y, tail.x, tail.y, 65, 2, colourKind);
    }
    if (fontHeight > 0) {
        const double dir = Winkel(c[0].x, c[0].y, c[3].x, c[3].y);
        const int along = static_cast<int>(0.01 * extentX);
        if (isPoint) {
            TextWinkel(c[0].x, c[0].y, dir, text1, fontHeight, 2, kAlignLeft, 0, along, 0);
        } else if (IsGleichRel(value1, value2)) {
            if (startLabel) TextAnLinie(c[0].x, c[0].y, c[3].x, c[3].y, text1, fontHeight, 2, kAlignCentre, 0, 0, 0);
        } else {
            if (startLabel) TextWinkel(c[0].x, c[0].y, dir, text1, fontHeight, 2, kAlignLeft, 0, along, 0);
            TextWinkel(c[3].x, c[3].y, dir, text2, fontHeight, 2, kAlignRight, 0, -along, 0);
        }
    }
    PopBrush();
    if (pen) PopPen();
    return 1;
}

namespace {

struct ArrowHead {
    PlotPoint tip, c1, c2, m;
    double theta = 0, hw = 0;
};

ArrowHead head_of(int x1, int y1, int x2, int y2, int head)
{
    ArrowHead a;
    a.hw = 0.2 * Abstand(x1, y1, x2, y2);
    double t = 0.6;
    if (head == 65) {
        a.tip = {x1, y1};
        t = 0.4;
    } else {
        a.tip = {x2, y2};
    }
    if (x2 == x1) x2 = static_cast<int>(x1 + 0.0001);
    a.theta = Winkel(x1, y1, x2, y2);
    const double mx = x1 + t * (x2 - x1), my = y1 + t * (y2 - y1);
    a.m = {static_cast<int>(mx), static_cast<int>(my)};
    a.c1 = {static_cast<int>(mx - a.hw * std::sin(a.theta)), static_cast<int>(my - a.hw * std::cos(a.theta))};
    a.c2 = {static_cast<int>(mx + a.hw * std::sin(a.theta)), static_cast<int>(my + a.hw * std::cos(a.theta))};
    return a;
}

}  // namespace

int C1Plot::Pfeil(int x1, int y1, int x2, int y2, int head, int width, int colourKind)
{
    SelectPen(std::max(width, 1), -1, 0, 1);
    set_mix_copy();
    const ArrowHead a = head_of(x1, y1, x2, y2, head);
    if (head == 65) {
        MoveTo(x2, y2);
        LineTo(x1, y1);
    } else {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    PopPen();
    SelectFillBrush(colourKind);
    const PlotPoint tri[3] = {a.c1, a.tip, a.c2};
    Polygon(tri, 3);
    PopBrush();
    return 1;
}

int C1Plot::BlockPfeil(int x1, int y1, int x2, int y2, int head, int width, int colourKind)
{
    SelectPen(std::max(width, 1), -1, 0, 1);
    set_mix_copy();
    const ArrowHead a = head_of(x1, y1, x2, y2, head);
    SelectFillBrush(colourKind);
    const PlotPoint tri[3] = {a.c1, a.tip, a.c2};
    Polygon(tri, 3);
    const double dx = 0.4 * a.hw * std::sin(a.theta), dy = 0.4 * a.hw * std::cos(a.theta);
    const PlotPoint shaft[4] = {{static_cast<int>(a.m.x - dx), static_cast<int>(a.m.y - dy)},
                                {static_cast<int>(x2 - dx), static_cast<int>(y2 - dy)},
                                {static_cast<int>(x2 + dx), static_cast<int>(y2 + dy)},
                                {static_cast<int>(a.m.x + dx), static_cast<int>(a.m.y + dy)}};
    Polygon(shaft, 4);
    PopBrush();
    PopPen();
    return 1;
}

int C1Plot::PlotEinzellast(int, int x1, int y1, int x2, int y2, double spanLength, const std::string& text,
                           double value, double position, int size, double referenceValue, int fontHeight,
                           int colourKind)
{
    const double th = Winkel(x1, y1, x2, y2);
    const double s = Abstand(x1, y1, x2, y2) / spanLength;
    const PlotPoint P{static_cast<int>(x1 + 1.02 * position * s * std::cos(th)),
                      static_cast<int>(y1 - 1.02 * position * s * std::sin(th))};
    const double len = referenceValue != 0 ? size * std::fabs(value) / referenceValue : size;
    const PlotPoint E{static_cast<int>(P.x + len * std::cos(th)), static_cast<int>(P.y - len * std::sin(th))};
    if (value >= 0)
        BlockPfeil(E.x, E.y, P.x, P.y, 65, 1, colourKind);
    else
        BlockPfeil(P.x, P.y, E.x, E.y, 65, 1, colourKind);
    if (fontHeight > 0) {
        const PlotPoint& tip = value >= 0 ? E : P;
        TextWinkel(tip.x, tip.y, 0.0, text, fontHeight, 1, kAlignRight, 0, static_cast<int>(-0.05 * extentX), 0);
    }
    return 1;
}

namespace {

struct MomentBox {
    bool vertical = false;
    PlotPoint A, B;
    int D = 0, m = 0;
    int l = 0, t = 0, r = 0, b = 0;
    PlotPoint from, to;
};

MomentBox moment_layout(PlotPoint a, PlotPoint b, bool vertical)
{
    MomentBox k;
    k.vertical = vertical;
    k.D = static_cast<int>(Abstand(b.x, b.y, a.x, a.y));
    if (!vertical) {
        k.A = {a.x - k.D / 2, a.y};
        k.B = {b.x - k.D / 2, b.y};
        k.l = k.B.x;
        k.t = k.B.y;
        k.r = k.A.x + k.D;
        k.b = k.A.y;
        k.m = (k.A.y + k.B.y) / 2;
        k.from = {k.A.x + k.D, k.m};
        k.to = {k.A.x, k.m};
    } else {
        k.A = {a.x, a.y - k.D / 2};
        k.B = {b.x, b.y - k.D / 2};
        k.l = k.B.x;
        k.t = k.B.y;
        k.r = k.A.x;
        k.b = k.A.y + k.D;
        k.m = (k.A.x + k.B.x) / 2;
        k.from = {k.m, k.A.y};
        k.to = {k.m, k.A.y + k.D};
    }
    return k;
}

}  // namespace

int C1Plot::DrawMoment(PlotPoint a, PlotPoint b, double value, const std::string& text, int fontHeight, int colourKind,
                       double theta)
{
    const MomentBox k = moment_layout(a, b, std::abs(a.y - b.y) <= 2);
    set_mix_copy();
    SelectPen(1, -1, 0, 1);
    Arc(k.l, k.t, k.r, k.b, k.from.x, k.from.y, k.to.x, k.to.y);
    const int w = static_cast<int>(0.2 * k.D), l = static_cast<int>(2.5 * w);
    const int AX = k.A.x, AY = k.A.y, D = k.D, m = k.m;
    auto shape = [](PlotPoint p0, PlotPoint p1, PlotPoint p2, PlotPoint p3) {
        return std::array<PlotPoint, 4>{p0, p1, p2, p3};
    };
    std::array<PlotPoint, 4> head;
    if (!k.vertical && value >= 0)
        head = shape({AX + D, m}, {AX + D + w, m}, {AX + D, m + l}, {AX + D - w, m});
    else if (!k.vertical)
        head = shape({AX, m}, {AX - w, m}, {AX, m + l}, {AX + w, m});
    else if (value >= 0)
        head = shape({m, AY + D}, {m, AY + D + w}, {m + l, AY + D}, {m, AY + D - w});
    else
        head = shape({m, AY}, {m, AY - w}, {m + l, AY}, {m, AY + w});
    SelectFillBrush(colourKind);
    Polygon(head.data(), 4);
    PopBrush();
    const int along = static_cast<int>(0.01 * extentX);
    // The label is written whatever the font height: without one, at the label height.
    const int fh = fontHeight > 0 ? fontHeight : static_cast<int>(0.8 * textUnit);
    if (!k.vertical)
        TextAnLinie(AX + D, AY, AX + D, AY, text, fh, 2, kAlignLeft, 0, along, 0);
    else
        TextWinkel(a.x, AY, theta, text, fh, 2, kAlignLeft, 0, along, 0);
    PopPen();
    return 1;
}

int C1Plot::DrawZweiWerte(const PlotPoint c[4], double value1, double value2, const std::string& text1,
                          const std::string& text2, int fontHeight, int w1, int w2, int colourKind)
{
    const bool pen = colourKind >= 1 && colourKind <= 3;
    if (pen) SelectPen(1, -1, 0, 1);
    SelectFillBrush(colourKind);
    const double th = Winkel(c[0].x, c[0].y, c[3].x, c[3].y);
    const int L = static_cast<int>(Abstand(c[0].x, c[0].y, c[1].x, c[1].y));
    const int w = value2 >= 0 ? w2 : w1;
    const double base = Abstand(c[3].x, c[3].y, c[0].x, c[0].y), top = Abstand(c[2].x, c[2].y, c[1].x, c[1].y);
    PlotPoint Q = c[0], R = c[1], S, T;
    if (base > 0) Interpoliere(Q, c[0].x, c[0].y, c[3].x, c[3].y, w / base);
    if (top > 0) Interpoliere(R, c[1].x, c[1].y, c[2].x, c[2].y, w / top);
    // A tail without a label width lies 0.99 of the symbol height from the tip.
    const double tail = w2 > 0 ? double(L) / w2 : 0.99;
    if (value2 >= 0) {
        Interpoliere(S, c[0].x, c[0].y, Q.x, Q.y, 0.99);
        Interpoliere(T, S.x, S.y, c[0].x, c[0].y, tail);
    } else {
        Interpoliere(S, Q.x, Q.y, c[3].x, c[3].y, 0.01);
        Interpoliere(T, S.x, S.y, c[3].x, c[3].y, tail);
    }
    if (value1 > 0) Pfeil(Q.x, Q.y, R.x, R.y, 65, 2, colourKind);
    if (value1 < 0) Pfeil(R.x, R.y, Q.x, Q.y, 65, 2, colourKind);
    if (value2 != 0) Pfeil(T.x, T.y, S.x, S.y, 69, 2, colourKind);
    if (fontHeight > 0) {
        const int k = static_cast<int>(0.3 * L);
        const bool forward = value2 >= 0;
        if (std::fabs(value1) > 0.01)
            TextWinkel(Q.x, Q.y, th, text1, fontHeight, 2, forward ? kAlignLeft : kAlignRight, 0, forward ? k : -k, 0);
        if (std::fabs(value2) > 0.01)
            TextWinkel(S.x, S.y, th, text2, fontHeight, 2, forward ? kAlignRight : kAlignLeft, 0, forward ? -k : k, 0);
    }
    PopBrush();
    if (pen) PopPen();
    return 1;
}

int C1Plot::DrawSenkung(PlotPoint a, PlotPoint b, double, const std::string& text, int fontHeight, int, double theta)
{
    const MomentBox k = moment_layout(a, b, a.y == b.y);
    set_mix_copy();
    SelectPen(1, -1, 0, 1);
    DrawBitmap("BITMAP_SENKUNG", k.l, k.t, k.r, k.b);
    // The label is written whatever the font height: without one, at the label height.
    const int fh = fontHeight > 0 ? fontHeight : static_cast<int>(0.8 * textUnit);
    if (!k.vertical)
        TextAnLinie(k.A.x + k.D, k.A.y, k.A.x + k.D, k.A.y, text, fh, 2, kAlignLeft, 0, 0, 0);
    else
        TextWinkel(a.x, k.A.y + k.D, theta, text, fh, 2, kAlignLeft, 0, 0, 0);
    PopPen();
    return 1;
}

int C1Plot::DrawFlaeche(const PlotPoint c[4], const std::string& text1, int fontHeight, int colourKind)
{
    const bool pen = colourKind >= 1 && colourKind <= 3;
    if (pen) SelectPen(1, -1, 0, 1);
    SelectFillBrush(colourKind);
    Polygon(c, 4);
    if (fontHeight > 0) {
        const int g = static_cast<int>(0.002 * extentX);
        const double th = Winkel(c[0].x, c[0].y, c[3].x, c[3].y);
        TextAnLinie(static_cast<int>(c[0].x + g * std::cos(th)), static_cast<int>(c[0].y - g * std::sin(th)),
                    static_cast<int>(c[3].x - g * std::cos(th)), static_cast<int>(c[3].y + g * std::sin(th)), text1,
                    fontHeight, 2, kAlignCentre, 0, 0, 0);
    }
    PopBrush();
    if (pen) PopPen();
    return 1;
}
