// The control's drawing calls that measure and paint: styles, rectangles,
// text widths, extents, and the display list painted onto the metafile
// drawing surface (platform/gdi) that the report pictures use.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include "delineo.h"
#include "gdi.h"
#include "text_metrics.h"

namespace delineo {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Texts are measured at this cell height and scaled.
constexpr std::int32_t kMeasureHeight = 1000;
// Modes of SetStyle and fill styles of the list.
constexpr int kFilled = 0;
constexpr int kOutline = 3;
// Line styles of SetColor: 1 thick, 2 dotted.
constexpr int kThickLine = 1;
constexpr int kDottedLine = 2;

// UTF-8 to code page 1252 for the report face; characters it lacks become '?'.
std::string to_cp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t code = c;
        std::size_t length = 1;
        if (c >= 0xC0 && c < 0xE0) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0) {
            length = 4;
            code = c & 0x07;
        } else if (c >= 0x80) {
            code = U'?';  // a stray continuation byte
        }
        if (i + length > text.size()) length = text.size() - i;
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);  // the same code in both
        } else if (code > 0xFF) {
            // Only the bytes 0x80 to 0x9F stand for characters beyond Latin-1.
            for (int b = 0x80; b < 0xA0; ++b)
                if (gdi::cp1252_to_unicode(static_cast<unsigned char>(b)) == code) {
                    byte = static_cast<char>(b);
                    break;
                }
        }
        out += byte;
    }
    return out;
}

// The text in code page 1252: itself when it is ASCII (the same bytes in
// both), otherwise converted into `scratch`.
std::string_view as_cp1252(std::string_view text, std::string& scratch)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return text;
    scratch = to_cp1252(text);
    return scratch;
}

// The four corners of a text's box: anchored at its bottom-left corner,
// running along the angle (degrees, counter-clockwise).
void text_corners(const Op& op, double width, double xs[4], double ys[4])
{
    const double a = op.angle * kPi / 180.0;
    const double ux = std::cos(a), uy = std::sin(a);  // along the text
    const double vx = -uy, vy = ux;                   // towards its top
    const double x = op.x[0] + op.dx, y = op.y[0] + op.dy;
    xs[0] = x;
    ys[0] = y;
    xs[1] = x + width * ux;
    ys[1] = y + width * uy;
    xs[2] = xs[1] + op.height * vx;
    ys[2] = ys[1] + op.height * vy;
    xs[3] = x + op.height * vx;
    ys[3] = y + op.height * vy;
}

bool is_text(const Op& op) { return op.kind == OpKind::Text || op.kind == OpKind::LongText; }

// std::lround without the library call for the usual coordinate: below 2^52
// the fraction of a double is exact.
std::int32_t rounded(double v)
{
    if (!(std::fabs(v) < 0x1p52)) return static_cast<std::int32_t>(std::lround(v));
    const auto whole = static_cast<std::int64_t>(v);  // towards zero
    const double rest = v - static_cast<double>(whole);
    return static_cast<std::int32_t>(rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole);
}

// Maps drawing coordinates onto the surface: extents fitted into the window.
struct Viewport {
    double x0 = 0.0, y1 = 0.0, scale = 1.0;
    std::int32_t X(double x) const { return rounded((x - x0) * scale); }
    std::int32_t Y(double y) const { return rounded((y1 - y) * scale); }
};

}  // namespace

void CDelineo2D::SetStyle(std::uint32_t color, int width, int mode, int flag)
{
    Op op;
    op.kind = OpKind::SetColor;
    op.color = color;
    op.fillStyle = mode;
    op.flag = flag;
    op.width = width;
    m_current = op;
    Add(std::move(op));
}

void CDelineo2D::Rectangle(double x1, double y1, double x2, double y2)
{
    record_call("Rectangle", {x1, y1, x2, y2});
    add_polygon({x1, x2, x2, x1}, {y1, y1, y2, y2}, false);
    if (onChanged) onChanged();
}

double CDelineo2D::TextWidth(double height, const char* text) const
{
    if (text == nullptr || !(height > 0.0)) return 0.0;
    gdi::LogFont font;
    font.height = kMeasureHeight;
    std::string scratch;
    return gdi::MeasureText(font, as_cp1252(text, scratch)).width * height / kMeasureHeight;
}

void CDelineo2D::Update()
{
    if (onChanged) onChanged();
}

void CDelineo2D::SetFrame(double left, double bottom, double right, double top)
{
    m_frame[0] = left;
    m_frame[1] = bottom;
    m_frame[2] = right;
    m_frame[3] = top;
}

const CDelineo2D::DrawnBox& CDelineo2D::drawn_box() const
{
    if (m_drawn.known) return m_drawn;
    DrawnBox box;
    auto include = [&box](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (!box.any) {
            box.x0 = box.x1 = x;
            box.y0 = box.y1 = y;
            box.any = true;
        }
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    };
    for (const Op& op : m_ops) {
        if (is_text(op) && !op.x.empty() && !op.y.empty()) {
            double xs[4], ys[4];
            text_corners(op, TextWidth(op.height, op.text.c_str()), xs, ys);
            for (int k = 0; k < 4; ++k) include(xs[k], ys[k]);
            continue;
        }
        for (std::size_t i = 0; i < op.x.size() && i < op.y.size(); ++i) include(op.x[i], op.y[i]);
    }
    box.known = true;
    m_drawn = box;
    return m_drawn;
}

