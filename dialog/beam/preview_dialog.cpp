#include "preview_dialog.h"

#include "dlg_services.h"
#include "file_services.h"
#include "processes.h"
#include "progdb.h"
#include "results_page.h"
#include "utilities.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kSection = "vektra_i_common";

std::string tr(const char* text) { return translate_input(kSection, "PreviewDlg", text); }

// Why the raster field's text is no raster (empty when it is one): a
// number of centimetres, 0 for none; a comma stands for the point.
std::string raster_refusal(const std::string& text, double& cm)
{
    std::string plain = text;
    for (char& c : plain)
        if (c == ',') c = '.';
    const std::size_t first = plain.find_first_not_of(" \t");
    const std::string quoted = "\u201E" + text + "\u201C";
    if (first == std::string::npos) return "Das Raster ist leer; 0 steht f\u00fcr kein Raster.";
    char* end = nullptr;
    const double value = std::strtod(plain.c_str() + first, &end);
    if (end == plain.c_str() + first || std::string(end).find_first_not_of(" \t") != std::string::npos)
        return quoted + " ist keine Zahl.";
    if (!std::isfinite(value)) return quoted + " ist keine endliche Zahl.";
    if (value < 0.0) return "Das Raster darf nicht negativ sein; 0 steht f\u00fcr kein Raster.";
    cm = value;
    return {};
}

// The pictures of the report's buttons.
constexpr int kEditPicture = 180, kPrintPicture = 181;

constexpr const char* kTabTexts[6] = {"3D - Ansicht", "XZ - Ansicht", "XY - Ansicht",
                                      "YZ - Ansicht", "Querschnitt",  "Vorschau Ausgabe"};

}  // namespace

CPreviewDlg::CPreviewDlg() : ui::CDialog(kDialogId)
{
    ui::CControl& print = add_control(kPrint, ui::ControlKind::Button);
    print.set_window_text(tr("drucken"));
    print.onEvent = [this] { OnPrint(); };
    ui::CControl& edit = add_control(kEdit, ui::ControlKind::Button);
    edit.set_window_text(tr("bearbeiten"));
    edit.onEvent = [this] { on_edit_report(); };
    // Both drawn with their pictures (the transparent colour green), raised.
    for (auto [button, id, picture] : {std::tuple{&m_editButton, int(kEdit), kEditPicture},
                                       std::tuple{&m_printButton, int(kPrint), kPrintPicture}}) {
        button->subclass(*this, id);
        button->SetBitmaps(picture, ui::RGB(0, 255, 0));
        button->SetFlat(false);
    }
    add_control(kTabs, ui::ControlKind::Tab).onEvent = [this] { ShowView(); };
    for (int id : {kSection, kXY, kXZ, kYZ, k3D}) add_control(id, ui::ControlKind::Graphic);
    add_control(kRasterLabel, ui::ControlKind::Static).set_window_text(tr("Raster (cm):"));
    add_control(kRaster, ui::ControlKind::Edit);
    add_control(kReport, ui::ControlKind::RichText);
}

CPreviewDlg::~CPreviewDlg()
{
    // Neither the results page nor anything else may reach the preview once it is gone.
    if (m_pResults && m_pResults->preview == this) m_pResults->preview = nullptr;
}

void CPreviewDlg::bind(CBaseData* data, ui::CDialog* inputDialog, ResultsDlg* resultsPage)
{
    m_pData = data;
    m_pInputDlg = inputDialog;
    m_pResults = resultsPage;
    if (resultsPage) resultsPage->preview = this;
}

bool CPreviewDlg::OnInitDialog()
{
    UpdateData(false);
    FillTabs();
    ShowView();
    Layout(kTemplateWidth, kTemplateHeight);
    m_reportView.ShowText(tr("Moment bitte..."));
    get_dlg_item(kReport)->set_window_text(m_reportView.m_text);
    return true;
}

