// Pictures and painting of owner-drawn controls on the UI layer: a bitmap of
// RGB pixels (read from XPM text, the form the dialog library's pictures are
// kept in), and the list of paint steps an owner-drawn control or a dialog
// background produces. A front end replays the list onto its own canvas;
// tests read it. Colours are 0x00BBGGRR, as the dialog code writes RGB().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

using Colour = std::uint32_t;
constexpr Colour RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr unsigned GetRValue(Colour c) { return c & 0xFF; }
constexpr unsigned GetGValue(Colour c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(Colour c) { return (c >> 16) & 0xFF; }

// The system colours the owner-drawn controls use, with their values in the
// classic light scheme.
enum class SysColour { BtnFace, BtnText, BtnShadow, BtnHilight, Light3d, DkShadow3d, Window };
Colour GetSysColor(SysColour which);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    void Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void deflate(int d)
    {
        left += d;
        top += d;
        right -= d;
        bottom -= d;
    }
    bool operator==(const Rect&) const = default;
};

// A font as a control holds it (face, height in pixels, weight 400 normal,
// 700 bold). Fonts are owned by whoever made them (the dialog library's
// font cache); a control only points at one.
struct LogFont {
    std::string face;
    int height = 0, weight = 400;
    bool italic = false, underline = false;
    bool operator==(const LogFont&) const = default;
};

struct Bitmap {
    int width = 0, height = 0;
    std::vector<Colour> pixels;  // row by row from the top
    Colour pixel_at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads an XPM picture (the strings of its C array, one colour character
// per pixel or more, colours "#RRGGBB" or "None"): nothing for text that is
// no such picture. "None" pixels get the colour transparentAs.
std::optional<Bitmap> parse_xpm(const std::string& text, Colour transparentAs = RGB(0, 255, 0));

// One step of painting, in the order given.
struct PaintStep {
    enum class Kind {
        Fill,        // rect filled with colour
        Gradient,    // rect running from colour at the left to colour2 at the right
        Frame,       // one-pixel frame inside rect in colour
        Line,        // from (rect.left, rect.top) to (rect.right, rect.bottom), end point excluded
        Edge,        // raised (raised) or sunken frame: colour top-left, colour2 bottom-right
        Picture,     // the bitmap at rect's corner; pixels of transparent colour left out; disabled: embossed grey
        Text,        // text left-aligned, word-wrapped in rect, in colour (underlined when underline)
        FocusFrame,  // the dotted focus frame
        ParentCopy,  // the parent's pixels under the control
    };
    PaintStep(Kind k, const Rect& r, Colour c = 0, Colour c2 = 0, std::string t = {}, bool underlined = false)
        : kind(k), rect(r), colour(c), colour2(c2), text(std::move(t)), underline(underlined)
    {
    }
    Kind kind;
    Rect rect;
    Colour colour = 0, colour2 = 0;
    std::string text;
    bool underline = false, bold = false, disabled = false;
    std::shared_ptr<const Bitmap> picture;
    Colour transparent = 0;
};
using PaintList = std::vector<PaintStep>;

// Text extent as the front end's default dialog font measures it: the
// layer's own estimate (average character width 6, line height 13) so that
// layout arithmetic runs without a display.
struct TextMetrics {
    int averageWidth = 6, lineHeight = 13;
    // Height of the text word-wrapped in width.
    int wrapped_height(const std::string& text, int width) const;
};

}  // namespace ui
