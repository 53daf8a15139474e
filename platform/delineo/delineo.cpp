#include "delineo.h"

#include <algorithm>
#include <cmath>

namespace delineo {

void CDelineo2D::Add(Op op)
{
    op.object = m_object;
    op.pickable = m_pickable;
    m_ops.push_back(std::move(op));
    m_drawn.known = false;
    if (onChanged) onChanged();
}

void CDelineo2D::Clear()
{
    m_ops.clear();
    m_drawn.known = false;
    m_current = Op{};
    m_calls.clear();
    m_object = 0;
    m_pickable = false;
    m_snapKind = 0;
    m_flag = false;
    m_axisX.clear();
    m_axisY.clear();
    m_baseMark = 0;
    record_call("Clear", {});
    if (onChanged) onChanged();
}

void CDelineo2D::SetColor(std::uint32_t color, int lineStyle, int fillStyle, int flag)
{
    Op op;
    op.kind = OpKind::SetColor;
    op.color = color;
    op.lineStyle = lineStyle;
    op.fillStyle = fillStyle;
    op.flag = flag;
    m_current = op;
    Add(std::move(op));
}

void CDelineo2D::Polygon(int count, const double* x, const double* y)
{
    record_call("Polygon", {static_cast<double>(count)});
    if (count > 0 && x && y) {
        m_calls.back().numbers.insert(m_calls.back().numbers.end(), x, x + count);
        m_calls.back().numbers.insert(m_calls.back().numbers.end(), y, y + count);
    }
    Op op = m_current;
    op.kind = OpKind::Polygon;
    if (count > 0 && x && y) {
        op.x.assign(x, x + count);
        op.y.assign(y, y + count);
    }
    Add(std::move(op));
}

Op& CDelineo2D::record_op(OpKind kind)
{
    Op& op = m_ops.emplace_back(m_current);
    m_drawn.known = false;
    op.kind = kind;
    op.object = m_object;
    op.pickable = m_pickable;
    return op;
}

void CDelineo2D::Line(double x1, double y1, double x2, double y2)
{
    Op& op = record_op(OpKind::Line);
    op.x = {x1, x2};
    op.y = {y1, y2};
    if (onChanged) onChanged();
}

void CDelineo2D::Text(double x, double y, double angle, double height, const char* text)
{
    record_call("Text", {x, y, angle, height}, {text});
    Op op = m_current;
    op.kind = OpKind::Text;
    op.x = {x};
    op.y = {y};
    op.angle = angle;
    op.height = height;
    op.text = text ? text : "";
    Add(std::move(op));
}

void CDelineo2D::long_text(double x, double y, double dx, double dy, double angle, double height, const char* text)
{
    Op op = m_current;
    op.kind = OpKind::LongText;
    op.x = {x};
    op.y = {y};
    op.dx = dx;
    op.dy = dy;
    op.angle = angle;
    op.height = height;
    op.text = text ? text : "";
    Add(std::move(op));
}

bool CDelineo2D::bounds(double& x0, double& y0, double& x1, double& y1) const
{
    bool any = false;
    for (const Op& op : m_ops)
        for (std::size_t i = 0; i < op.x.size() && i < op.y.size(); ++i) {
            if (!std::isfinite(op.x[i]) || !std::isfinite(op.y[i])) continue;
            if (!any) {
                x0 = x1 = op.x[i];
                y0 = y1 = op.y[i];
                any = true;
            }
            x0 = std::min(x0, op.x[i]);
            x1 = std::max(x1, op.x[i]);
            y0 = std::min(y0, op.y[i]);
            y1 = std::max(y1, op.y[i]);
        }
    return any;
}

}  // namespace delineo
