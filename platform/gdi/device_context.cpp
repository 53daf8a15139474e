// The recording device context: every call appends its metafile record and
// widens the bounds by what it covers (lines by half the pen width, texts by
// their turned cell box, arcs by the points of the curve).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "emf_records.h"
#include "gdi.h"
#include "text_metrics.h"

namespace gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kGraphicsCompatible = 1;
// The reference device: 1920 by 1080 pixels at 96 per inch.
constexpr emf::SizeL kDevicePixels{1920, 1080};
constexpr emf::SizeL kDeviceMillimeters{508, 286};
// The body's first size (allocated, not touched): the records of the largest pictures
// fit (the largest beams' pictures take about 90 kB). A larger block taken from the
// heap's top would mark the heap a megabyte further up, a page a run never needs.
constexpr std::size_t kFirstBodyBytes = 256 * 1024;

emf::RectL to_rect_l(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool fits_short(const Point& p)
{
    constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
    return p.x >= low && p.x <= high && p.y >= low && p.y <= high;
}

}  // namespace

DeviceContext::DeviceContext()
    : objects_(1), pen_handle_(stock_object(kBlackPen)), brush_handle_(stock_object(kWhiteBrush))
{
    // The defaults a new metafile context starts with.
    font_.height = 16;
}

unsigned char* DeviceContext::append_record(std::uint32_t type, std::size_t size)
{
    // A record goes in place at the end of the body, without a buffer of its
    // own; the body doubles when it is full.
    const std::size_t at = used_;
    if (at + size > capacity_) {
        // Fresh bytes are not zeroed: every record writes all of its own.
        const std::size_t capacity = std::max({2 * capacity_, at + size, kFirstBodyBytes});
        auto grown = std::make_unique_for_overwrite<unsigned char[]>(capacity);
        if (used_ != 0) std::memcpy(grown.get(), body_.get(), used_);
        body_ = std::move(grown);
        capacity_ = capacity;
    }
    used_ = at + size;
    ++records_;
    if (type < counts_.size()) ++counts_[type];
    return body_.get() + at;
}

void DeviceContext::Add(const void* data, std::size_t size)
{
    std::uint32_t type = 0;
    std::memcpy(&type, data, sizeof type);
    std::memcpy(append_record(type, size), data, size);
}

std::size_t DeviceContext::record_count(RecordType type) const { return type < counts_.size() ? counts_[type] : 0; }

std::int32_t DeviceContext::pen_half_width() const
{
    if (pen_.style == kPsNull) return 0;
    return std::max(0, pen_.width) / 2;
}

void DeviceContext::include_box(const Rect& box)
{
    const std::int32_t h = pen_half_width();
    include_point(std::min(box.left, box.right) - h, std::min(box.top, box.bottom) - h);
    include_point(std::max(box.left, box.right) + h, std::max(box.top, box.bottom) + h);
}

void DeviceContext::include_line(const Point* points, std::size_t count, bool)
{
    const std::int32_t h = pen_half_width();
    for (std::size_t i = 0; i < count; ++i) {
        include_point(points[i].x - h, points[i].y - h);
        include_point(points[i].x + h, points[i].y + h);
    }
}

void DeviceContext::include_arc(const Rect& box, Point start, Point end, bool pie)
{
    // The curve runs counter-clockwise (as seen on the picture) from the ray
    // through start to the ray through end; the bounds are those of 257 points
    // sampled evenly along it, exact to a unit for the sizes the drawings use.
    const double cx = 0.5 * (box.left + box.right), cy = 0.5 * (box.top + box.bottom);
    const double rx = 0.5 * std::abs(box.right - box.left), ry = 0.5 * std::abs(box.bottom - box.top);
    double a0 = std::atan2(-(start.y - cy), start.x - cx);
    double a1 = std::atan2(-(end.y - cy), end.x - cx);
    while (a1 <= a0) a1 += 2 * kPi;
    const int steps = 256;
    const std::int32_t h = pen_half_width();
    auto include_sample = [&](int i) {
        const double a = a0 + (a1 - a0) * i / steps;
        const auto x = static_cast<std::int32_t>(std::lround(cx + rx * std::cos(a)));
        const auto y = static_cast<std::int32_t>(std::lround(cy - ry * std::sin(a)));
        include_point(x - h, y - h);
        include_point(x + h, y + h);
    };
    // Between two quarter turns both coordinates change monotonically, and
    // neighbouring samples differ far more than the rounding of sine and
    // cosine: the extreme samples are the two ends and the samples next to
    // each quarter turn the curve passes. Those (with a margin of two samples)
    // give the bounds of all samples.
    include_sample(0);
    include_sample(steps);
    const double quarter = 0.5 * kPi;
    for (double turn = std::ceil(a0 / quarter) * quarter; turn <= a1; turn += quarter) {
        const double at = (turn - a0) / (a1 - a0) * steps;
        const int first = std::max(0, static_cast<int>(std::floor(at)) - 2);
        const int last = std::min(steps, static_cast<int>(std::ceil(at)) + 2);
        for (int i = first; i <= last; ++i) include_sample(i);
    }
    if (pie) include_point(static_cast<std::int32_t>(std::lround(cx)), static_cast<std::int32_t>(std::lround(cy)));
}

