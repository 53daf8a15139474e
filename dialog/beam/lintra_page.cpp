#include "lintra_page.h"

#include "input_grid.h"

bool CLintraPage::UpdateData(bool bSave)
{
    end_grid_editing(grids());
    return ui::CDialog::UpdateData(bSave);
}

void CLintraPage::Layout(int width, int height) { m_layout.Apply({0, 0, width, height}); }

void end_grid_editing(const std::vector<CInputGrid*>& grids)
{
    for (CInputGrid* grid : grids)
        if (grid && grid->IsEditing()) grid->EndEditing();
}
