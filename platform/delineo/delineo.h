// The 2-D drawing control as a display list: every drawing call is recorded
// as an operation a front end paints later (the Qt view walks the list).
// Pointer events arrive through OnMouseMove/OnClick and reach the handlers
// the owner installed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    std::vector<Op> m_ops;
    Op m_current;  // colour and styles in force
};

}  // namespace delineo
