// The UI layer's dialogs as Qt dialogs: every control of a ui::CDialog
// becomes a Qt widget of its kind, the user's edits, clicks and choices are
// written into the control and raise its event, and every change the dialog
// code makes to a control is shown at once. OK and Cancel run the dialog's
// own OnOK and OnCancel. A QtResponder answers message boxes, file dialogs
// and modal dialogs with real windows.
#pragma once

#include "input_grid.h"
#include "ui.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class InputGridPanel;
class DrawingView;
class QGridLayout;

namespace delineo {
class CDelineo2D;
}

class DialogView : public QDialog {
    Q_OBJECT
public:
    // Builds the widgets from the dialog's controls as they are now; the
    // dialog must outlive the view.
    explicit DialogView(ui::CDialog& dialog, QWidget* parent = nullptr);
    // Without OK and Cancel: a dialog shown inside another window (a tab page).
    enum class Embedded { Yes };
    DialogView(ui::CDialog& dialog, QWidget* parent, Embedded);
    ~DialogView() override;

    // The widget that shows a control, null for an unknown id.
    QWidget* Widget(int id) const;
    // Places an input grid after the controls, captioned when caption is not
    // empty; Tab leaves it for the dialog's other controls as the grid's
    // rules say. The grid must outlive the view.
    InputGridPanel& AddGrid(CInputGrid& grid, const QString& caption = {});
    // Shows a drawing in the place of a graphic control (or after the
    // controls when there is none with that id).
    DrawingView& AttachDrawing(int id, delineo::CDelineo2D& drawing);
    // Shows any widget in the place of a graphic control (or after the
    // controls); the view takes the widget and shows or hides it with the control.
    QWidget& attach_widget(int id, QWidget* widget);

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_view(bool withButtons);
    QWidget* MakeWidget(ui::CControl& control);
    void ShowControl(const ui::CControl& control);
    void AddRow(QWidget* label, QWidget* widget);
    // The dialog's controls and grids in tab order, for the grids.
    void UpdateTabOrder();
    void RefreshTabStops();

    ui::CDialog& m_dialog;
    QGridLayout* m_layout;
    std::map<int, QWidget*> m_widgets;
    // Widgets that take the focus, in tab order, and what the grids see of them.
    std::vector<QWidget*> m_tabWidgets;
    std::vector<CInputGrid*> m_tabGrids;
    std::vector<GridTabStop> m_tabStops;
    // Set while the view writes a model change into a widget, so that the
    // widget's signal is not taken for the user's edit.
    bool m_showing = false;
    QMetaObject::Connection m_focusWatch;
    int m_nextRow = 0;
    int m_nButtons = 0;  // OK and Cancel at the end of the tab order
};

// Adds what the generic view cannot know of a dialog (its grids, its
// drawing) before a modal dialog is shown; every decorator sees every dialog.
using DialogDecorator = std::function<void(ui::CDialog& dialog, DialogView& view)>;
void add_dialog_decorator(DialogDecorator decorator);

// Message boxes, file dialogs and modal dialogs as Qt windows.
class QtResponder : public ui::Responder {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    bool FileDialog(ui::FileDialogRequest& request) override;
    int DoModal(ui::CDialog& dialog) override;
};

// Plain text of an RTF text (groups of the header and control words left
// out), for a rich-text control shown as plain text; other text unchanged.
QString PlainTextOfRtf(const std::string& rtf);
