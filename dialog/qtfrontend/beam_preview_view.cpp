#include "beam_preview_view.h"

#include "beam_preview.h"
#include "dialog_view.h"
#include "drawing_view.h"
#include "sketch_view.h"

std::unique_ptr<DialogView> make_beam_preview_view(BeamPreview& preview, QWidget* parent)
{
    auto view = std::make_unique<DialogView>(preview.dialog, parent, DialogView::Embedded::Yes);
    DrawingView& elevation = view->AttachDrawing(CPreviewDlg::kXZ, preview.elevation);
    elevation.setYAxisUp(true);
    elevation.setMinimumSize(480, 260);
    auto* sketch = new SketchView(preview.sketch);
    sketch->setMinimumSize(480, 300);
    view->attach_widget(CPreviewDlg::k3D, sketch);
    // What the preview shows was drawn before the view existed.
    preview.dialog.ShowView();
    view->resize(960, 760);
    return view;
}
