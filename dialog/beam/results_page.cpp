#include "results_page.h"

#include "dlg_services.h"
#include "lintra_data.h"
#include "preview_dialog.h"
#include "rf_dialog.h"
#include "utilities.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kSection = "vektra_i_common";
constexpr const char* kKey = "ResultsDlg";

std::string tr(const char* text) { return TranslateInput(kSection, kKey, text); }

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

ResultsDlg::ResultsDlg() : CLintraPage(IDD)
{
    AddControl(kTree, ui::ControlKind::Tree).onEvent = [this] { OnResultSelected(); };
    AddControl(kMessage, ui::ControlKind::Edit);
    ui::CControl& output = AddControl(kCreateOutput, ui::ControlKind::Button);
    output.SetWindowText(tr("Ergebnis erzeugen"));
    output.onEvent = [this] { OnCreateOutput(); };
    ui::CControl& reinforcement = AddControl(kReinforcement, ui::ControlKind::Button);
    reinforcement.SetWindowText(tr("Statisch erforderliche Bewehrung"));
    reinforcement.onEvent = [this] { OnReinforcement(); };
    AddControl(kFactorGroup, ui::ControlKind::Static).SetWindowText(tr("Faktor Verformung 3D"));
    // The slider: its position is the control's selection in 1 .. 20.
    ui::CControl& slider = AddControl(kSlider, ui::ControlKind::ComboBox);
    for (int pos = kSliderMin; pos <= kSliderMax; ++pos) slider.AddString(std::to_string(pos));
    slider.onEvent = [this] { OnSliderReleased(); };
    AddControl(kFactor, ui::ControlKind::Edit).EnableWindow(false);
    ui::CControl& animation = AddControl(kAnimation, ui::ControlKind::Button);
    animation.SetWindowText(tr("Animation"));
    animation.onEvent = [this] { OnAnimation(); };
    animation.ShowWindow(false);
    AddControl(kOutputGroup, ui::ControlKind::Static).SetWindowText(tr("Ausgabe"));
    GetDlgItem(kOutputGroup)->ShowWindow(false);
    const char* levels[3] = {"Minimal", "Optimal", "Vollständig"};
    for (int i = 0; i < 3; ++i) {
        ui::CControl& radio = AddControl(kMinimal + i, ui::ControlKind::Radio);
        radio.SetWindowText(tr(levels[i]));
        radio.ShowWindow(false);
    }
}

ResultsDlg::~ResultsDlg()
{
    if (animating) ui::CTimerClock::Instance().KillTimer(kTimerId);
    if (preview && preview->m_pResults == this) preview->m_pResults = nullptr;
}

void ResultsDlg::SetData(CBaseData* data, RFData* reinforcement)
{
    dataModel = data;
    rfData = reinforcement;
}

void ResultsDlg::SetData(LintraData* data)
{
    CLintraPage::SetData(data);
    SetData(data, data ? &data->rfData : nullptr);
}

bool ResultsDlg::OnInitDialog()
{
    GetDlgItem(kSlider)->SetCurSel(sliderPos - kSliderMin);
    GetDlgItem(kReinforcement)->ShowWindow(rfData != nullptr);
    UpdateData(false);
    return false;
}

void ResultsDlg::DoDataExchange(ui::CDataExchange* dx)
{
    for (int i = 0; i < 3; ++i) {
        int checked = outputLevel == i;
        ui::DDX_Check(dx, *this, kMinimal + i, checked);
        if (dx->m_bSaveAndValidate && checked) outputLevel = i;
    }
    ui::DDX_Text(dx, *this, kMessage, messageText);
    if (!dx->m_bSaveAndValidate) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", deformationFactor);
        GetDlgItem(kFactor)->SetWindowText(text);
    }
}

std::string ResultsDlg::TranslateTitle(const std::string& path) const
{
    std::vector<std::string> parts;
    SplitString(path, '\\', parts);
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        long number = 0;
        char text[160];
        if (std::sscanf(part.c_str(), "LK %ld", &number) == 1) {
            std::snprintf(text, sizeof text, "%s %3ld", tr("LK").c_str(), number);
        } else if (std::sscanf(part.c_str(), "EW %ld", &number) == 1) {
            std::snprintf(text, sizeof text, "%s %ld", tr("EW").c_str(), number);
        } else {
            std::snprintf(text, sizeof text, "%s", tr(part.c_str()).c_str());
        }
        if (i) joined += '\\';
        joined += text;
    }
    return joined;
}

