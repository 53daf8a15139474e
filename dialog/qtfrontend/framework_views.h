// The module framework's own controls on screen: the owner-drawn flat
// button (its look comes from CFlatButton's paint steps, its hover, press,
// double click and cursor go back to it) and the gradient dialog (the bands
// behind a DialogView, static texts standing on them).
#pragma once

#include "dialog_view.h"

#include <QAbstractButton>

class CFlatButton;
class CGradientDialog;

class FlatButtonView : public QAbstractButton {
    Q_OBJECT
public:
    // The button must be bound to its control (Subclass) and outlive the view.
    explicit FlatButtonView(CFlatButton& button, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow_state();
    CFlatButton& m_button;
};

// A DialogView whose background shows the dialog's bands; the buttons the
// caller binds as flat buttons take the place of their plain push buttons.
class GradientDialogView : public DialogView {
    Q_OBJECT
public:
    explicit GradientDialogView(CGradientDialog& dialog, QWidget* parent = nullptr);
    // Shows the flat button in the place of its control's push button.
    FlatButtonView& use_flat_button(CFlatButton& button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGradientDialog& m_gradient;
};
