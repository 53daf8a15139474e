#include "spring_dlg.h"

#include "base_data.h"
#include "dlg_services.h"
#include "reg_settings.h"
#include "std_profile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kCmToM = 0.01;
constexpr double kMmToM = 0.001;
constexpr double kRadiusFromDiameterCm = 0.005;
constexpr double kOneTwelfth = 1.0 / 12.0;
constexpr double kPi = 3.141592653589793;
constexpr double kCm4ToM4 = 1.0e-8;
constexpr double kCm2ToM2 = 1.0e-4;
constexpr double kMNtoKN = 1000.0;
constexpr double kFarEndBase = 3.0;  // (3 + p/100) E I / h
constexpr int kRectangle = 0, kCircle = 1, kProfile = 2;
// The profile axis of the second moment: 0 "Y-Y", 1 "Z-Z".
constexpr int kAxisZZ = 1;
// The code of a rigid direction, and how near a value must be to it.
constexpr double kRigid = -1.0;
constexpr double kRigidTolerance = 1e-9;
// A degree of fixity is below full fixity (%).
constexpr double kFullFixity = 100.0;

std::string common_text(const char* key, const char* text) { return translate_input("vektra_i_common", key, text); }

std::string format(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// A leading number of a text, the decimal comma accepted; 0 without one.
double leading_number(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    return std::atof(text.c_str());
}

}  // namespace

// ---- stiffness from the columns ---------------------------------------------

DlgFeder::DlgFeder() : ui::CDialog(kTemplate)
{
    for (const ColumnIds* ids : {&kLower, &kUpper}) {
        add_control(ids->enable, ui::ControlKind::CheckBox)
            .set_window_text(common_text("DlgFeder", ids == &kLower ? "Bauteil unten" : "Bauteil oben"));
        add_control(ids->radioRect, ui::ControlKind::Radio).set_window_text(common_text("DlgFeder", "Rechteck"));
        add_control(ids->radioCircle, ui::ControlKind::Radio).set_window_text(common_text("DlgFeder", "Kreis"));
        add_control(ids->radioProfile, ui::ControlKind::Radio)
            .set_window_text(common_text("DlgFeder", "Profildatenbank"));
        for (int id : {ids->b, ids->d, ids->diameter, ids->h, ids->restraint}) add_control(id, ui::ControlKind::Edit);
        add_control(ids->family, ui::ControlKind::ComboBox);
        add_control(ids->profile, ui::ControlKind::ComboBox);
        ui::CControl& axis = add_control(ids->axis, ui::ControlKind::ComboBox);
        axis.add_string("Y-Y");
        axis.add_string("Z-Z");
        ui::CControl& emod = add_control(ids->emod, ui::ControlKind::Edit);
        (void)emod;
        const int radios[3] = {ids->radioRect, ids->radioCircle, ids->radioProfile};
        for (int k = 0; k < 3; ++k)
            get_dlg_item(radios[k])->onEvent = [this, radios, k] {
                for (int j = 0; j < 3; ++j) get_dlg_item(radios[j])->SetCheck(j == k ? 1 : 0);
                ui::CDialog::UpdateData(true);
                EnableControls();
            };
        get_dlg_item(ids->enable)->onEvent = [this] {
            ui::CDialog::UpdateData(true);
            EnableControls();
        };
        // Another family: its profiles are offered.
        get_dlg_item(ids->family)->onEvent = [this, ids] {
            ui::CDialog::UpdateData(true);
            fill_profiles(*ids, ids == &kLower ? m_lower : m_upper);
        };
    }
}

void DlgFeder::fill_profiles(const ColumnIds& ids, ColumnTexts& t)
{
    CStdProfile& db = CStdProfile::instance();
    int folder = -1, profile = -1;
    db.FindProfile(t.family, t.profile, folder, profile);
    ui::CControl& families = *get_dlg_item(ids.family);
    families.set_cur_sel(db.FindFolder(t.family));
    std::vector<std::string> names;
    if (families.get_cur_sel() >= 0) db.GetFolderProfiles(families.get_cur_sel(), names);
    ui::CControl& profiles = *get_dlg_item(ids.profile);
    profiles.reset_content();
    for (const std::string& name : names) profiles.add_string(name);
    profiles.set_cur_sel(folder == families.get_cur_sel() ? profile : -1);
    t.profile = profiles.get_cur_sel() >= 0 ? profiles.get_item(profiles.get_cur_sel()) : std::string();
}

