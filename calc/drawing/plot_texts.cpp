// Labels of the drawing surface: texts, label placement without overlap,
// stacked labels, dimension lines, and the number formats of the labels.
#include <cmath>
#include <cstdio>

#include "plot.h"

std::string trim_blanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

namespace {

// One printf conversion; the labels fit the buffer on the stack, a longer
// text (a huge value) is formatted a second time at its length.
template <typename Value>
std::string formatted_text(const char* format, Value value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n <= 0) return {};
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string format_int(const char* format, int value) { return formatted_text(format, value); }

}  // namespace

std::string format_printf(const char* format, double value) { return formatted_text(format, value); }

std::string FormatLastWert(double x)
{
    std::string s;
    if (x < 10)
        s = format_printf("%4.2f", x);
    else if (x < 100)
        s = format_printf("%5.1f", x);
    else if (x < 1000)
        s = format_int("%6d", static_cast<int>(x));
    else if (x < 10000)
        s = format_int("%7d", static_cast<int>(x));
    else
        s = format_printf("%8.2f", x);
    return trim_blanks(s);
}

std::string FormatZahl(double x, int decimals, int allowWhole)
{
    if (std::fabs(x) <= 0.00001) return {};
    if (allowWhole != 0 && IsGanzzahl(x, 0.001)) return format_int("%d", Runde(x));
    const std::string format = "%20." + std::to_string(decimals) + "f";
    return trim_blanks(format_printf(format.c_str(), x));
}

int C1Plot::TextOut(int x, int y, const std::string& text)
{
    const std::string t = trim_blanks(text);
    if (t.empty()) return 0;
    if (draw) dc->TextOut(dev(x), dev(y), t);
    return 1;
}

int C1Plot::MeasureText(std::string& text, PlotRect& rect, int)
{
    text = trim_blanks(text);
    if (text.empty()) return 0;
    if (!draw) return 1;
    const int l = dev(rect.left), t = dev(rect.top);
    const gdi::TextSize size = dc->MeasureText(text);
    rect = {static_cast<int32_t>(l / scale), static_cast<int32_t>(t / scale),
            static_cast<int32_t>((l + size.width) / scale), static_cast<int32_t>((t + size.height) / scale)};
    return 1;
}

int C1Plot::TextWidth(const std::string& text, int height, double)
{
    SelectFont(height, 0.0, 0, 0);
    std::string t = text;
    PlotRect r{0, 0, 1000, 1000};
    MeasureText(t, r, kAlignLeft);
    PopFont();
    return r.right - r.left;
}

// The label box of one level: corners in the order (t, H), (t, I), (t + w, I), (t + w, H).
int C1Plot::place_box(int x1, int y1, int x2, int y2, int w, int h, int L, int level, int mode, int alignment,
                      int along, int gap, PlotPoint corners[4])
{
    int H = static_cast<int>(-0.9 * (level - 1) * h);
    int I = static_cast<int>(-0.9 * level * h);
    if (mode == 0 || level == 0) {
        H = 0;
        I = -h;
    }
    if (mode != 0 && level <= 1 && L < w) {
        H = static_cast<int>(H - 0.5 * h);
        I = static_cast<int>(I - 0.5 * h);
    }
    H -= gap;
    I -= gap;
    int t = along;
    if (alignment == kAlignCentre) t = along - (w - L) / 2;
    if (alignment == kAlignRight) t = L + along - w;
    const OffsetAxis axis(x1, y1, x2, y2);
    corners[0] = axis.point_at(t, H);
    corners[1] = axis.point_at(t, I);
    corners[2] = axis.point_at(t + w, I);
    corners[3] = axis.point_at(t + w, H);
    return t;
}

int C1Plot::TextAnLinie(int x1, int y1, int x2, int y2, const std::string& text, int height, int mode, int alignment,
                        int bold, int along, int gap)
{
    std::string t = trim_blanks(text);
    if (t.empty()) return 0;
    SelectFont(height, WinkelGrad(x1, y1, x2, y2), bold, 0);
    PlotRect r{0, 0, 0, 0};
    MeasureText(t, r, alignment);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int L = static_cast<int>(Abstand(x1, y1, x2, y2));
    PlotPoint c[4];
    for (int level = 1;; ++level) {
        place_box(x1, y1, x2, y2, w, h, L, level, mode, alignment, along, gap, c);
        const int taken = occupied.Add(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, 0);
        if (!taken || mode == 0) break;
        if (mode == 2) {
            PopFont();
            return 0;
        }
        if (level >= 9) {
            // Nine levels occupied: the first level without the spacing factor,
            // drawn although it overlaps and not registered.
            place_box(x1, y1, x2, y2, w, h, L, 0, 1, alignment, along, gap, c);
            break;
        }
    }
    TextOut(c[1].x, c[1].y, t);
    PopFont();
    return 1;
}

int C1Plot::TextWinkel(int x, int y, double angle, const std::string& text, int height, int mode, int alignment,
                       int bold, int along, int gap)
{
    std::string t = trim_blanks(text);
    if (t.empty()) return 0;
    const int w = label_width(t, height, angle, bold, alignment);
    return text_on_segment(x, y, angle, t, w, height, mode, alignment, bold, along, gap);
}

int C1Plot::label_width(const std::string& text, int height, double angle, int bold, int alignment)
{
    std::string t = trim_blanks(text);
    if (t.empty()) return 0;
    SelectFont(height, angle * 57.297469361769856, bold, 0);
    PlotRect r{0, 0, 1000, 1000};
    MeasureText(t, r, alignment);
    PopFont();
    return static_cast<int>(1.02 * (r.right - r.left));
}

