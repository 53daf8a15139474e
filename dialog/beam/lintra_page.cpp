#include "lintra_page.h"

#include "input_grid.h"

bool CLintraPage::UpdateData(bool bSave)
{
    EndGridEditing(Grids());
    return ui::CDialog::UpdateData(bSave);
}

void CLintraPage::Layout(int width, int height) { m_layout.Apply({0, 0, width, height}); }

void EndGridEditing(const std::vector<CInputGrid*>& grids)
{
    for (CInputGrid* grid : grids)
        if (grid && grid->IsEditing()) grid->EndEditing();
}