void DlgFeder::to_texts(const CSpringData::Member& m, bool enabled, ColumnTexts& t)
{
    t.enabled = enabled ? 1 : 0;
    t.kind = m.qtyp;
    t.axis = m.placement;
    t.emod = format("%.0f", m.emod);
    t.restraint = format("%.1lf", m.grad);
    t.b = format("%.1lf", m.qrb);
    t.d = format("%.1lf", m.qrd);
    t.diameter = format("%.1lf", m.qkd);
    t.h = format("%.2lf", m.h);
    t.family = m.profFamily;
    t.profile = m.profile;
    t.inertia = m.Iy;
}

void DlgFeder::from_texts(const ColumnTexts& t, CSpringData::Member& m)
{
    m.qtyp = t.kind;
    m.placement = t.axis;
    m.emod = leading_number(t.emod);
    m.grad = leading_number(t.restraint);
    m.qrb = leading_number(t.b);
    m.qrd = leading_number(t.d);
    m.qkd = leading_number(t.diameter);
    m.h = leading_number(t.h);
    m.profFamily = t.family;
    m.profile = t.profile;
    m.Iy = t.inertia;
}

void DlgFeder::SetData(const CSpringData& data)
{
    to_texts(data.bottom, data.bEnableBottom, m_lower);
    to_texts(data.top, data.bEnableTop && data.bDrehfeder, m_upper);
    rotational = data.bDrehfeder;
}

void DlgFeder::GetData(CSpringData& data)
{
    from_texts(m_lower, data.bottom);
    from_texts(m_upper, data.top);
    data.bEnableBottom = m_lower.enabled != 0;
    data.bEnableTop = m_upper.enabled != 0;
    data.bDrehfeder = rotational;
}

bool DlgFeder::OnInitDialog()
{
    // Both family lists offer the profile database's families.
    CStdProfile& db = CStdProfile::instance();
    db.CheckLoaded();
    for (const ColumnIds* ids : {&kLower, &kUpper}) {
        ui::CControl& families = *get_dlg_item(ids->family);
        families.reset_content();
        for (const std::string& name : db.folder_names()) families.add_string(name);
    }
    ui::CDialog::UpdateData(false);
    EnableControls();
    return true;
}

void DlgFeder::exchange(ui::CDataExchange* dx, const ColumnIds& ids, ColumnTexts& t)
{
    ui::ddx_check(dx, *this, ids.enable, t.enabled);
    const int radios[3] = {ids.radioRect, ids.radioCircle, ids.radioProfile};
    if (dx->m_bSaveAndValidate) {
        for (int k = 0; k < 3; ++k)
            if (get_dlg_item(radios[k])->GetCheck()) t.kind = k;
    } else {
        for (int k = 0; k < 3; ++k) get_dlg_item(radios[k])->SetCheck(k == t.kind ? 1 : 0);
    }
    for (auto [id, text] :
         {std::pair{ids.b, &t.b}, std::pair{ids.d, &t.d}, std::pair{ids.diameter, &t.diameter},
          std::pair{ids.emod, &t.emod}, std::pair{ids.h, &t.h}, std::pair{ids.restraint, &t.restraint}}) {
        ui::ddx_text(dx, *this, id, *text);
        for (char& c : *text)
            if (c == ',') c = '.';
    }
    ui::ddx_cb_index(dx, *this, ids.axis, t.axis);
    // The family and the profile are kept by their names.
    if (dx->m_bSaveAndValidate) {
        for (auto [id, text] : {std::pair{ids.family, &t.family}, std::pair{ids.profile, &t.profile}}) {
            const ui::CControl& list = *get_dlg_item(id);
            *text = list.get_cur_sel() >= 0 ? list.get_item(list.get_cur_sel()) : std::string();
        }
    } else {
        fill_profiles(ids, t);
    }
}

void DlgFeder::DoDataExchange(ui::CDataExchange* dx)
{
    exchange(dx, kLower, m_lower);
    exchange(dx, kUpper, m_upper);
}

void DlgFeder::EnableControls()
{
    get_dlg_item(kUpper.enable)->enable_window(rotational);
    for (const auto& [ids, texts] : {std::pair{&kLower, &m_lower}, std::pair{&kUpper, &m_upper}}) {
        const bool on = texts->enabled != 0 && (ids == &kLower || rotational);
        for (int id : {ids->radioRect, ids->radioCircle, ids->radioProfile, ids->emod, ids->h})
            get_dlg_item(id)->enable_window(on);
        get_dlg_item(ids->restraint)->enable_window(on && rotational);
        get_dlg_item(ids->b)->enable_window(on && texts->kind == kRectangle);
        get_dlg_item(ids->d)->enable_window(on && texts->kind == kRectangle);
        get_dlg_item(ids->diameter)->enable_window(on && texts->kind == kCircle);
        for (int id : {ids->family, ids->profile, ids->axis})
            get_dlg_item(id)->enable_window(on && texts->kind == kProfile);
    }
}

