// The preview window of a beam position (`CPreviewDlg`): tabs for the 3D
// sketch, the 2D views of the beam graphic and the calculation report. The
// report tab has the input dialog stored into the document, calculates and
// shows the report. It works on the input dialog's data model and keeps no
// copy of the position.
#pragma once

#include "base_data.h"
#include "ui.h"

#include <functional>
#include <string>
#include <vector>

class ResultsDlg;

class CPreviewDlg : public ui::CDialog {
public:
    enum : int {
        IDD = 500,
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
    enum Flag : int { kFlag3D = 1, kFlagXZ = 2, kFlagXY = 4, kFlagYZ = 8, kFlagSection = 16, kFlagReport = 32 };
    static constexpr int kAllViews = 63;

    CPreviewDlg();
    ~CPreviewDlg() override;
    const char* ClassName() const override { return "CPreviewDlg"; }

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

    // Hooks the owner wires: the module stores the input dialog into the
    // document (absent when the module record is unknown: the report is
    // calculated from the document as it is), the graphic interaction of the
    // data model, and the host's tip callback.
    std::function<void()> storeInputDialog;
    std::function<void(int control, int item)> onGraphicSelect;
    std::function<void(int control, int item, double dx, double dy, double raster, int viewCode)> onGraphicDrag;
    std::function<void(int item)> onGraphicRelease;
    std::function<void(const char* tipFile)> showTip;

    // The report shown (RTF text, or the notice when there is none).
    CRtfView m_reportView;
};
