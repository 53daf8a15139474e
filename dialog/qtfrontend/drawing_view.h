// The 2-D drawing control on screen: a widget that paints the control's
// display list with QPainter, fitted into the widget with the same scale on
// both axes (drawing y grows downwards, as on the screen), and hands pointer
// moves and clicks back to the control in drawing coordinates.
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
    QTransform DrawingToWidget() const;
    QPointF ToDrawing(const QPointF& pixel) const;
    QPointF ToWidget(double x, double y) const;

    QSize sizeHint() const override { return {400, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    delineo::CDelineo2D& m_drawing;
};