void CDelineo2D::GetExtents(double& x0, double& y0, double& x1, double& y1) const
{
    const DrawnBox& box = drawn_box();
    if (!box.any) {
        x0 = y0 = x1 = y1 = 0.0;
        return;
    }
    x0 = box.x0 - m_frame[0];
    y0 = box.y0 - m_frame[1];
    x1 = box.x1 + m_frame[2];
    y1 = box.y1 + m_frame[3];
}

void CDelineo2D::set_window_size(int width, int height)
{
    m_windowWidth = std::max(1, width);
    m_windowHeight = std::max(1, height);
}

void CDelineo2D::render_to(gdi::DeviceContext& dc) const
{
    double x0, y0, x1, y1;
    GetExtents(x0, y0, x1, y1);
    Viewport view;
    view.x0 = x0;
    view.y1 = y1;
    const double w = x1 - x0, h = y1 - y0;
    if (w > 0.0 && h > 0.0)
        view.scale = std::min((m_windowWidth - 1) / w, (m_windowHeight - 1) / h);
    else if (w > 0.0)
        view.scale = (m_windowWidth - 1) / w;
    else if (h > 0.0)
        view.scale = (m_windowHeight - 1) / h;

    dc.set_bk_mode(gdi::kTransparent);
    Op style;  // the style in force while painting
    gdi::Handle pen = 0, brush = 0;
    auto select_style = [&] {
        gdi::LogPen logPen;
        logPen.color = style.color;
        logPen.width = style.width > 0 ? style.width : style.lineStyle == kThickLine ? 2 : 0;
        logPen.style = style.lineStyle == kDottedLine ? gdi::kPsDash : gdi::kPsSolid;
        const gdi::Handle newPen = dc.create_pen(logPen);
        dc.select_object(newPen);
        if (pen != 0) dc.DeleteObject(pen);
        pen = newPen;
        if (brush != 0) {
            dc.select_object(gdi::DeviceContext::stock_object(gdi::kNullBrush));
            dc.DeleteObject(brush);
            brush = 0;
        }
        if (style.fillStyle == kOutline) {
            dc.select_object(gdi::DeviceContext::stock_object(gdi::kNullBrush));
        } else {
            brush = dc.create_brush({gdi::kBsSolid, style.color});
            dc.select_object(brush);
        }
    };
    select_style();
    std::vector<gdi::Point> points;  // a polygon's corners on the surface, reused
    std::string scratch;             // a text in code page 1252, reused
    for (const Op& op : m_ops) {
        switch (op.kind) {
        case OpKind::SetColor:
            style = op;
            select_style();
            break;
        case OpKind::Polygon: {
            points.clear();
            for (std::size_t i = 0; i < op.x.size() && i < op.y.size(); ++i)
                points.push_back({view.X(op.x[i]), view.Y(op.y[i])});
            if (points.size() < 2) break;
            if (style.fillStyle == kFilled) {
                // A filled area gets no outline of its own: outlines are drawn
                // in an outline style.
                dc.select_object(gdi::DeviceContext::stock_object(gdi::kNullPen));
                dc.Polygon(points.data(), points.size());
                dc.select_object(pen);
            } else {
                dc.Polygon(points.data(), points.size());
            }
            break;
        }
        case OpKind::Line:
            if (op.x.size() < 2 || op.y.size() < 2) break;
            dc.MoveTo(view.X(op.x[0]), view.Y(op.y[0]));
            dc.LineTo(view.X(op.x[1]), view.Y(op.y[1]));
            break;
        case OpKind::Text:
        case OpKind::LongText: {
            if (op.x.empty() || op.y.empty() || op.text.empty()) break;
            const auto height = static_cast<std::int32_t>(std::lround(op.height * view.scale));
            if (height <= 0) break;
            double xs[4], ys[4];
            text_corners(op, 0.0, xs, ys);
            gdi::LogFont font;
            font.height = height;
            font.escapement = font.orientation = static_cast<std::int32_t>(std::lround(op.angle * 10.0));
            const gdi::Handle f = dc.CreateFont(font);
            const gdi::Handle before = dc.select_object(f);
            // The surface places a text by its top-left corner.
            dc.TextOut(view.X(xs[3]), view.Y(ys[3]), as_cp1252(op.text, scratch));
            dc.select_object(before);
            dc.DeleteObject(f);
            break;
        }
        case OpKind::Clear:
            break;
        }
    }
    dc.select_object(gdi::DeviceContext::stock_object(gdi::kBlackPen));
    dc.select_object(gdi::DeviceContext::stock_object(gdi::kWhiteBrush));
    dc.DeleteObject(pen);
    if (brush != 0) dc.DeleteObject(brush);
}

std::vector<unsigned char> CDelineo2D::metafile() const
{
    gdi::DeviceContext dc;
    render_to(dc);
    return dc.metafile();
}

bool CDelineo2D::SaveMetafile(const char* fileName) const
{
    if (fileName == nullptr || *fileName == '\0') return false;
    const std::vector<unsigned char> bytes = metafile();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace delineo
