#include "action_dialog.h"

#include "dlg_services.h"
#include "translated_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string tr(const char* text) { return TranslateInput("vektra_i_common", "LKDlg", text); }

constexpr double kFactorTolerance = 0.0001;

}  // namespace

LKDlg::LKDlg() : ui::CDialog(IDD)
{
    AddControl(kGammaInf, ui::ControlKind::CheckBox)
        .SetWindowText(tr("Ständige Einwirkungen auch mit gamma_G,inf berechnen"));
    AddControl(kGammaSup, ui::ControlKind::CheckBox)
        .SetWindowText(tr("Ständige Einwirkungen mit gamma_G,sup=1.5 berechnen (DIN EN 12811)"));
    AddControl(kHeightLabel, ui::ControlKind::Static).SetWindowText(tr("Höhe über NN [m]"));
    AddControl(kHeight, ui::ControlKind::Edit);
    AddControl(kViewRules, ui::ControlKind::Button).SetWindowText(tr("Kombinationsregeln ansehen"));
    AddControl(kMakeRules, ui::ControlKind::Button).SetWindowText(tr("Kombinationsregeln erzeugen"));
    AddControl(ui::IDOK, ui::ControlKind::Button).SetWindowText("OK");
    AddControl(ui::IDCANCEL, ui::ControlKind::Button).SetWindowText(tr("Abbrechen"));
}

void LKDlg::SetData(CLKData* data)
{
    m_pData = data;
    if (data) m_copy = *data;
}

bool LKDlg::OnInitDialog()
{
    if (!m_pData) return false;
    m_bGammaInf = m_pData->nachweisMitGammaInf ? 1 : 0;
    m_bGammaSup = std::fabs(m_pData->GInfFactor - 1.0) > kFactorTolerance ? 1 : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%8.0lf", m_pData->schneeHoehe);
    m_height = text;
    UpdateData(false);
    const bool heightShown = m_pData->lknorm == 2;
    GetDlgItem(kHeight)->ShowWindow(heightShown);
    GetDlgItem(kHeightLabel)->ShowWindow(heightShown);
    GetDlgItem(kMakeRules)->ShowWindow(false);
    return true;
}

void LKDlg::DoDataExchange(ui::CDataExchange* dx)
{
    ui::DDX_Check(dx, *this, kGammaInf, m_bGammaInf);
    ui::DDX_Check(dx, *this, kGammaSup, m_bGammaSup);
    ui::DDX_Text(dx, *this, kHeight, m_height);
}

void LKDlg::StoreSettings()
{
    m_pData->nachweisMitGammaInf = m_bGammaInf != 0;
    m_pData->GInfFactor = m_bGammaSup ? kScaffoldFactor : 1.0;
    m_pData->schneeHoehe = std::strtod(m_height.c_str(), nullptr);
    m_pData->SetModified();
}

void LKDlg::OnOK()
{
    if (!m_pData || !UpdateData(true)) return;
    StoreSettings();
    for (std::size_t i = 0; i < m_pData->einwirkungen.size(); ++i)
        for (std::size_t j = i + 1; j < m_pData->einwirkungen.size(); ++j) {
            const int n = m_pData->einwirkungen[i].einw;
            if (n > 0 && n == m_pData->einwirkungen[j].einw) {
                static constexpr const char* kDuplicate = "Einwirkung %d ist mehrfach definiert worden";
                ui::MessageBox(format_translated(tr(kDuplicate), kDuplicate, n));
                return;  // the dialog stays open
            }
        }
    EndDialog(ui::IDOK);
}

// The copy goes back whole: the actions, the settings and the norm of the
// data's combination session, so that nothing edited survives a Cancel.
void LKDlg::OnCancel()
{
    if (m_pData) {
        *m_pData = m_copy;
        m_pData->SetNorm(m_copy.lknorm);
    }
    EndDialog(ui::IDCANCEL);
}
