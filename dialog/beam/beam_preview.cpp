#include "beam_preview.h"

#include "beam_graphic.h"
#include "lintra_dlg.h"

#include <algorithm>

BeamPreview::BeamPreview(CLintraDlg& input) : m_input(input), m_graphic(std::make_unique<CBeamGraphic>(input.m_data))
{
    LintraData& data = input.m_data;
    m_graphic->controls2D = {&elevation};
    m_graphic->controls3D = {&sketch};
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
    m_dragSession = std::make_unique<GraphicDragSession>(*m_graphic, elevation, 0);
    m_dragSession->rasterCm = [this] {
        dialog.UpdateData(true);
        return dialog.m_raster;
    };

    dialog.bind(&data, &input, &input.m_resultsPage);
    dialog.m_nViewFlags = kHostViewFlags;
    // The report tab calculates the document as the dialog shows it.
    dialog.storeInputDialog = [this] {
        LintraData& model = m_input.m_data;
        m_input.store_all_pages();
        if (model.m_hDoc) model.WriteData(model.m_hDoc);
    };
    dialog.OnInitDialog();
}

BeamPreview::~BeamPreview()
{
    m_dragSession.reset();
    auto& linked = m_input.m_data.linkedGraphics;
    linked.erase(std::remove(linked.begin(), linked.end(), m_graphic.get()), linked.end());
}