void ResultsDlg::FillResultTree()
{
    ui::CControl& tree = *GetDlgItem(kTree);
    tree.delete_all_items();
    int defaultItem = 0;
    if (dataModel) {
        for (std::size_t i = 0; i < dataModel->m_results.size(); ++i) {
            const CResultCurve& record = dataModel->m_results[i];
            std::vector<std::string> parts;
            SplitString(translateTitles ? TranslateTitle(record.fullTitle) : record.fullTitle, '\\', parts);
            int item = 0;
            for (const std::string& part : parts) {
                const int found = tree.find_child_item(item, part);
                item = found ? found : tree.InsertItem(part, item, true);
            }
            if (item == 0) continue;
            tree.set_item_data(item, static_cast<long>(i) + 1);
            if (record.defaultValue) defaultItem = item;
        }
    }
    if (defaultItem) tree.select_item(defaultItem);
    messageText = dataModel ? dataModel->m_sMessage : std::string();
    replace_all(messageText, "\r\n", "\n");
    replace_all(messageText, "\n", "\r\n");
    replace_all(messageText, "{\\par \\pard}", "\r\n");
    UpdateData(false);
}

void ResultsDlg::OnResultSelected()
{
    if (!dataModel) return;
    ui::CControl& tree = *GetDlgItem(kTree);
    const int item = tree.selected_item();
    if (item == 0) return;
    const long index = tree.item_data(item) - 1;
    if (index < 0 || index >= static_cast<long>(dataModel->m_results.size())) return;
    if (index != dataModel->m_iCurResult) {
        dataModel->m_iCurResult = static_cast<int>(index);
        if (onResultSelected) onResultSelected();
        dataModel->DrawGraphic(0);
        dataModel->DrawSystem(0);
    }
    if (preview && preview->GetDlgItem(CPreviewDlg::kTabs)) {
        ui::CControl& tabs = *preview->GetDlgItem(CPreviewDlg::kTabs);
        const bool deflection = kind_of(dataModel->m_results[static_cast<std::size_t>(index)]) == kDeflectionKind;
        const int current = tabs.GetCurSel();
        int wanted = current;
        if (deflection && current != 0) wanted = 0;
        if (!deflection && current == 0) wanted = 1;
        if (wanted != current && wanted < tabs.GetCount()) preview->SelectTab(wanted);
    }
}

double ResultsDlg::factor_of(int pos) { return std::floor(std::pow(10.0, pos * 0.1)); }

double ResultsDlg::display_scale(int record) const
{
    if (!dataModel || record < 0 || record >= static_cast<int>(dataModel->m_results.size())) return 1.0;
    return dataModel->m_results[static_cast<std::size_t>(record)].displayScale;
}

void ResultsDlg::ApplyDeformationFactor()
{
    const double factor = factor_of(sliderPos);
    if (dataModel) {
        const int shown = dataModel->m_iCurResult;
        if (shown >= 0 && shown < static_cast<int>(dataModel->m_results.size()) &&
            kind_of(dataModel->m_results[static_cast<std::size_t>(shown)]) == kDeflectionKind)
            dataModel->m_results[static_cast<std::size_t>(shown)].displayScale = static_cast<float>(factor);
        dataModel->DrawSystem(0);
    }
    deformationFactor = factor;
    UpdateData(false);
}

void ResultsDlg::OnSliderReleased()
{
    sliderPos = GetDlgItem(kSlider)->GetCurSel() + kSliderMin;
    ApplyDeformationFactor();
}

void ResultsDlg::OnCreateOutput()
{
    UpdateData(true);
    if (outputLevel == 2 && dataModel) dataModel->OpenOutputFile();
}

void ResultsDlg::OnAnimation()
{
    animating = !animating;
    if (animating) {
        ui::CTimerClock::Instance().SetTimer(kTimerId, kTimerPeriod, [this](int id) { OnTimer(id); });
        animationMax = sliderPos;
        sliderPos = 1;
        animationStep = animationMax / 30 + 1;
        ApplyDeformationFactor();
    } else {
        ui::CTimerClock::Instance().KillTimer(kTimerId);
    }
}

void ResultsDlg::OnTimer(int id)
{
    if (id != kTimerId) return;
    sliderPos += animationStep;
    if (sliderPos > animationMax || sliderPos < 1) animationStep = -animationStep;
    ApplyDeformationFactor();
}

void ResultsDlg::OnReinforcement()
{
    if (!rfData || !dataModel) return;
    rfData->ReadRequiredCurves(dataModel->m_hDoc);
    bool ok = false;
    if (runReinforcementDialog) {
        ok = runReinforcementDialog(*rfData);
    } else {
        DlgHRF dialog;
        dialog.SetData(rfData);
        ok = dialog.DoModal() == ui::IDOK;
    }
    if (ok) {
        std::vector<std::string> messages;
        if (dataModel->CheckPlausibility(messages, 0)) dataModel->Recalc(1, 1);
        FillResultTree();
        UpdateData(false);
    }
}