std::uint32_t DeviceContext::allocate()
{
    for (std::uint32_t i = 1; i < objects_.size(); ++i)
        if (objects_[i].kind == 0) return i;
    objects_.emplace_back();
    return static_cast<std::uint32_t>(objects_.size() - 1);
}

Handle DeviceContext::create_pen(const LogPen& pen)
{
    const std::uint32_t h = allocate();
    objects_[h].kind = 1;
    objects_[h].pen = pen;
    const emf::CreatePenRecord r{kEmrCreatePen, sizeof(emf::CreatePenRecord), h, pen.style, {pen.width, 0}, pen.color};
    Add(&r, sizeof r);
    return h;
}

Handle DeviceContext::create_brush(const LogBrush& brush)
{
    const std::uint32_t h = allocate();
    objects_[h].kind = 2;
    objects_[h].brush = brush;
    const emf::CreateBrushRecord r{
        kEmrCreateBrushIndirect, sizeof(emf::CreateBrushRecord), h, brush.style, brush.color, 0};
    Add(&r, sizeof r);
    return h;
}

Handle DeviceContext::CreateFont(const LogFont& font)
{
    const std::uint32_t h = allocate();
    objects_[h].kind = 3;
    objects_[h].font = font;
    emf::CreateFont r{};
    r.type = kEmrExtCreateFontIndirectW;
    r.size = sizeof r;
    r.handle = h;
    r.font.height = font.height;
    r.font.escapement = font.escapement;
    r.font.orientation = font.orientation;
    r.font.weight = font.weight;
    r.font.italic = font.italic ? 1 : 0;
    r.font.underline = font.underline ? 1 : 0;
    r.font.char_set = 0;  // ANSI
    for (std::size_t i = 0; i < font.face.size() && i < 31; ++i)
        r.font.face[i] = cp1252_to_unicode(static_cast<unsigned char>(font.face[i]));
    Add(&r, sizeof r);
    return h;
}

