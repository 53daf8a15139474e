#include "beam_preview.h"

#include "beam_graphic.h"
#include "lintra_dlg.h"

#include <algorithm>

BeamPreview::BeamPreview(CLintraDlg& input, int viewFlags)
    : m_input(input), m_graphic(std::make_unique<CBeamGraphic>(input.m_data))
{
    LintraData& data = input.m_data;
    // Drags in the preview move the same grids' cells as drags in the dialog.
    m_graphic->onGridReload = [this](BeamGrid grid) {
        if (m_input.m_data.graphic().onGridReload) m_input.m_data.graphic().onGridReload(grid);
    };
    m_graphic->onFocusCell = [this](BeamGrid grid, int row, int column) {
        if (m_input.m_data.graphic().onFocusCell) m_input.m_data.graphic().onFocusCell(grid, row, column);
    };
    m_graphic->onReturnToGraphic = [this] { dialog.ReturnToGraphic(); };
    // The model's own graphic has calculated already when a result curve is shown.
    m_graphic->recalc = nullptr;
    data.linkedGraphics.push_back(m_graphic.get());
    // Picks and drags in each 2D view, with the view's code (0 XZ, 1 XY, 2 YZ
    // and cross-section) and the raster of the preview's field.
    const std::pair<delineo::CDelineo2D*, int> views[] = {{&elevation, 0}, {&plan, 1}, {&crossView, 2}, {&section, 2}};
    for (const auto& [drawing, viewCode] : views) {
        auto& session =
            *m_dragSessions.emplace_back(std::make_unique<GraphicDragSession>(*m_graphic, *drawing, viewCode));
        session.rasterCm = [this] {
            dialog.UpdateData(true);
            return dialog.m_raster;
        };
    }
    // The graphic draws into the drawings of the controls the shown view attached.
    dialog.onAttached = [this] {
        m_graphic->controls2D.clear();
        for (int id : dialog.m_attached2D)
            if (delineo::CDelineo2D* drawing = drawing_of(id)) m_graphic->controls2D.push_back(drawing);
        m_graphic->controls3D.clear();
        if (!dialog.m_attached3D.empty()) m_graphic->controls3D.push_back(&sketch);
        m_graphic->viewKind = dialog.m_nViewKind2D;
    };

    dialog.bind(&data, &input, &input.m_resultsPage);
    dialog.m_nViewFlags = viewFlags;
    dialog.OnInitDialog();
}

BeamPreview::~BeamPreview()
{
    m_dragSessions.clear();
    auto& linked = m_input.m_data.linkedGraphics;
    linked.erase(std::remove(linked.begin(), linked.end(), m_graphic.get()), linked.end());
}

delineo::CDelineo2D* BeamPreview::drawing_of(int control)
{
    switch (control) {
    case CPreviewDlg::kXZ:
        return &elevation;
    case CPreviewDlg::kXY:
        return &plan;
    case CPreviewDlg::kYZ:
        return &crossView;
    case CPreviewDlg::kSection:
        return &section;
    default:
        return nullptr;
    }
}