int C1Plot::text_on_segment(int x, int y, double angle, const std::string& text, int width, int height, int mode,
                            int alignment, int bold, int along, int gap)
{
    const int w = width;
    const double dx = std::cos(angle), dy = -std::sin(angle);
    double sx = x, sy = y, ex = x, ey = y;
    if (alignment == kAlignLeft) {
        ex = x + w * dx;
        ey = y + w * dy;
    } else if (alignment == kAlignRight) {
        sx = x - w * dx;
        sy = y - w * dy;
    } else {
        const int half = w / 2;
        sx = x - half * dx;
        sy = y - half * dy;
        ex = x + half * dx;
        ey = y + half * dy;
    }
    if (along > 0) {
        ex += along * dx;
        ey += along * dy;
    } else if (along < 0) {
        sx += along * dx;
        sy += along * dy;
    }
    return TextAnLinie(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(ex), static_cast<int>(ey), text,
                       height, mode, alignment, bold, along, gap);
}

int C1Plot::TextStapel(int slot, int x, int y, const std::string& text, int step, int alignment, double margin)
{
    std::string t = trim_blanks(text);
    if (t.empty()) return y;
    PlotRect m{0, 0, 1000, 1000};
    MeasureText(t, m, alignment);
    const int w = m.right - m.left;
    const int p = static_cast<int>(0.9 * (m.bottom - m.top));
    const int left = alignment == kAlignCentre ? x - w / 2 : alignment == kAlignRight ? x - w : x;
    if (left + w > (1 + margin) * extentX || left < -margin * extentX) return 0;
    PlotRect rect{left, y - p, left + w, y};
    if (slot >= 1 && slot <= 99)
        for (int j = 0; j < slot; ++j) {
            if (labelRects[j].is_empty()) continue;
            int moves = 0, increment = 0;
            while (RectsOverlap(rect, labelRects[j]) && moves < 200 && step != 0) {
                ++moves;
                increment += step / 10;
                y += increment;
                rect = {left, y - p, left + w, y};
            }
        }
    TextOut(left, y, t);
    if (slot >= 0 && slot <= 98) labelRects[slot] = rect;
    return y;
}

PlotPoint& C1Plot::Bemassung(PlotPoint& out, int x1, int y1, int x2, int y2, double value, int height, int offset,
                             const std::string& text)
{
    if (value <= 0 && trim_blanks(text).empty()) {
        out = {0, 0};
        return out;
    }
    const double th = Winkel(x1, y1, x2, y2);
    const double s = std::sin(th), c = std::cos(th);
    const PlotPoint q1{static_cast<int>(x1 + offset * s), static_cast<int>(y1 + offset * c)};
    const PlotPoint q2{static_cast<int>(x2 + offset * s), static_cast<int>(y2 + offset * c)};
    SelectPen(1, 0, 0, 1);
    MoveTo(q1.x, q1.y);
    LineTo(q2.x, q2.y);
    const int length = static_cast<int>(Abstand(q1.x, q1.y, q2.x, q2.y));
    for (const PlotPoint& e : {q1, q2}) {
        int t = static_cast<int>(0.6 * height);
        if (length <= 2 * t) t = length / 2;
        MoveTo(static_cast<int>(e.x - t * s), static_cast<int>(e.y - t * c));
        LineTo(static_cast<int>(e.x + t * s), static_cast<int>(e.y + t * c));
        const int half = t / 2;
        MoveTo(static_cast<int>(e.x - half * c), static_cast<int>(e.y + half * s));
        LineTo(static_cast<int>(e.x + half * c), static_cast<int>(e.y - half * s));
        Kreis(e.x, e.y, static_cast<int>(0.6 * t), 0, 0, 0);
    }
    SelectFont(height, WinkelGrad(x1, y1, x2, y2), 0, 0);
    std::string label = text;
    if (trim_blanks(label).empty()) {
        const double m = std::fabs(value);
        if (m < 1)
            label = format_printf(IsGanzzahl(100 * value, 0.001) ? "%4.2f" : "%5.3f", value);
        else if (m < 10000)
            label = format_printf("%7.2f", value);
        else
            label = format_printf("%8.1f", value);
    }
    TextAnLinie(q1.x, q1.y, q2.x, q2.y, label, height, 1, kAlignCentre, 0, 0, 0);
    PopFont();
    PopPen();
    out = q1;
    return out;
}

PlotPoint& C1Plot::BemassungParallel(PlotPoint& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                     double value, int height, int offset, int mode, const std::string& text)
{
    const double a = Winkel(x1, y1, x2, y2), b = Winkel(x3, y3, x4, y4);
    const double c = Abstand(x3, y3, x4, y4) * std::sin(b - a);
    const PlotPoint r{static_cast<int>(x4 - c * std::sin(a)), static_cast<int>(y4 + c * std::cos(a))};
    if (mode == 1) return Bemassung(out, x3, y3, r.x, r.y, value, height, offset, text);
    if (mode == 2) return Bemassung(out, r.x, r.y, x3, y3, value, height, offset, text);
    out = {x4, r.y};
    return out;
}

PlotPoint& C1Plot::BemassungSenkrecht(PlotPoint& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                      double value, int height, int offset, int mode, const std::string& text)
{
    const double a = Winkel(x1, y1, x2, y2), b = Winkel(x3, y3, x4, y4);
    const double c = Abstand(x3, y3, x4, y4) * std::sin(1.57075 - (b - a));
    const PlotPoint r{static_cast<int>(x4 - c * std::cos(a)), static_cast<int>(y4 + c * std::sin(a))};
    if (mode == 1) return Bemassung(out, x3, y3, r.x, r.y, value, height, offset, text);
    if (mode == 2) return Bemassung(out, r.x, r.y, x3, y3, value, height, offset, text);
    out = {x4, r.y};
    return out;
}