void DlgFeder::SectionValues(const CSpringData::Member& c, double& area, double& inertia) const
{
    area = 0.0;
    if (c.qtyp == kRectangle) {
        const double d = c.qrd * kCmToM, b = c.qrb * kCmToM;
        area = b * d;
        inertia = b * d * d * d * kOneTwelfth;
    } else if (c.qtyp == kCircle) {
        const double r = c.qkd * kRadiusFromDiameterCm;
        area = kPi * r * r;
        inertia = r * r * r * r * kPi / 4.0;
    } else if (c.qtyp == kProfile) {
        // The section values of the profile database (its records are in mm:
        // mm², mm⁴); without a profile no area, and the stored second moment stays.
        CStdProfile& db = CStdProfile::instance();
        int folder = -1, profile = -1;
        db.FindProfile(c.profFamily, c.profile, folder, profile);
        VsxGqs values;
        if (folder >= 0 && profile >= 0 && db.GetProfileData(folder, profile, &values, nullptr, nullptr)) {
            area = values.A * kMmToM * kMmToM;
            inertia = (c.placement == kAxisZZ ? values.Azz : values.Ayy) * kMmToM * kMmToM * kMmToM * kMmToM;
        }
    }
}

void DlgFeder::OnOK()
{
    ui::CDialog::UpdateData(true);
    CSpringData data;
    GetData(data);
    // A column that enters the stiffness needs a height: the stiffness divides by it.
    const bool upperCounts = rotational && data.bEnableTop;
    const bool lowerCounts = !rotational || data.bEnableBottom;
    if ((lowerCounts && !(data.bottom.h > 0.0)) || (upperCounts && !(data.top.h > 0.0))) {
        m_sError = common_text("DlgFeder", "Die Höhe h der Stütze muss größer als 0 sein.");
        ui::message_box(m_sError);
        return;
    }
    m_sError.clear();
    double area = 0.0;
    if (!rotational) {
        double inertia = data.bottom.Iy;
        SectionValues(data.bottom, area, inertia);
        result = area * data.bottom.emod * kMNtoKN / data.bottom.h;
    } else {
        result = 0.0;
        for (auto [member, on, texts] : {std::tuple{&data.bottom, data.bEnableBottom, &m_lower},
                                         std::tuple{&data.top, data.bEnableTop, &m_upper}}) {
            double inertia = member->Iy;
            SectionValues(*member, area, inertia);
            texts->inertia = inertia;
            if (on) result += (member->grad * 0.01 + kFarEndBase) * member->emod * inertia * kMNtoKN / member->h;
        }
    }
    end_dialog(ui::kIdOk);
}

// ---- spring values ----------------------------------------------------------

void SpringValGrid::FillGrid()
{
    int offered = 0;
    for (int i = 0; i < CSupport::kValues; ++i) rowOfComponent[i] = (componentMask >> i & 1) ? ++offered : 0;
    Setup(offered + 1, kColumns, 1, 1);
    const char* headers[kColumns] = {"", "Bezeichnung", "Einspanngrad", "Federwert", "Stützeinspannung", ""};
    // "Stützeinspannung" is the widest heading; the button column beside it needs only "Berechnen".
    const int weights[kColumns] = {0, 20, 10, 10, 12, 8};
    for (int col = 0; col < kColumns; ++col) {
        SetColumnWidth(col, weights[col]);
        SetHeaderCell(0, col, common_text("SpringValGrid", headers[col]));
    }
    ShowColumn(kColHidden, false, false);
    ShowColumn(kColFixity, endSupport, false);
    static constexpr ColumnKind kRowKinds[] = {{kColLabel, kKindText},
                                               {kColFixity, kKindCheck},
                                               {kColValue, kKindValue},
                                               {kColColumns, kKindCheck},
                                               {kColButton, kKindButton}};
    for (int row = 1; row <= offered; ++row) set_row_kinds(row, kRowKinds);
    AdjustLayout();
}

