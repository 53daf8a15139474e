#include "beam_preview_view.h"

#include "beam_preview.h"
#include "dialog_view.h"
#include "drawing_view.h"
#include "framework_views.h"
#include "sketch_view.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLayout>
#include <QTabBar>

#include <map>
#include <memory>

namespace {

// Every control of the preview window, each placed by the window's layout or
// its template.
constexpr int kControls[] = {CPreviewDlg::kTabs,   CPreviewDlg::k3D,          CPreviewDlg::kXZ,
                             CPreviewDlg::kXY,     CPreviewDlg::kYZ,          CPreviewDlg::kSection,
                             CPreviewDlg::kReport, CPreviewDlg::kRasterLabel, CPreviewDlg::kRaster,
                             CPreviewDlg::kEdit,   CPreviewDlg::kPrint};

QRect qt_rect(const CCtrlLayout::Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Lays the preview out again whenever its view changes size.
class PreviewPlacer : public QObject {
public:
    PreviewPlacer(CPreviewDlg& dialog, QWidget& view) : QObject(&view), m_dialog(dialog), m_view(view) {}
    // The window outlives its view: it must not move widgets that are gone.
    ~PreviewPlacer() override { m_dialog.placeControl = nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_view && event->type() == QEvent::Resize) m_dialog.Layout(m_view.width(), m_view.height());
        return false;
    }

private:
    CPreviewDlg& m_dialog;
    QWidget& m_view;
};

}  // namespace

std::unique_ptr<DialogView> make_preview_view(CPreviewDlg& dialog, const PreviewDrawings& drawings, QWidget* parent)
{
    auto view = std::make_unique<DialogView>(dialog, parent, DialogView::Embedded::Yes);
    const std::pair<int, delineo::CDelineo2D*> views2D[] = {{CPreviewDlg::kXZ, drawings.xz},
                                                            {CPreviewDlg::kXY, drawings.xy},
                                                            {CPreviewDlg::kYZ, drawings.yz},
                                                            {CPreviewDlg::kSection, drawings.section}};
    for (const auto& [id, drawing] : views2D)
        if (drawing) view->attach_drawing(id, *drawing).setYAxisUp(true);
    if (drawings.sketch) view->attach_widget(CPreviewDlg::k3D, new SketchView(*drawings.sketch));

    // The controls leave the generic rows: the window's layout places them.
    auto* rows = qobject_cast<QGridLayout*>(view->layout()->itemAt(0)->layout());
    for (int id : kControls)
        if (QWidget* w = view->control_widget(id)) {
            if (rows) rows->removeWidget(w);
            w->setMinimumSize(0, 0);
        }
    // The tab control: its row of tabs above a frame round the views.
    auto* pane = new QFrame(view.get());
    pane->setFrameShape(QFrame::StyledPanel);
    pane->lower();
    if (auto* tabs = qobject_cast<QTabBar*>(view->control_widget(CPreviewDlg::kTabs))) {
        tabs->setExpanding(false);
        tabs->setDrawBase(false);
    }
    // The strip's controls keep their places in the template.
    for (int id : {CPreviewDlg::kRasterLabel, CPreviewDlg::kRaster, CPreviewDlg::kEdit, CPreviewDlg::kPrint})
        if (QWidget* w = view->control_widget(id)) w->setGeometry(qt_rect(CPreviewDlg::template_rect(id)));
    // The report's buttons are the window's flat buttons with their pictures:
    // each stands where its control is placed and shows while it is shown.
    auto flats = std::make_shared<std::map<int, QWidget*>>();
    for (auto [id, button] : {std::pair{int(CPreviewDlg::kEdit), &dialog.m_editButton},
                              std::pair{int(CPreviewDlg::kPrint), &dialog.m_printButton}}) {
        QWidget* plain = view->control_widget(id);
        ui::CControl* control = dialog.get_dlg_item(id);
        if (!plain || !control) continue;
        auto* flat = new FlatButtonView(*button, view.get());
        flat->setGeometry(plain->geometry());
        flat->setVisible(control->is_window_visible());
        plain->setFixedSize(0, 0);
        plain->hide();
        (*flats)[id] = flat;
        auto previous = control->onChanged;
        control->onChanged = [previous, plain, flat](const ui::CControl& c) {
            if (previous) previous(c);
            plain->hide();
            flat->setVisible(c.is_window_visible());
        };
    }
    DialogView* shown = view.get();
    dialog.placeControl = [&dialog, shown, pane, flats](const void* window, const CCtrlLayout::Rect& placement) {
        for (int id : kControls) {
            if (dialog.get_dlg_item(id) != window) continue;
            const auto flat = flats->find(id);
            QWidget* w = flat != flats->end() ? flat->second : shown->control_widget(id);
            if (!w) return;
            const QRect r = qt_rect(placement);
            if (id == CPreviewDlg::kTabs) {
                w->setGeometry(r.left(), r.top(), r.width(), CPreviewDlg::kTabRowHeight);
                pane->setGeometry(r.adjusted(0, CPreviewDlg::kTabRowHeight - 1, 0, 0));
            } else {
                w->setGeometry(r);
            }
            return;
        }
    };
    view->installEventFilter(new PreviewPlacer(dialog, *view));
    view->setMinimumSize(CPreviewDlg::kTemplateWidth / 2, CPreviewDlg::kTemplateHeight / 2);
    // Every control in its place before anything is shown (a report laid
    // out in a narrow widget takes long).
    view->resize(960, 760);
    dialog.Layout(view->width(), view->height());
    // What a graphic view shows was drawn before the view existed; the
    // report stays as it is (showing it again would calculate again).
    if (dialog.selected_view() != CPreviewDlg::kViewReport) dialog.ShowView();
    return view;
}

std::unique_ptr<DialogView> make_beam_preview_view(BeamPreview& preview, QWidget* parent)
{
    return make_preview_view(preview.dialog,
                             {&preview.elevation, &preview.plan, &preview.crossView, &preview.section, &preview.sketch},
                             parent);
}
