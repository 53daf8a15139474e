#include "drawing_view.h"

#include "delineo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Free space around the drawing, in pixels, so that texts set beside their
// anchors and thick lines at the edge stay inside the widget.
constexpr double kMarginPixels = 12.0;
constexpr double kThickLineWidth = 2.0;
// Width of an average character of the drawing's font per unit of height.
constexpr double kTextWidthPerHeight = 0.55;

QColor colour_of(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

QPen pen_of(const delineo::Op& op)
{
    QPen pen(colour_of(op.color));
    pen.setCosmetic(true);
    if (op.lineStyle == 1) pen.setWidthF(kThickLineWidth);
    if (op.lineStyle == 2) pen.setStyle(Qt::DotLine);
    return pen;
}

void paint_text(QPainter& painter, const QTransform& toWidget, double scale, const delineo::Op& op, double x, double y)
{
    if (op.text.empty()) return;
    QFont font("Liberation Sans");
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(op.height * scale))));
    painter.save();
    painter.setFont(font);
    painter.setPen(colour_of(op.color));
    painter.translate(toWidget.map(QPointF(x, y)));
    // Angles turn counter-clockwise as seen on the screen.
    painter.rotate(-op.angle);
    painter.drawText(QPointF(0, 0), QString::fromStdString(op.text));
    painter.restore();
}

}  // namespace

DrawingView::DrawingView(delineo::CDelineo2D& drawing, QWidget* parent) : QWidget(parent), m_drawing(drawing)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_drawing.onChanged = [this] { update(); };
}

DrawingView::~DrawingView() { m_drawing.onChanged = nullptr; }

void DrawingView::setYAxisUp(bool up)
{
    m_yUp = up;
    update();
}

QTransform DrawingView::drawing_to_widget() const { return m_pressed ? m_held : fitted(); }

QTransform DrawingView::fitted() const
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!m_drawing.bounds(x0, y0, x1, y1)) return {};
    // The list's bounds hold texts by their anchors; the texts themselves
    // must fit too (an estimate of their width, upwards from the baseline).
    for (const delineo::Op& op : m_drawing.operations()) {
        if ((op.kind != delineo::OpKind::Text && op.kind != delineo::OpKind::LongText) || op.x.empty() || op.y.empty())
            continue;
        const double ax = op.x[0] + (op.kind == delineo::OpKind::LongText ? op.dx : 0.0);
        const double ay = op.y[0] + (op.kind == delineo::OpKind::LongText ? op.dy : 0.0);
        const double height = std::fabs(op.height);
        const double length = std::max(height, kTextWidthPerHeight * height * static_cast<double>(op.text.size()));
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(length)) continue;
        if (op.angle == 0.0) {
            x0 = std::min(x0, ax);
            x1 = std::max(x1, ax + length);
            // Upwards from the baseline on the screen.
            y0 = std::min(y0, m_yUp ? ay : ay - height);
            y1 = std::max(y1, m_yUp ? ay + height : ay);
        } else {
            x0 = std::min(x0, ax - length);
            x1 = std::max(x1, ax + length);
            y0 = std::min(y0, ay - length);
            y1 = std::max(y1, ay + length);
        }
    }
    const double spanX = x1 - x0;
    const double spanY = y1 - y0;
    const double roomX = std::max(1.0, width() - 2 * kMarginPixels);
    const double roomY = std::max(1.0, height() - 2 * kMarginPixels);
    double scale = 1.0;
    if (spanX > 0 && spanY > 0)
        scale = std::min(roomX / spanX, roomY / spanY);
    else if (spanX > 0)
        scale = roomX / spanX;
    else if (spanY > 0)
        scale = roomY / spanY;
    // The drawing's centre goes to the widget's centre.
    QTransform t;
    t.translate(width() / 2.0, height() / 2.0);
    t.scale(scale, m_yUp ? -scale : scale);
    t.translate(-(x0 + x1) / 2, -(y0 + y1) / 2);
    return t;
}

QPointF DrawingView::to_drawing(const QPointF& pixel) const { return drawing_to_widget().inverted().map(pixel); }

