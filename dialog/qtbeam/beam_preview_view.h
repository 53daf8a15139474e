// The preview of a beam position on screen: the preview window's tabs with
// the views inside them (the elevation, plan and cross views, where picks and
// drags edit the position, the 3-D sketch and the report with its pictures),
// placed where the preview's own layout puts them, shown through DialogView.
#pragma once

#include <memory>

class BeamPreview;
class CPreviewDlg;
class DialogView;
class QWidget;

namespace delineo {
class CDelineo2D;
class CDelineo3D;
}  // namespace delineo

// The drawings shown in the preview's graphic controls (null: the control
// stays an empty frame).
struct PreviewDrawings {
    delineo::CDelineo2D* xz = nullptr;
    delineo::CDelineo2D* xy = nullptr;
    delineo::CDelineo2D* yz = nullptr;
    delineo::CDelineo2D* section = nullptr;
    delineo::CDelineo3D* sketch = nullptr;
};

// A view of a preview window; the window and the drawings must outlive it.
std::unique_ptr<DialogView> make_preview_view(CPreviewDlg& dialog, const PreviewDrawings& drawings,
                                              QWidget* parent = nullptr);
// A view of a beam position's preview with all its drawings.
std::unique_ptr<DialogView> make_beam_preview_view(BeamPreview& preview, QWidget* parent = nullptr);
