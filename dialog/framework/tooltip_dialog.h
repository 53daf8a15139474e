// The dialog base with tooltips of controls from string resources (the base
// of the module's main dialog is CMainDlgBase in dialog_base.h).
#pragma once

#include "ui.h"

#include <utility>
#include <vector>

// A tooltip text request of a control (the common controls' request).
struct ToolTipRequest {
    bool idIsWindow = true;  // the tool id names a control window
    const ui::CControl* window = nullptr;
    int textResource = 0;  // out: string resource id, 0 = none
};

class CTooltipDialog : public ui::CDialog {
public:
    using ui::CDialog::CDialog;
    const char* class_name() const override { return "CTooltipDialog"; }
    void add_tooltip(int controlId, int stringId) { m_tooltips.emplace_back(controlId, stringId); }
    // True when the request was answered from the table (the first pair of
    // the control wins).
    bool OnToolTipNeedText(unsigned id, ToolTipRequest* request, long* result);

    std::vector<std::pair<int, int>> m_tooltips;
};