QPointF DrawingView::to_widget(double x, double y) const { return drawing_to_widget().map(QPointF(x, y)); }

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_drawing(painter, m_drawing, drawing_to_widget());
}

// The snap marker of a drawing being dragged: a cross on a raster point, a
// ring on a span end, a diamond on a span middle.
static void paint_snap_marker(QPainter& painter, const delineo::CDelineo2D& drawing, const QTransform& toWidget)
{
    constexpr double kMarker = 6.0;
    const int kind = drawing.snap_marker_kind();
    if (kind == delineo::kSnapNone) return;
    const QPointF at = toWidget.map(QPointF(drawing.snap_marker_x(), drawing.snap_marker_y()));
    QPen pen(QColor(255, 90, 90));
    pen.setWidthF(2.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (kind == delineo::kSnapSpanEnd) {
        painter.drawEllipse(at, kMarker, kMarker);
    } else if (kind == delineo::kSnapSpanMiddle) {
        painter.drawPolygon(QPolygonF({at + QPointF(0, -kMarker), at + QPointF(kMarker, 0), at + QPointF(0, kMarker),
                                       at + QPointF(-kMarker, 0)}));
    } else {
        painter.drawLine(at + QPointF(-kMarker, -kMarker), at + QPointF(kMarker, kMarker));
        painter.drawLine(at + QPointF(-kMarker, kMarker), at + QPointF(kMarker, -kMarker));
    }
}

void paint_drawing(QPainter& painter, const delineo::CDelineo2D& drawing, const QTransform& toWidget)
{
    const double scale = toWidget.m11();
    for (const delineo::Op& op : drawing.operations()) {
        switch (op.kind) {
        case delineo::OpKind::Polygon: {
            QPolygonF polygon;
            for (std::size_t i = 0; i < op.x.size() && i < op.y.size(); ++i)
                polygon << toWidget.map(QPointF(op.x[i], op.y[i]));
            if (polygon.size() < 2) break;
            if (op.fillStyle == 3) {
                painter.setPen(pen_of(op));
                painter.setBrush(Qt::NoBrush);
            } else {
                // Filled areas carry no outline of their own; the drawing
                // adds lines where it wants them.
                painter.setPen(QPen(colour_of(op.color), 0));
                painter.setBrush(colour_of(op.color));
            }
            painter.drawPolygon(polygon);
            break;
        }
        case delineo::OpKind::Line:
            if (op.x.size() < 2 || op.y.size() < 2) break;
            painter.setPen(pen_of(op));
            painter.drawLine(toWidget.map(QPointF(op.x[0], op.y[0])), toWidget.map(QPointF(op.x[1], op.y[1])));
            break;
        case delineo::OpKind::Text:
            if (!op.x.empty() && !op.y.empty()) paint_text(painter, toWidget, scale, op, op.x[0], op.y[0]);
            break;
        case delineo::OpKind::LongText:
            if (!op.x.empty() && !op.y.empty())
                paint_text(painter, toWidget, scale, op, op.x[0] + op.dx, op.y[0] + op.dy);
            break;
        default:
            // Colour changes travel with every operation; other kinds draw nothing.
            break;
        }
    }
    paint_snap_marker(painter, drawing, toWidget);
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QTransform toWidget = fitted();
        const QPointF at = toWidget.inverted().map(event->position());
        const double scale = std::fabs(toWidget.m11());
        m_held = toWidget;
        m_pressed = true;
        m_drawing.pointer_press(at.x(), at.y(), scale > 0.0 ? kPickPixels / scale : 0.0);
    }
    QWidget::mousePressEvent(event);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = to_drawing(event->position());
    if (m_pressed) m_drawing.pointer_move(at.x(), at.y());
    m_drawing.mouse_move(at.x(), at.y());
    QWidget::mouseMoveEvent(event);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF at = to_drawing(event->position());
        const bool wasPressed = m_pressed;
        m_pressed = false;
        if (wasPressed) m_drawing.pointer_release();
        m_drawing.click(at.x(), at.y());
        update();
    }
    QWidget::mouseReleaseEvent(event);
}
