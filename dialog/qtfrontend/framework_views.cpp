#include "framework_views.h"

#include "flat_button.h"
#include "gradient_dialog.h"
#include "paint_view.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kCaptionPixels = 12;

QFont button_font(const CFlatButton& button)
{
    if (const ui::LogFont* font = button.current_font()) return qt_font(*font);
    QFont font("Liberation Sans");
    font.setPixelSize(kCaptionPixels);
    return font;
}

}  // namespace

FlatButtonView::FlatButtonView(CFlatButton& button, QWidget* parent) : QAbstractButton(parent), m_button(button)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (ui::CControl* control = button.control()) {
        setText(QString::fromStdString(control->get_window_text()));
        setEnabled(control->is_window_enabled());
    }
    if (!button.tooltip().text.empty() && button.tooltip().active)
        setToolTip(QString::fromStdString(button.tooltip().text));
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_button.on_clicked();
        update();
    });
}

QSize FlatButtonView::sizeHint() const
{
    const QFontMetrics metrics(button_font(m_button));
    const int caption = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + 12;
    const int image = m_button.has_bitmap() ? 16 * 3 / 2 + CFlatButton::kImageMargin * 2 : 0;
    return {std::max(caption + image, 28), 26};
}

void FlatButtonView::follow_state()
{
    setCursor(m_button.OnSetCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void FlatButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::Rect item{0, 0, width(), height()};
    paint_steps(painter, m_button.paint(item, isDown()), button_font(m_button));
}

void FlatButtonView::enterEvent(QEnterEvent* event)
{
    m_button.OnMouseMove((event->buttons() & Qt::LeftButton) != 0, true);
    follow_state();
}

void FlatButtonView::leaveEvent(QEvent*)
{
    m_button.OnMouseLeave();
    follow_state();
}

void FlatButtonView::mouseMoveEvent(QMouseEvent* event)
{
    m_button.OnMouseMove((event->buttons() & Qt::LeftButton) != 0, rect().contains(event->position().toPoint()));
    follow_state();
    QAbstractButton::mouseMoveEvent(event);
}

void FlatButtonView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is two clicks: the press of the second one.
    mousePressEvent(event);
}

void FlatButtonView::focusOutEvent(QFocusEvent* event)
{
    m_button.OnKillFocus();
    follow_state();
    QAbstractButton::focusOutEvent(event);
}

void FlatButtonView::changeEvent(QEvent* event)
{
    // Only the button's own disabling is its control's: disabled with its
    // window (the preview locked while a calculation runs) it keeps its
    // control's state and is enabled again with the window.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && testAttribute(Qt::WA_ForceDisabled)) {
        m_button.OnEnable(false);
        follow_state();
    }
    QAbstractButton::changeEvent(event);
}

GradientDialogView::GradientDialogView(CGradientDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent), m_gradient(dialog)
{
    // Static texts stand on the bands in the dialog's text colour.
    for (const auto& [id, control] : dialog.controls()) {
        if (control->control_kind() != ui::ControlKind::Static) continue;
        if (auto* label = qobject_cast<QLabel*>(control_widget(id))) {
            label->setAutoFillBackground(false);
            label->setAttribute(Qt::WA_TranslucentBackground);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, qt_colour(dialog.on_ctl_color_static().text));
            label->setPalette(palette);
        }
    }
}

FlatButtonView& GradientDialogView::use_flat_button(CFlatButton& button)
{
    QWidget* plain = control_widget(button.control()->GetDlgCtrlID());
    auto* view = new FlatButtonView(button, this);
    if (plain && plain->parentWidget() && plain->parentWidget()->layout()) {
        QLayout* layout = plain->parentWidget()->layout();
        if (QLayoutItem* old = layout->replaceWidget(plain, view)) delete old;
        plain->hide();
    }
    return *view;
}

void GradientDialogView::paintEvent(QPaintEvent* event)
{
    ui::PaintList bands;
    if (!m_gradient.OnEraseBkgnd({0, 0, width(), height()}, bands)) {
        DialogView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paint_steps(painter, bands, font());
}