void SpringValGrid::ConfigureRows()
{
    for (int i = 0; i < CSupport::kValues; ++i) {
        const int r = rowOfComponent[i];
        if (r == 0) continue;
        SetCellReadOnly(r, kColLabel, true);
        const int kind = support.valueKinds[i];
        const std::string unit = i < 3 ? "%.4g kN/m" : "%.4g kNm/rad";
        if (kind == 1) {
            SetCellNumberFormat(r, kColValue, "%lf", "%.1lf %%", 1.0);
            SetCellReadOnly(r, kColValue, false);
            SetCellReadOnly(r, kColColumns, true);
            SetCellReadOnly(r, kColFixity, false);
        } else {
            // -1 is the code of a rigid direction, no spring of -1 kN/m.
            const bool rigid = std::fabs(CFormulaValue(support.springValues[i]).GetValue() - kRigid) < kRigidTolerance;
            SetCellNumberFormat(r, kColValue, "%lf", rigid ? "starr (%.4g)" : unit, 1.0);
            SetCellReadOnly(r, kColValue, kind == 2);
            SetCellReadOnly(r, kColColumns, false);
            SetCellReadOnly(r, kColFixity, kind == 2 || i < 3);
        }
        SetCellButtonText(r, kColButton, kind == 2 ? common_text("SpringValGrid", "Berechnen") : "---------");
    }
    Redraw(true);
}

void SpringValGrid::UpdateData(bool toData)
{
    if (!toData) {
        ConfigureRows();
        for (int i = 0; i < CSupport::kValues; ++i) {
            const int r = rowOfComponent[i];
            if (r == 0) continue;
            SetCellText(r, kColLabel, common_text("SpringValGrid", spring_value_name(i)));
            CFormulaValue v = support.springValues[i];
            if (support.valueKinds[i] == 1 && (v.GetValue() < 0.0 || v.GetValue() >= kFullFixity)) v = 50.0;
            SetCellValue(r, kColValue, v);
            SetCellCheck(r, kColColumns, support.valueKinds[i] == 2);
            SetCellCheck(r, kColFixity, support.valueKinds[i] == 1);
        }
        return;
    }
    for (int i = 0; i < CSupport::kValues; ++i) {
        const int r = rowOfComponent[i];
        if (r == 0) continue;
        const CFormulaValue v = GetCellValue(r, kColValue);
        const bool columns = GetCellCheck(r, kColColumns) != 0;
        const bool fixity = i >= 3 && GetCellCheck(r, kColFixity) != 0;
        support.SetValueByIdx(i, v, columns ? 2 : fixity ? 1 : 0);
    }
}

std::string SpringValGrid::refusal_of(int row, int col, double value)
{
    if (col != kColValue || row <= 0) return {};
    for (int i = 0; i < CSupport::kValues; ++i) {
        if (rowOfComponent[i] != row) continue;
        // A degree of fixity outside its range would be shown, and stored, as 50 %.
        if (support.valueKinds[i] == 1 && !(value >= 0.0 && value < kFullFixity))
            return common_text("SpringValGrid", "Der Einspanngrad muss mindestens 0 % und kleiner als 100 % sein.");
        if (support.valueKinds[i] != 1 && value < 0.0 && std::fabs(value - kRigid) > kRigidTolerance)
            return common_text("SpringValGrid",
                               "Eine Federsteifigkeit kann nicht negativ sein; -1 steht für ein starres Auflager.");
    }
    return {};
}

void SpringValGrid::OnCellChanged(int, int, int)
{
    UpdateData(true);
    if (m_pDialog) {
        m_pDialog->ApplyPreset(-1);
        m_pDialog->UpdateData(0);
    }
}

void SpringValGrid::OnCellToggled(int row, int col)
{
    int index = -1;
    for (int i = 0; i < CSupport::kValues; ++i)
        if (rowOfComponent[i] == row) index = i;
    if (index >= 0 && col == kColFixity) {
        Remembered& before = m_beforeFixity[static_cast<std::size_t>(index)];
        if (GetCellCheck(row, col)) {
            // Checked: the value and kind before become the way back.
            before = {true, support.valueKinds[index], support.springValues[index]};
        } else if (before.kept && support.valueKinds[index] == 1) {
            // Unchecked again: the direction returns to what it was (a rigid
            // support stays rigid instead of becoming a spring of 50).
            support.SetValueByIdx(index, before.value, before.kind);
            before.kept = false;
            UpdateData(false);
        }
    }
    OnCellChanged(row, col, kKindCheck);
}

