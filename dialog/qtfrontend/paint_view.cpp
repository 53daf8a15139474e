#include "paint_view.h"

#include <QLinearGradient>
#include <QPainter>

QColor qt_colour(ui::Colour colour)
{
    return QColor(static_cast<int>(ui::GetRValue(colour)), static_cast<int>(ui::GetGValue(colour)),
                  static_cast<int>(ui::GetBValue(colour)));
}

QImage qt_image(const ui::Bitmap& bitmap, ui::Colour transparent)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const ui::Colour c = bitmap.pixel_at(x, y);
            image.setPixel(x, y, c == transparent ? qRgba(0, 0, 0, 0) : qt_colour(c).rgb());
        }
    return image;
}

QFont qt_font(const ui::LogFont& font)
{
    QFont f(QString::fromStdString(font.face));
    if (font.height != 0) f.setPixelSize(font.height < 0 ? -font.height : font.height);
    f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

namespace {

QRect qt_rect(const ui::Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The embossed grey of a disabled picture: the picture's shape in shadow,
// with its highlight one pixel down and right.
QImage embossed(const QImage& image)
{
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QColor light = qt_colour(ui::GetSysColor(ui::SysColour::BtnHilight));
    const QColor shadow = qt_colour(ui::GetSysColor(ui::SysColour::BtnShadow));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0 || qGray(image.pixel(x, y)) > 192) continue;
            if (x + 1 < out.width() && y + 1 < out.height()) out.setPixel(x + 1, y + 1, light.rgb());
            out.setPixel(x, y, shadow.rgb());
        }
    return out;
}

}  // namespace

void paint_steps(QPainter& painter, const ui::PaintList& steps, const QFont& font)
{
    using Kind = ui::PaintStep::Kind;
    for (const ui::PaintStep& s : steps) {
        const QRect r = qt_rect(s.rect);
        switch (s.kind) {
        case Kind::Fill:
            painter.fillRect(r, qt_colour(s.colour));
            break;
        case Kind::Gradient: {
            QLinearGradient gradient(r.topLeft(), r.topRight());
            gradient.setColorAt(0.0, qt_colour(s.colour));
            gradient.setColorAt(1.0, qt_colour(s.colour2));
            painter.fillRect(r, gradient);
            break;
        }
        case Kind::Frame:
            painter.setPen(qt_colour(s.colour));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        case Kind::Line: {
            // The end point is not drawn: stop one pixel short along the line.
            const int dx = (s.rect.right > s.rect.left) - (s.rect.right < s.rect.left);
            const int dy = (s.rect.bottom > s.rect.top) - (s.rect.bottom < s.rect.top);
            painter.setPen(qt_colour(s.colour));
            painter.drawLine(s.rect.left, s.rect.top, s.rect.right - dx, s.rect.bottom - dy);
            break;
        }
        case Kind::Edge: {
            const QRect e = r.adjusted(0, 0, -1, -1);
            painter.setPen(qt_colour(s.colour));
            painter.drawLine(e.topLeft(), e.topRight());
            painter.drawLine(e.topLeft(), e.bottomLeft());
            painter.setPen(qt_colour(s.colour2));
            painter.drawLine(e.bottomLeft(), e.bottomRight());
            painter.drawLine(e.topRight(), e.bottomRight());
            break;
        }
        case Kind::Picture:
            if (s.picture) {
                const QImage image = qt_image(*s.picture, s.transparent);
                painter.drawImage(r.topLeft(), s.disabled ? embossed(image) : image);
            }
            break;
        case Kind::Text: {
            QFont f = font;
            if (s.underline) f.setUnderline(true);
            painter.setFont(f);
            painter.setPen(qt_colour(s.colour));
            painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(s.text));
            break;
        }
        case Kind::FocusFrame: {
            QPen pen(Qt::black);
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        }
        case Kind::ParentCopy:
            // The widget is not filled: what the parent painted shows through.
            break;
        }
    }
}
