// The preview window of a beam position (`CPreviewDlg`): tabs for the 3D
// sketch, the 2D views of the beam graphic and the calculation report. The
// report tab has the input dialog stored into the document, calculates and
// shows the report. It works on the input dialog's data model and keeps no
// copy of the position.
#pragma once

#include "base_data.h"
#include "dialog_base.h"
#include "file_services.h"
#include "flat_button.h"
#include "ui.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ResultsDlg;

class CPreviewDlg : public ui::CDialog {
public:
    enum : int {
        kDialogId = 500,
        kPrint = 11052,
        kEdit = 11051,
        kTabs = 11014,
        kSection = 11012,
        kXY = 11013,
        kXZ = 11010,
        kYZ = 11016,
        k3D = 11011,
        kRaster = 11015,
        kRasterLabel = 11053,
        kReport = 10002,
    };
    enum View : int { kView3D, kViewXZ, kViewXY, kViewYZ, kViewSection, kViewReport };
    // The window's template (pixels): the tab control with a margin all
    // round, its row of tabs, below it a strip with the raster field (its
    // label beside it) or the report's two buttons, then the views.
    static constexpr int kMargin = 6;
    static constexpr int kTabRowHeight = 28;
    static constexpr int kStripHeight = 32;
    static constexpr int kFieldHeight = 24;
    static constexpr int kTemplateWidth = 640, kTemplateHeight = 480;
    // Percent of the width the 2D views leave to the cross-section beside them.
    static constexpr int kSectionPercent = 20;
    enum Flag : int { kFlag3D = 1, kFlagXZ = 2, kFlagXY = 4, kFlagYZ = 8, kFlagSection = 16, kFlagReport = 32 };
    static constexpr int kAllViews = 63;

    CPreviewDlg();
    ~CPreviewDlg() override;
    const char* class_name() const override { return "CPreviewDlg"; }

    // The data model and the input dialog it belongs to; the results page of
    // that dialog, which remembers the preview while it exists.
    void bind(CBaseData* data, ui::CDialog* inputDialog, ResultsDlg* resultsPage = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(ui::CDataExchange* dx) override;
    void FillTabs();
    void ShowView();
    // Called by the drawings of the data model: back from the report to the
    // graphic view last shown.
    void ReturnToGraphic();
    // Places the controls in a client area of this size; the first call
    // registers them with the control layout (again after FillTabs).
    void Layout(int width, int height);
    // A control's rectangle as the template places it (empty for an unknown id).
    static CCtrlLayout::Rect template_rect(int id);
    // Selects a tab as the user would.
    void SelectTab(int index);
    int selected_view() const;

    // Drawing-control events of the 2D views: an item picked, dragged by
    // (dx, dy), released.
    void on_object_picked(int control, int identifier);
    void on_object_dragged(int control, double dx, double dy);
    void on_object_released();

    void on_edit_report();
    void OnPrint();

    CBaseData* m_pData = nullptr;
    ui::CDialog* m_pInputDlg = nullptr;
    ResultsDlg* m_pResults = nullptr;
    double m_raster = 5.0;  // cm
    // Why the raster field's text was refused when it was read last (empty:
    // it was taken); the field then shows the raster kept.
    std::string m_sLastRefusal;
    int m_bPickedAgain = 0;
    int m_nPickedItem = 0;
    int m_bRasterShown = 1;
    int m_nViewFlags = kAllViews;
    int m_nLastGraphicView = -1;
    std::vector<int> m_tabViews;

    // What the view attached to the data model (controls in order) and the
    // 2D view kind it set (0 XZ, 1 XY, 2 YZ).
    std::vector<int> m_attached2D, m_attached3D;
    int m_nViewKind2D = 0;

    // The input dialog as its module knows it (the window token of the
    // module's command entry): the report tab has the module store that
    // window into the document through the module call "GetData" of the
    // position's module record; without a record the report is calculated
    // from the document as it stands.
    int32_t m_inputWindow = 0;
    // Hooks the owner wires: the graphic interaction of the data model and
    // the host's tip callback.
    // The report's two buttons, flat buttons with their pictures (edit 180, print 181).
    CFlatButton m_editButton, m_printButton;
    std::function<void(int control, int item)> onGraphicSelect;
    std::function<void(int control, int item, double dx, double dy, double raster, int viewCode)> onGraphicDrag;
    std::function<void(int item)> onGraphicRelease;
    std::function<void(const char* tipFile)> showTip;
    // The owner attaches its drawings to the controls the view attached
    // (m_attached2D, m_attached3D, m_nViewKind2D), before anything is drawn.
    std::function<void()> onAttached;

    // The control layout and what moves a control (the front end's).
    CCtrlLayout m_layout;
    CCtrlLayout::Mover placeControl;

    // The report shown (RTF text, or the notice when there is none).
    CRichText m_reportView;
};