Handle DeviceContext::select_object(Handle object)
{
    // Selecting what is selected already changes nothing and writes no record.
    if (object != 0 && (object == pen_handle_ || object == brush_handle_ || object == font_handle_)) return object;
    Handle previous = 0;
    if ((object & kStockFlag) != 0) {
        const int index = static_cast<int>(object & ~kStockFlag);
        if (index >= kWhiteBrush && index <= kNullBrush) {
            static constexpr Color kGrey[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
            previous = brush_handle_;
            brush_handle_ = object;
            brush_ = index == kNullBrush ? LogBrush{kBsNull, 0} : LogBrush{kBsSolid, kGrey[index]};
        } else if (index >= kWhitePen && index <= kNullPen) {
            previous = pen_handle_;
            pen_handle_ = object;
            pen_ = index == kNullPen ? LogPen{kPsNull, 0, 0} : LogPen{kPsSolid, 0, index == kWhitePen ? 0xFFFFFFu : 0u};
        } else {
            return 0;
        }
    } else if (object > 0 && object < objects_.size() && objects_[object].kind != 0) {
        const Object& o = objects_[object];
        if (o.kind == 1) {
            previous = pen_handle_;
            pen_handle_ = object;
            pen_ = o.pen;
        } else if (o.kind == 2) {
            previous = brush_handle_;
            brush_handle_ = object;
            brush_ = o.brush;
        } else {
            previous = font_handle_;
            font_handle_ = object;
            font_ = o.font;
        }
    } else {
        return 0;
    }
    const emf::Value r{kEmrSelectObject, sizeof(emf::Value), object};
    Add(&r, sizeof r);
    return previous;
}

void DeviceContext::DeleteObject(Handle object)
{
    if ((object & kStockFlag) != 0 || object == 0 || object >= objects_.size() || objects_[object].kind == 0) return;
    objects_[object].kind = 0;
    // A deleted object is no longer the selected one: its index may be reused.
    for (Handle* current : {&pen_handle_, &brush_handle_, &font_handle_})
        if (*current == object) *current = 0;
    const emf::Value r{kEmrDeleteObject, sizeof(emf::Value), object};
    Add(&r, sizeof r);
}

int DeviceContext::set_bk_mode(int mode)
{
    const emf::Value r{kEmrSetBkMode, sizeof(emf::Value), static_cast<std::uint32_t>(mode)};
    Add(&r, sizeof r);
    return mode;
}

int DeviceContext::set_rop2(int mode)
{
    const emf::Value r{kEmrSetRop2, sizeof(emf::Value), static_cast<std::uint32_t>(mode)};
    Add(&r, sizeof r);
    return kR2CopyPen;
}

int DeviceContext::set_map_mode(int mode)
{
    const emf::Value r{kEmrSetMapMode, sizeof(emf::Value), static_cast<std::uint32_t>(mode)};
    Add(&r, sizeof r);
    return 1;
}

void DeviceContext::MoveTo(std::int32_t x, std::int32_t y)
{
    const emf::Position r{kEmrMoveToEx, sizeof(emf::Position), {x, y}};
    Add(&r, sizeof r);
    position_ = {x, y};
}

void DeviceContext::LineTo(std::int32_t x, std::int32_t y)
{
    const Point line[2] = {position_, {x, y}};
    include_line(line, 2, false);
    const emf::Position r{kEmrLineTo, sizeof(emf::Position), {x, y}};
    Add(&r, sizeof r);
    position_ = {x, y};
}

void DeviceContext::poly_record(std::uint32_t type16, std::uint32_t type32, const Point* points, std::size_t count)
{
    if (points == nullptr || count == 0) return;
    // One pass for the record's bounds and whether 16-bit points hold it.
    Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
    bool small = true;
    for (std::size_t i = 0; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
        small = small && fits_short(points[i]);
    }
    emf::PolyHead head{};
    head.type = small ? type16 : type32;
    head.size = static_cast<std::uint32_t>(sizeof head + count * (small ? sizeof(emf::PointS) : sizeof(emf::PointL)));
    head.bounds = to_rect_l(box);
    head.count = static_cast<std::uint32_t>(count);
    unsigned char* at = append_record(head.type, head.size);
    std::memcpy(at, &head, sizeof head);
    at += sizeof head;
    for (std::size_t i = 0; i < count; ++i) {
        if (small) {
            const emf::PointS p{static_cast<std::int16_t>(points[i].x), static_cast<std::int16_t>(points[i].y)};
            std::memcpy(at, &p, sizeof p);
            at += sizeof p;
        } else {
            const emf::PointL p{points[i].x, points[i].y};
            std::memcpy(at, &p, sizeof p);
            at += sizeof p;
        }
    }
}

void DeviceContext::polyline(const Point* points, std::size_t count)
{
    if (count < 2) return;
    include_line(points, count, false);
    poly_record(kEmrPolyline16, kEmrPolyline, points, count);
}

void DeviceContext::Polygon(const Point* points, std::size_t count)
{
    if (count < 2) return;
    include_line(points, count, true);
    poly_record(kEmrPolygon16, kEmrPolygon, points, count);
}

void DeviceContext::box_record(std::uint32_t type, const Rect& box)
{
    include_box(box);
    const emf::Box r{type, sizeof(emf::Box), to_rect_l(box)};
    Add(&r, sizeof r);
}

void DeviceContext::arc_record(std::uint32_t type, const Rect& box, Point start, Point end)
{
    include_arc(box, start, end, type == kEmrPie);
    const emf::ArcRecord r{type, sizeof(emf::ArcRecord), to_rect_l(box), {start.x, start.y}, {end.x, end.y}};
    Add(&r, sizeof r);
}

void DeviceContext::Ellipse(const Rect& box) { box_record(kEmrEllipse, box); }
void DeviceContext::Rectangle(const Rect& box) { box_record(kEmrRectangle, box); }
void DeviceContext::Arc(const Rect& box, Point start, Point end) { arc_record(kEmrArc, box, start, end); }
void DeviceContext::Pie(const Rect& box, Point start, Point end) { arc_record(kEmrPie, box, start, end); }

TextSize DeviceContext::MeasureText(std::string_view text) const { return gdi::MeasureText(font_, text); }

void DeviceContext::TextOut(std::int32_t x, std::int32_t y, std::string_view text)
{
    if (text.empty()) return;
    const std::size_t n = text.size();
    advances_.resize(n);
    const std::int32_t width = text_advances(font_, text, advances_.data());
    const std::int32_t height = std::abs(font_.height);
    // The cell box turned about the reference point (top left) by the escapement.
    const double a = font_.escapement * kPi / 1800.0;
    const double c = std::cos(a), s = std::sin(a);
    Rect box{x, y, x, y};
    const double corners[4][2] = {{0, 0}, {double(width), 0}, {double(width), double(height)}, {0, double(height)}};
    for (const auto& k : corners) {
        const auto px = static_cast<std::int32_t>(std::lround(x + k[0] * c + k[1] * s));
        const auto py = static_cast<std::int32_t>(std::lround(y - k[0] * s + k[1] * c));
        box.left = std::min(box.left, px);
        box.top = std::min(box.top, py);
        box.right = std::max(box.right, px);
        box.bottom = std::max(box.bottom, py);
        include_point(px, py);
    }

    const std::size_t text_bytes = (2 * n + 3) / 4 * 4;
    emf::ExtTextOutHead head{};
    head.type = kEmrExtTextOutW;
    head.size = static_cast<std::uint32_t>(sizeof head + text_bytes + 4 * n);
    head.bounds = to_rect_l(box);
    head.graphics_mode = kGraphicsCompatible;
    head.x_scale = head.y_scale = 0.0f;
    head.reference = {x, y};
    head.chars = static_cast<std::uint32_t>(n);
    head.string_offset = sizeof head;
    head.options = 0;
    head.clip = {0, 0, -1, -1};
    head.dx_offset = static_cast<std::uint32_t>(sizeof head + text_bytes);
    unsigned char* record = append_record(head.type, head.size);
    std::memcpy(record, &head, sizeof head);
    std::memset(record + sizeof head + 2 * n, 0, text_bytes - 2 * n);  // the padding after the text
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char16_t u = c < 0x80 ? char16_t{c} : cp1252_to_unicode(c);  // ASCII is itself
        const char16_t w = u != 0 ? u : u'?';
        std::memcpy(record + sizeof head + 2 * i, &w, 2);
    }
    std::memcpy(record + head.dx_offset, advances_.data(), 4 * n);
}

