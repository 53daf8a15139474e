// The preview of a beam input dialog as the host's "CreatePreviewDlg" makes
// it: the preview window (`CPreviewDlg`) bound to the dialog's data model,
// its results page and the dialog itself, with the views the host shows
// ("3D - Ansicht", "XZ - Ansicht", "Vorschau Ausgabe") and drawings of its
// own for the elevation and the 3-D sketch. A beam graphic of its own draws
// them whenever the model's graphic is drawn; picks and drags in the
// elevation edit the model as in the dialog's own graphic.
#pragma once

#include "delineo.h"
#include "delineo3d.h"
#include "preview_dialog.h"

#include <memory>

class CBeamGraphic;
class CLintraDlg;
class GraphicDragSession;

class BeamPreview {
public:
    // The views switched off for the host's preview.
    static constexpr int kHostViewFlags =
        CPreviewDlg::kAllViews & ~(CPreviewDlg::kFlagXY | CPreviewDlg::kFlagYZ | CPreviewDlg::kFlagSection);

    // Binds and initialises the preview (the XZ view is shown first). The
    // input dialog must outlive the preview.
    explicit BeamPreview(CLintraDlg& input);
    ~BeamPreview();
    BeamPreview(const BeamPreview&) = delete;
    BeamPreview& operator=(const BeamPreview&) = delete;

    CLintraDlg& input() { return m_input; }
    CBeamGraphic& graphic() { return *m_graphic; }

    CPreviewDlg dialog;
    delineo::CDelineo2D elevation;
    delineo::CDelineo3D sketch;

private:
    CLintraDlg& m_input;
    std::unique_ptr<CBeamGraphic> m_graphic;
    std::unique_ptr<GraphicDragSession> m_dragSession;
};
