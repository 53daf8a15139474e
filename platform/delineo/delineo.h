// The 2-D drawing control as a display list: every drawing call is recorded
// as an operation a front end paints later (the Qt view walks the list).
// Pointer events arrive through OnMouseMove/OnClick and reach the handlers
// the owner installed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gdi {
class DeviceContext;
}

namespace delineo {

// An RGB colour as the drawing calls pass it.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r & 0xFF) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
           (static_cast<std::uint32_t>(b & 0xFF) << 16);
}

enum class OpKind { SetColor, Polygon, Line, Text, LongText, Clear };

struct Op {
    OpKind kind = OpKind::Clear;
    std::uint32_t color = 0;
    int lineStyle = 0;  // 0 solid, 1 thick, 2 thin/dotted
    int fillStyle = 0;  // 0 filled, 3 outline only
    int flag = 0;
    std::vector<double> x, y;  // polygon points; a line's two ends
    double angle = 0.0, height = 0.0;
    double dx = 0.0, dy = 0.0;  // offsets of a long text from its anchor
    std::string text;           // UTF-8
    int width = 0;              // line width in pixels set by SetStyle (0: the thinnest)
};

class CDelineo2D {
public:
    void Clear();
    void SetColor(std::uint32_t color, int lineStyle, int fillStyle, int flag);
    void Polygon(int count, const double* x, const double* y);
    void Line(double x1, double y1, double x2, double y2);
    void Text(double x, double y, double angle, double height, const char* text);
    // A text anchored at (x, y), set off by (dx, dy), turned by angle.
    void LongText(double x, double y, double dx, double dy, double angle, double height, const char* text);

    // The style of the following drawing: colour, line width in pixels,
    // mode (0 filled areas, 3 outlines only) and a flag kept with it. It is
    // recorded as a colour change.
    void SetStyle(std::uint32_t color, int width, int mode, int flag);
    // An axis-parallel rectangle in the style in force, recorded as a polygon
    // of its four corners.
    void Rectangle(double x1, double y1, double x2, double y2);
    // Width of a one-line text (UTF-8) written at that height, in drawing
    // units (advance widths of the report face).
    double TextWidth(double height, const char* text) const;
    // Tells a front end that a part of the drawing is complete.
    void Update();
    // Margins added around the drawing's extents: left, bottom, right, top.
    void SetFrame(double left, double bottom, double right, double top);
    // The drawing's extents with the frame's margins: every point drawn,
    // texts by their whole (turned) box. All 0 for an empty drawing.
    void GetExtents(double& x0, double& y0, double& x1, double& y1) const;

    // Size of the window (or off-screen image) in pixels: a metafile shows
    // the drawing fitted into it, one pixel to one metafile unit.
    void SetWindowSize(int width, int height);
    int WindowWidth() const { return m_windowWidth; }
    int WindowHeight() const { return m_windowHeight; }
    // Paints the list onto a metafile drawing surface, the extents fitted
    // into the window (y upwards in the drawing, downwards on the surface).
    void RenderTo(gdi::DeviceContext& dc) const;
    // The drawing as an enhanced metafile, and written to a file; false when
    // the file cannot be written.
    std::vector<unsigned char> Metafile() const;
    bool SaveMetafile(const char* fileName) const;

    const std::vector<Op>& Operations() const { return m_ops; }
    // Smallest box holding every point drawn (texts by their anchor);
    // false when nothing was drawn.
    bool Bounds(double& x0, double& y0, double& x1, double& y1) const;

    // Pointer events in drawing coordinates.
    std::function<void(double x, double y)> onMouseMove;
    std::function<void(double x, double y)> onClick;
    void MouseMove(double x, double y)
    {
        if (onMouseMove) onMouseMove(x, y);
    }
    void Click(double x, double y)
    {
        if (onClick) onClick(x, y);
    }

    // A front end is told when the list changed.
    std::function<void()> onChanged;

private:
    void Add(Op op);
    // A new operation of the styles in force at the end of the list.
    Op& Record(OpKind kind);
    std::vector<Op> m_ops;
    Op m_current;  // colour and styles in force
    double m_frame[4] = {0.0, 0.0, 0.0, 0.0};
    int m_windowWidth = 800, m_windowHeight = 500;
};

}  // namespace delineo