std::vector<unsigned char> DeviceContext::metafile() const
{
    const emf::EndOfFile eof{kEmrEof, sizeof(emf::EndOfFile), 0, 16, sizeof(emf::EndOfFile)};
    emf::Header h{};
    h.type = kEmrHeader;
    h.size = sizeof h;
    const Rect b = bounds();
    h.bounds = to_rect_l(b);
    // Hundredths of a millimetre; the frame holds the right and bottom unit too.
    const double per_unit = 2540.0 / kUnitsPerInch;
    h.frame = {static_cast<std::int32_t>(std::lround(b.left * per_unit)),
               static_cast<std::int32_t>(std::lround(b.top * per_unit)),
               static_cast<std::int32_t>(std::lround((b.right + 1) * per_unit)),
               static_cast<std::int32_t>(std::lround((b.bottom + 1) * per_unit))};
    h.signature = kSignature;
    h.version = 0x10000;
    h.bytes = static_cast<std::uint32_t>(sizeof h + used_ + sizeof eof);
    h.records = static_cast<std::uint32_t>(records_ + 2);
    h.handles = static_cast<std::uint16_t>(std::min<std::size_t>(objects_.size(), 0xFFFF));
    h.device = kDevicePixels;
    h.millimeters = kDeviceMillimeters;
    h.micrometers = {kDeviceMillimeters.cx * 1000, kDeviceMillimeters.cy * 1000};
    std::vector<unsigned char> out(h.bytes);
    std::memcpy(out.data(), &h, sizeof h);
    if (used_ != 0) std::memcpy(out.data() + sizeof h, body_.get(), used_);
    std::memcpy(out.data() + sizeof h + used_, &eof, sizeof eof);
    return out;
}

}  // namespace gdi
