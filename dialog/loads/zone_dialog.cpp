#include "zone_dialog.h"

#include "dlg_services.h"

namespace {

std::string translate(const char* text) { return TranslateInput("vektra_i_common", "CommonZonenDlg", text); }

}  // namespace

CommonZonenDlg::CommonZonenDlg(const std::string& fileName) : ui::CDialog(IDD), m_fileName(fileName)
{
    AddControl(kStateLabel, ui::ControlKind::Static).SetWindowText(translate("Bundesland"));
    AddControl(kStateCombo, ui::ControlKind::ComboBox).onEvent = [this] { OnStateChanged(); };
    AddControl(kDistrictLabel, ui::ControlKind::Static).SetWindowText(translate("Landkreis"));
    AddControl(kDistrictCombo, ui::ControlKind::ComboBox).onEvent = [this] { OnDistrictChanged(); };
    AddControl(kTownLabel, ui::ControlKind::Static).SetWindowText(translate("Gemeinde"));
    AddControl(kTownCombo, ui::ControlKind::ComboBox).onEvent = [this] { OnTownChanged(); };
    AddControl(kZoneLabel, ui::ControlKind::Static).SetWindowText(translate("Schneezone"));
    AddControl(kZoneEdit, ui::ControlKind::Edit);
    // The shipped file is a sample: the dialog says so (an office's own file has no such note).
    AddControl(kSampleNote, ui::ControlKind::Static)
        .SetWindowText(translate("Hinweis: Die Zonendatei ist ein Beispiel mit wenigen Orten und keine Zonenkarte der "
                                 "Norm. Ersetzen Sie sie durch die Zonenzuordnung Ihres Büros: ") +
                       m_fileName);
    GetDlgItem(kSampleNote)->ShowWindow(is_sample_zone_file(m_fileName));
    AddControl(ui::IDOK, ui::ControlKind::Button).SetWindowText(translate("Übernehmen"));
    AddControl(ui::IDCANCEL, ui::ControlKind::Button).SetWindowText(translate("Abbruch"));
}

void CommonZonenDlg::SetTexts(const std::string& title, const std::string& state, const std::string& district,
                              const std::string& town, const std::string& zone)
{
    m_title = title;
    m_labels[0] = state;
    m_labels[1] = district;
    m_labels[2] = town;
    m_labels[3] = zone;
}

void CommonZonenDlg::SetSelection(const std::string& state, const std::string& district, const std::string& town)
{
    m_state = state;
    m_district = district;
    m_town = town;
}

void CommonZonenDlg::GetSelection(std::string& state, std::string& district, std::string& town, std::string& zone) const
{
    state = m_state;
    district = m_district;
    town = m_town;
    zone = m_zone;
}

bool CommonZonenDlg::ReadZoneFile()
{
    std::string reason;
    if (ReadZoneRecords(m_fileName, m_records, &reason)) return true;
    ui::MessageBox(translate("Die Datendatei \"") + m_fileName +
                   translate("\" konnte nicht geöffnet werden. Möglicherweise existiert sie nicht."));
    return false;
}

std::string CommonZonenDlg::Selected(int id)
{
    ui::CControl* box = GetDlgItem(id);
    const int i = box->GetCurSel();
    return i >= 0 ? box->GetItem(i) : std::string();
}

bool CommonZonenDlg::OnInitDialog()
{
    if (!ReadZoneFile()) {
        EndDialog(ui::IDCANCEL);
        return false;
    }
    const CKlimaTableNode states = ZoneStateList();
    states.FillComboBox(GetDlgItem(kStateCombo), states.IndexOfText(m_state, 0));
    const int labels[4] = {kStateLabel, kDistrictLabel, kTownLabel, kZoneLabel};
    for (int i = 0; i < 4; ++i)
        if (!m_labels[i].empty()) GetDlgItem(labels[i])->SetWindowText(m_labels[i]);
    FillDistricts();
    FillTowns();
    ShowZone();
    Enable();
    return true;
}

// A state counts as chosen past the placeholder; every district and town of the
// lists is a real entry (the first district, too, can be chosen).
void CommonZonenDlg::Enable()
{
    const bool state = GetDlgItem(kStateCombo)->GetCurSel() > 0;
    const bool district = state && GetDlgItem(kDistrictCombo)->GetCurSel() >= 0;
    const bool town = district && GetDlgItem(kTownCombo)->GetCurSel() >= 0;
    GetDlgItem(kStateCombo)->EnableWindow(true);
    GetDlgItem(kDistrictCombo)->EnableWindow(state);
    GetDlgItem(kTownCombo)->EnableWindow(district);
    GetDlgItem(kZoneEdit)->EnableWindow(false);
    GetDlgItem(ui::IDOK)->EnableWindow(town);
}

void CommonZonenDlg::FillDistricts()
{
    ui::CControl* box = GetDlgItem(kDistrictCombo);
    if (GetDlgItem(kStateCombo)->GetCurSel() <= 0) {
        box->ResetContent();
        return;
    }
    const CKlimaTableNode districts = ZoneDistrictList(m_records, Selected(kStateCombo));
    districts.FillComboBox(box, districts.Count() ? districts.IndexOfText(m_district, 0) : -1);
}

void CommonZonenDlg::FillTowns()
{
    ui::CControl* box = GetDlgItem(kTownCombo);
    if (GetDlgItem(kDistrictCombo)->GetCurSel() < 0) {
        box->ResetContent();
        return;
    }
    const CKlimaTableNode towns = ZoneTownList(m_records, Selected(kStateCombo), Selected(kDistrictCombo));
    towns.FillComboBox(box, towns.Count() ? towns.IndexOfText(m_town, 0) : -1);
}

void CommonZonenDlg::ShowZone()
{
    GetDlgItem(kZoneEdit)->SetWindowText(
        FindZoneOf(m_records, Selected(kStateCombo), Selected(kDistrictCombo), Selected(kTownCombo)));
}

void CommonZonenDlg::OnStateChanged()
{
    m_district.clear();
    m_town.clear();
    FillDistricts();
    FillTowns();
    ShowZone();
    Enable();
}

void CommonZonenDlg::OnDistrictChanged()
{
    m_town.clear();
    FillTowns();
    ShowZone();
    Enable();
}

void CommonZonenDlg::OnTownChanged()
{
    ShowZone();
    Enable();
}

void CommonZonenDlg::OnOK()
{
    m_state = Selected(kStateCombo);
    m_district = Selected(kDistrictCombo);
    m_town = Selected(kTownCombo);
    m_zone = FindZoneOf(m_records, m_state, m_district, m_town);
    EndDialog(ui::IDOK);
}
