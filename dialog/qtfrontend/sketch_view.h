// The 3-D drawing control on screen: a widget that paints the control's list
// projected in parallel (far faces first) with QPainter, fitted into the
// widget, with the title at the top. Dragging with the left button turns the
// view; a drawing that asks for the camera to be reset brings back the first
// view.
#pragma once

#include <QWidget>

namespace delineo {
class CDelineo3D;
}

class SketchView : public QWidget {
    Q_OBJECT
public:
    // Shows a sketch; the sketch must outlive the view.
    explicit SketchView(delineo::CDelineo3D& sketch, QWidget* parent = nullptr);
    ~SketchView() override;

    // The view's angles in degrees: around the vertical and above the horizon.
    void setAngles(double yaw, double pitch);
    double yaw() const { return m_yaw; }
    double pitch() const { return m_pitch; }

    QSize sizeHint() const override { return {480, 300}; }

    static constexpr double kFirstYaw = -35.0;
    static constexpr double kFirstPitch = 25.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    delineo::CDelineo3D& m_sketch;
    double m_yaw = kFirstYaw, m_pitch = kFirstPitch;
    QPointF m_last;
};
