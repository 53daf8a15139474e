// The preview of a beam input dialog as the host's "CreatePreviewDlg" makes
// it: the preview window (`CPreviewDlg`) bound to the dialog's data model,
// its results page and the dialog itself, with the views the host shows
// ("3D - Ansicht", "XZ - Ansicht", "Vorschau Ausgabe", or any others asked
// for) and drawings of its own for every view. A beam graphic of its own
// draws the view shown whenever the model's graphic is drawn; picks and drags
// in the 2D views edit the model as in the dialog's own graphic.
#pragma once

#include "delineo.h"
#include "delineo3d.h"
#include "preview_dialog.h"

#include <memory>
#include <vector>

class CBeamGraphic;
class CLintraDlg;
class GraphicDragSession;

class BeamPreview {
public:
    // The views switched off for the host's preview.
    static constexpr int kHostViewFlags =
        CPreviewDlg::kAllViews & ~(CPreviewDlg::kFlagXY | CPreviewDlg::kFlagYZ | CPreviewDlg::kFlagSection);

    // Binds and initialises the preview with these views (the second tab is
    // shown first). The input dialog must outlive the preview.
    explicit BeamPreview(CLintraDlg& input, int viewFlags = kHostViewFlags);
    ~BeamPreview();
    BeamPreview(const BeamPreview&) = delete;
    BeamPreview& operator=(const BeamPreview&) = delete;

    CLintraDlg& input() { return m_input; }
    CBeamGraphic& graphic() { return *m_graphic; }
    // The drawing of a 2D control of the preview (null for any other id).
    delineo::CDelineo2D* drawing_of(int control);

    CPreviewDlg dialog;
    delineo::CDelineo2D elevation;  // XZ
    delineo::CDelineo2D plan;       // XY
    delineo::CDelineo2D crossView;  // YZ
    delineo::CDelineo2D section;    // the cross-section beside the 2D views
    delineo::CDelineo3D sketch;

private:
    CLintraDlg& m_input;
    std::unique_ptr<CBeamGraphic> m_graphic;
    std::vector<std::unique_ptr<GraphicDragSession>> m_dragSessions;
};