void CPreviewDlg::DoDataExchange(ui::CDataExchange* dx)
{
    ui::CControl& raster = *get_dlg_item(kRaster);
    if (dx->m_bSaveAndValidate) {
        double cm = m_raster;
        m_sLastRefusal = raster_refusal(raster.get_window_text(), cm);
        if (m_sLastRefusal.empty()) {
            m_raster = cm;
            return;
        }
        // The field shows the raster that stays, and says why.
        m_sLastRefusal = "Raster (cm): " + m_sLastRefusal + " Der alte Wert bleibt.";
        ui::message_box(m_sLastRefusal);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", m_raster);
    raster.set_window_text(text);
}

void CPreviewDlg::FillTabs()
{
    ui::CControl& tabs = *get_dlg_item(kTabs);
    tabs.reset_content();
    m_tabViews.clear();
    m_layout = CCtrlLayout();
    for (int view : {kView3D, kViewXZ, kViewXY, kViewYZ, kViewReport}) {
        if (!(m_nViewFlags & (1 << view))) continue;
        tabs.add_string(tr(kTabTexts[view]));
        m_tabViews.push_back(view);
    }
    if (tabs.GetCount() > 1) tabs.set_cur_sel(1);
}

int CPreviewDlg::selected_view() const
{
    ui::CControl* tabs = const_cast<CPreviewDlg*>(this)->get_dlg_item(kTabs);
    const int tab = tabs ? tabs->get_cur_sel() : -1;
    return tab >= 0 && tab < static_cast<int>(m_tabViews.size()) ? m_tabViews[static_cast<std::size_t>(tab)] : -1;
}

void CPreviewDlg::SelectTab(int index)
{
    get_dlg_item(kTabs)->set_cur_sel(index);
    ShowView();
}

void CPreviewDlg::ShowView()
{
    const int v = selected_view();
    if (v < 0) return;
    const bool section = (m_nViewFlags & kFlagSection) != 0;
    get_dlg_item(kEdit)->show_window(v == kViewReport);
    get_dlg_item(kPrint)->show_window(v == kViewReport);
    const bool raster = m_bRasterShown && v != kViewReport;
    get_dlg_item(kRaster)->show_window(raster);
    get_dlg_item(kRasterLabel)->show_window(raster);
    get_dlg_item(kXZ)->show_window(v == kViewXZ);
    get_dlg_item(kXY)->show_window(v == kViewXY);
    get_dlg_item(kYZ)->show_window(v == kViewYZ);
    get_dlg_item(kSection)->show_window(section && v >= kViewXZ && v < kViewSection);
    get_dlg_item(k3D)->show_window(v == kView3D);
    get_dlg_item(kReport)->show_window(v == kViewReport);
    get_dlg_item(kReport)->enable_window(v == kViewReport);
    if (v != kViewReport) m_nLastGraphicView = v;
    m_attached2D.clear();
    m_attached3D.clear();
    auto attach2D = [&](int control, int kind) {
        m_attached2D.push_back(control);
        if (section) m_attached2D.push_back(kSection);
        if (showTip) showTip("common_Preview2D.rtf");
        m_nViewKind2D = kind;
    };
    switch (v) {
    case kView3D:
        m_attached3D.push_back(k3D);
        if (showTip) showTip("common_Preview3D.rtf");
        m_nViewKind2D = 1;
        break;
    case kViewXZ:
        attach2D(kXZ, 0);
        break;
    case kViewXY:
        attach2D(kXY, 1);
        break;
    case kViewYZ:
        attach2D(kYZ, 2);
        break;
    case kViewSection:
        break;
    case kViewReport:
        if (onAttached) onAttached();
        if (m_pData && m_pInputDlg) {
            // The module writes its open input window into the document
            // first; a failed call has said why, and the report follows the
            // document as last stored.
            if (ProgDBRecord* record =
                    ProgDB::instance().GetRecord(m_pData->m_sProgName.c_str(), m_pData->m_sModuleName.c_str()))
                record->CallGetData(m_inputWindow, m_pData->m_hDoc);
            m_pData->ShowOutput(m_reportView);
            // The report (megabytes) goes to the control as it was read, without a copy.
            get_dlg_item(kReport)->set_window_text(std::move(m_reportView.m_text));
        } else {
            ui::message_box("Fehler: CPreviewDlg::m_pInputDlg nicht gesetzt!!");
        }
        return;
    default:
        return;
    }
    if (onAttached) onAttached();
    if (m_pData) {
        m_pData->DrawGraphic(1);
        m_pData->DrawSystem(1);
    }
}

CCtrlLayout::Rect CPreviewDlg::template_rect(int id)
{
    const int i = kMargin, w = kTemplateWidth, h = kTemplateHeight;
    const int views = i + kTabRowHeight + kStripHeight;
    const int strip = i + kTabRowHeight + (kStripHeight - kFieldHeight) / 2;
    constexpr int kLabelWidth = 84, kFieldWidth = 64, kButtonWidth = 110, kGap = 4;
    switch (id) {
    case kTabs:
        return {i, i, w - i, h - i};
    case k3D:
    case kXZ:
    case kXY:
    case kYZ:
    case kReport:
        return {2 * i, views, w - 2 * i, h - 2 * i};
    case kSection:
        return {w * (100 - kSectionPercent) / 100, views, w - 2 * i, h - 2 * i};
    case kRasterLabel:
        return {2 * i, strip, 2 * i + kLabelWidth, strip + kFieldHeight};
    case kRaster:
        return {2 * i + kLabelWidth + kGap, strip, 2 * i + kLabelWidth + kGap + kFieldWidth, strip + kFieldHeight};
    case kEdit:
        return {2 * i, strip, 2 * i + kButtonWidth, strip + kFieldHeight};
    case kPrint:
        return {2 * i + kButtonWidth + kGap, strip, 2 * i + 2 * kButtonWidth + kGap, strip + kFieldHeight};
    default:
        return {};
    }
}

void CPreviewDlg::Layout(int width, int height)
{
    if (m_layout.count() == 0) {
        // i: the 3D control's distance from the tab control across, t: its
        // top below the tabs and the strip.
        const CCtrlLayout::Rect tabs = template_rect(kTabs), view = template_rect(k3D);
        const int i = view.left - tabs.left;
        const int t = i + view.top - tabs.top;
        const bool section = (m_nViewFlags & kFlagSection) != 0;
        const int p = section ? 100 - kSectionPercent : 100;
        m_layout.Add(get_dlg_item(k3D), 0, 0, 100, 100, 2 * i, t, -2 * i, -2 * i);
        m_layout.Add(get_dlg_item(kReport), 0, 0, 100, 100, 2 * i, t, -2 * i, -2 * i);
        for (int id : {kXZ, kXY, kYZ}) m_layout.Add(get_dlg_item(id), 0, 0, p, 100, 2 * i, t, -i, -2 * i);
        if (section) m_layout.Add(get_dlg_item(kSection), p, 0, 100, 100, 0, t, -2 * i, -2 * i);
        m_layout.Add(get_dlg_item(kTabs), 0, 0, 100, 100, i, i, -i, -i);
    }
    m_layout.set_mover(placeControl);
    m_layout.Apply({0, 0, width, height});
}

void CPreviewDlg::ReturnToGraphic()
{
    if (selected_view() != kViewReport || m_nLastGraphicView < 0) return;
    for (std::size_t tab = 0; tab < m_tabViews.size(); ++tab)
        if (m_tabViews[tab] == m_nLastGraphicView) {
            SelectTab(static_cast<int>(tab));
            return;
        }
}

void CPreviewDlg::on_object_picked(int control, int identifier)
{
    UpdateData(true);
    m_bPickedAgain = identifier == m_nPickedItem;
    m_nPickedItem = identifier;
    if (onGraphicSelect) onGraphicSelect(control, identifier);
}

void CPreviewDlg::on_object_dragged(int control, double dx, double dy)
{
    if (m_nPickedItem == 0 || !m_bPickedAgain) return;
    const int viewCode = control == kXZ ? 0 : control == kXY ? 1 : 2;
    if (onGraphicDrag) onGraphicDrag(control, m_nPickedItem, dx, dy, m_raster * 0.01, viewCode);
}

void CPreviewDlg::on_object_released()
{
    if (m_nPickedItem != 0 && onGraphicRelease) onGraphicRelease(m_nPickedItem);
}

void CPreviewDlg::on_edit_report()
{
    if (m_pData) ui::OpenInViewer(m_pData->GetResultFileName());
}

void CPreviewDlg::OnPrint()
{
    // The report goes to the system's print spooler (a missing one is reported).
    if (m_pData) PrintFile(m_pData->GetResultFileName());
}
