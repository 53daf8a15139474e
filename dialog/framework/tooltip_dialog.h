// Dialog bases of the modules: tooltips of controls from string resources,
// and the base of every module's main dialog.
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
    const char* ClassName() const override { return "CTooltipDialog"; }
    void AddTooltip(int controlId, int stringId) { m_tooltips.emplace_back(controlId, stringId); }
    // True when the request was answered from the table (the first pair of
    // the control wins).
    bool OnToolTipNeedText(unsigned id, ToolTipRequest* request, long* result);

    std::vector<std::pair<int, int>> m_tooltips;
};

class CMainDlgBase : public ui::CDialog {
public:
    using ui::CDialog::CDialog;
    const char* ClassName() const override { return "CMainDlgBase"; }
    virtual void OnDestroy() {}
    virtual void OnShowWindow(bool, unsigned) {}
};
