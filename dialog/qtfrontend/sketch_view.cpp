/*
 * Paints a sketch as a flat projection fitted into the widget and lets the mouse turn it. Changes
 * to the sketch arrive through its onChanged callback, drags through the mouse handlers; both end
 * in update(), which schedules a repaint. Each paint projects the sketch afresh from the two
 * stored angles, so no projected shapes are kept between paints.
 */
#include "sketch_view.h"

#include "delineo3d.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Free space around the sketch and room for the title, in pixels.
constexpr double kMarginPixels = 16.0;
constexpr double kTitlePixels = 22.0;
// Degrees turned per pixel dragged; the pitch stays within this range.
constexpr double kDegreesPerPixel = 0.5;
constexpr double kMaxPitch = 89.0;
// Texts never smaller than this on the screen.
constexpr int kLeastTextPixels = 9;

// The lowest byte is red, then green, then blue: 0x0000FF gives pure red, 0xFF0000 pure blue.
QColor colour_of(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

SketchView::SketchView(delineo::CDelineo3D& sketch, QWidget* parent) : QWidget(parent), m_sketch(sketch)
{
    setAutoFillBackground(false);
    // The callback captures this view. The angles are reset before update(), so the repaint
    // already shows the first view.
    m_sketch.onChanged = [this] {
        if (m_sketch.camera_reset()) m_yaw = kFirstYaw, m_pitch = kFirstPitch;
        update();
    };
}

// The sketch outlives the view, so a change after this point would otherwise call into a destroyed
// widget.
SketchView::~SketchView() { m_sketch.onChanged = nullptr; }

// Pitch is held within ±89 degrees; yaw is left unbounded and may grow past a full turn.
void SketchView::setAngles(double yaw, double pitch)
{
    m_yaw = yaw;
    m_pitch = std::clamp(pitch, -kMaxPitch, kMaxPitch);
    update();
}

void SketchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour_of(m_sketch.background()));
    painter.setRenderHint(QPainter::Antialiasing);
    const delineo::Sketch2D flat = delineo::project_sketch(m_sketch, m_yaw, m_pitch);
    const double spanX = flat.x1 - flat.x0, spanY = flat.y1 - flat.y0;
    // At least one pixel of room keeps the scale positive in a tiny widget.
    const double roomX = std::max(1.0, width() - 2 * kMarginPixels);
    const double roomY = std::max(1.0, height() - 2 * kMarginPixels - kTitlePixels);
    double scale = 1.0;
    if (spanX > 0 && spanY > 0)
        scale = std::min(roomX / spanX, roomY / spanY);
    else if (spanX > 0)
        scale = roomX / spanX;
    const double cx = (flat.x0 + flat.x1) / 2, cy = (flat.y0 + flat.y1) / 2;
    const QPointF centre(width() / 2.0, kTitlePixels + (height() - kTitlePixels) / 2.0);
    // The sketch's middle lands on the centre of the area below the title; y is negated because
    // widget y grows downwards.
    auto map = [&](double x, double y) { return centre + QPointF((x - cx) * scale, -(y - cy) * scale); };

    // Painted in list order, so later shapes cover earlier ones.
    for (const delineo::Sketch2D::Shape& shape : flat.shapes) {
        const QColor colour = colour_of(shape.color);
        if (shape.kind == delineo::Item3::Text) {
            // A text is anchored at its first point, which must exist.
            if (shape.x.empty()) continue;
            QFont font("Liberation Sans");
            font.setPixelSize(std::max(kLeastTextPixels, static_cast<int>(std::lround(shape.textHeight * scale))));
            painter.setFont(font);
            painter.setPen(QColor(0, 0, 0));
            painter.drawText(map(shape.x[0], shape.y[0]), QString::fromStdString(shape.text));
            continue;
        }
        QPolygonF polygon;
        for (std::size_t i = 0; i < shape.x.size() && i < shape.y.size(); ++i) polygon << map(shape.x[i], shape.y[i]);
        if (shape.kind == delineo::Item3::Line) {
            painter.setPen(QPen(colour.darker(130), 1.2));
            painter.drawPolyline(polygon);
            continue;
        }
        if (shape.filled) {
            painter.setPen(QPen(colour.darker(140), 0.8));
            painter.setBrush(colour);
        } else {
            painter.setPen(QPen(colour.darker(130), 1.0));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawPolygon(polygon);
    }
    if (!m_sketch.title().empty()) {
        QFont font("Liberation Sans");
        font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(kMarginPixels, kTitlePixels - 4), QString::fromStdString(m_sketch.title()));
    }
}

void SketchView::mousePressEvent(QMouseEvent* event)
{
    m_last = event->position();
    QWidget::mousePressEvent(event);
}

void SketchView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QPointF step = event->position() - m_last;
        // Moving the reference point on makes each event add only its own step: 10 pixels turn 5
        // degrees.
        m_last = event->position();
        setAngles(m_yaw + step.x() * kDegreesPerPixel, m_pitch + step.y() * kDegreesPerPixel);
    }
    QWidget::mouseMoveEvent(event);
}