void SpringValGrid::OnButtonClicked(int row, int col)
{
    if (col != kColButton) return;
    for (int i = 0; i < CSupport::kValues; ++i) {
        if (rowOfComponent[i] != row || support.valueKinds[i] != 2) continue;
        DlgFeder columns;
        columns.SetData(support.GetSpringDataByIdx(i));
        columns.rotational = i > 2;
        if (m_pDialog && m_pDialog->run_column_dialog(columns) == ui::kIdOk) {
            support.SetValueByIdx(i, CFormulaValue(columns.result), 2);
            CSpringData data = support.GetSpringDataByIdx(i);
            columns.GetData(data);
            support.SetSpringDataByIdx(i, data);
            UpdateData(false);
        }
    }
    if (m_pDialog) {
        m_pDialog->ApplyPreset(-1);
        m_pDialog->UpdateData(0);
    }
}

SpringValDlg::SpringValDlg() : ui::CDialog(kTemplate)
{
    add_control(kPresetLabel, ui::ControlKind::Static).set_window_text(common_text("SpringValDlg", "Vorbelegung:"));
    add_control(kPresetList, ui::ControlKind::ComboBox).onEvent = [this] {
        ApplyPreset(get_dlg_item(kPresetList)->get_cur_sel());
    };
    add_control(kHelp, ui::ControlKind::Button).set_window_text(common_text("SpringValDlg", "Hilfe"));
    get_dlg_item(kHelp)->onEvent = [this] { OnHelp(); };
    m_grid.m_pDialog = this;
}

void SpringValDlg::OnHelp()
{
    // The user's language is a setting of the suite, not of this program.
    std::string language;
    CRegSettings::GetString("LOC", "KVR Eingabe", language, "deutsch", "software\\KVR");
    if (language == "französisch")
        CBaseData::ShowHelp("Grevo.chm", "tab_SYSTEM_STIFFNESS.htm");
    else
        CBaseData::OpenProgramFile(common_text("SpringValDlg", "help\\Dialoge Federwerte.pdf").c_str());
}

bool SpringValDlg::OnInitDialog()
{
    m_grid.endSupport = endSupport;
    m_grid.FillGrid();
    m_grid.ShowColumn(SpringValGrid::kColFixity, allowDegreeOfFixity && endSupport, false);
    m_grid.ShowColumn(SpringValGrid::kColColumns, allowColumnRestraint != 0, false);
    m_grid.ShowColumn(SpringValGrid::kColButton, allowColumnRestraint != 0, false);
    m_grid.AdjustLayout();
    ui::CControl& list = *get_dlg_item(kPresetList);
    list.reset_content();
    for (const char* text : kPresetTexts) list.add_string(common_text("SpringValDlg", text));
    ApplyPreset(-1);
    list.show_window(showPresets);
    get_dlg_item(kPresetLabel)->show_window(showPresets);
    UpdateData(0);
    return true;
}

void SpringValDlg::DoDataExchange(ui::CDataExchange* dx) { ui::ddx_cb_index(dx, *this, kPresetList, presetIndex); }

void SpringValDlg::UpdateData(int bSave)
{
    if (bSave == 0) {
        m_grid.UpdateData(false);
        ui::CDialog::UpdateData(false);
    } else {
        ui::CDialog::UpdateData(true);
        m_grid.UpdateData(true);
    }
}

void SpringValDlg::ApplyPreset(int index)
{
    static constexpr double kPresets[kPresetCount][CSupport::kValues] = {
        {0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0},      {-1, -1, -1, 0, 0, 0, 0},
        {-1, -1, -1, -1, 0, 0, 0}, {-1, -1, -1, -1, 0, 0, -1}, {-1, -1, -1, -1, -1, -1, -1}};
    CSupport copy = m_grid.support;
    if (index < 0) {
        double v[CSupport::kValues];
        for (int i = 0; i < CSupport::kValues; ++i) v[i] = copy.springValues[i].GetValue();
        index = 0;
        for (int p = 1; p < kPresetCount; ++p) {
            bool all = true;
            for (int i = 0; i < CSupport::kValues; ++i) all = all && v[i] == kPresets[p][i];
            if (all) index = p;
        }
    }
    if (index >= kPresetCount) index = 0;
    presetIndex = index;
    copy.presetIndex = index;
    if (index >= 1)
        for (int i = 0; i < CSupport::kValues; ++i) copy.springValues[i] = kPresets[index][i];
    m_grid.support = copy;
    UpdateData(0);
}

int SpringValDlg::run_column_dialog(DlgFeder& dialog) { return dialog.DoModal(); }

void SpringValDlg::OnOK()
{
    UpdateData(1);
    m_grid.support.presetIndex = presetIndex;
    end_dialog(ui::kIdOk);
}
