// The 2-D drawing control on screen: a widget that paints the control's
// display list with QPainter, fitted into the widget with the same scale on
// both axes (drawing y grows downwards, as on the screen, unless the view is
// set to y upwards), and hands pointer moves and clicks back to the control
// in drawing coordinates. Presses, moves while pressed and releases go to
// the control's pick-and-drag protocol (pointer_press, pointer_move,
// pointer_release); the fit is held while a button is down, so a dragged
// object moves under the pointer. The control's snap marker is shown.
#pragma once

#include <QPointF>
#include <QTransform>
#include <QWidget>

namespace delineo {
class CDelineo2D;
}

class QPainter;

// Paints a drawing's display list with the painter, drawing coordinates
// mapped by toWidget (texts in the report face, lines cosmetic).
void paint_drawing(QPainter& painter, const delineo::CDelineo2D& drawing, const QTransform& toWidget);

class DrawingView : public QWidget {
    Q_OBJECT
public:
    // Shows a drawing; the drawing must outlive the view.
    explicit DrawingView(delineo::CDelineo2D& drawing, QWidget* parent = nullptr);
    ~DrawingView() override;

    // Drawing coordinates to widget pixels and back, as last fitted.
    QTransform drawing_to_widget() const;
    QPointF to_drawing(const QPointF& pixel) const;
    QPointF to_widget(double x, double y) const;

    QSize sizeHint() const override { return {400, 240}; }

    // Drawing y upwards (the beam graphic's elevation); default downwards.
    void setYAxisUp(bool up);
    // The pick tolerance in pixels.
    static constexpr double kPickPixels = 5.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTransform fitted() const;
    delineo::CDelineo2D& m_drawing;
    bool m_yUp = false;
    bool m_pressed = false;
    QTransform m_held;  // the fit while a button is down
};
