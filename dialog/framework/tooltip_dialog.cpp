#include "tooltip_dialog.h"

bool CTooltipDialog::OnToolTipNeedText(unsigned, ToolTipRequest* request, long*)
{
    if (request == nullptr || !request->idIsWindow || request->window == nullptr) return false;
    const int control = request->window->GetDlgCtrlID();
    request->textResource = 0;
    for (const auto& [id, text] : m_tooltips)
        if (id == control) {
            request->textResource = text;
            return true;
        }
    return false;
}
