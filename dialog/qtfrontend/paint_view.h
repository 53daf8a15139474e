// The UI layer's pictures, fonts and paint steps on a Qt canvas.
#pragma once

#include "paint.h"

#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;

QColor qt_colour(ui::Colour colour);
// The picture with the pixels of transparent made see-through.
QImage qt_image(const ui::Bitmap& bitmap, ui::Colour transparent = ui::RGB(0, 255, 0));
QFont qt_font(const ui::LogFont& font);
// Paints the steps in order; texts in font.
void paint_steps(QPainter& painter, const ui::PaintList& steps, const QFont& font);
