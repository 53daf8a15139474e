#include "takeover_dialogs.h"

#include "base_data.h"
#include "dlg_services.h"
#include "kvdom.h"
#include "translated_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <strings.h>

namespace {

std::string tr(const char* text) { return translate_input("vektra_i_common", "LUDlg", text); }

// Below this magnitude a factor or a beam distance is taken as not given.
constexpr double kSmallestValue = 0.001;
// A typed distance differing from the computed one by more than this was set by hand.
constexpr double kDistanceTolerance = 0.01;

std::string number_text(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A decimal number typed with a point or a comma; false for anything else.
bool read_number(std::string text, double& value)
{
    for (char& c : text)
        if (c == ',') c = '.';
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v)) return false;
    while (*end == ' ') ++end;
    if (*end != '\0') return false;
    value = v;
    return true;
}

std::string own_module_code(const CBaseData* data)
{
    return data && data->m_hDoc ? LUData::GetSourceModule(KVDOM_GetRootElement(data->m_hDoc)) : std::string();
}

std::string action_text(const CEinwirkung& a, const std::string& label)
{
    return label.empty() ? number_text("%.0f", a.einw) : label;
}

}  // namespace

LUDataArray* takeover_list_of(CBaseData& data) { return dynamic_cast<LUDataArray*>(data.m_luData.get()); }

// ---- the overview grid ----------------------------------------------------------------

void CLUGrid::FillGrid()
{
    Setup(2, kColumns, 1, 1);
    const char* headers[kColumns] = {"", "aktivieren", "Aufruf", "Beschreibung", "Lastbeginn", "Lastlänge "};
    const int widths[kColumns] = {0, 10, 10, 20, 10, 10};
    for (int col = 0; col < kColumns; ++col) {
        SetColumnWidth(col, widths[col]);
        SetHeaderCell(0, col, col == 0 ? std::string() : tr(headers[col]));
    }
    AdjustLayout();
    UpdateData(false);
}

void CLUGrid::InitRow(int row)
{
    if (row < 1) return;
    SetCellType(row, kColActive, kKindCheck);
    SetCellCheck(row, kColActive, 1);
    for (int col : {kColBegin, kColLength}) {
        SetCellType(row, col, kKindValue);
        SetCellNumberFormat(row, col, "%lf", "%.2lf m", 1.0);
        CFormulaValue zero(0.0);
        zero.m_pVarTable = m_pList ? m_pList->m_pVarTable : nullptr;
        SetCellValue(row, col, zero);
    }
    SetCellType(row, kColEdit, kKindButton);
    SetCellButtonText(row, kColEdit, tr("editieren"));
    SetCellType(row, kColDesc, kKindText);
    SetCellReadOnly(row, kColDesc, true);
    menu_entries();
}

void CLUGrid::menu_entries()
{
    ClearMenuEntries();
    if (get_row_count() > 1)
        AddMenuEntry(CCellRange{1, 0, get_row_count() - 1, kColumns - 1}, tr("Lastübernahme löschen"), kDeleteTakeover,
                     0);
}

bool CLUGrid::row_is_line_load(int row)
{
    if (!m_pList || row - 1 >= m_pList->GetSize()) return true;
    LUData& record = (*m_pList)[row - 1];
    record.m_pOwner = m_pData;
    return record.IsLineLoad();
}

void CLUGrid::UpdateData(bool toData)
{
    if (!m_pList) return;
    if (!toData) {
        const int records = m_pList->GetSize();
        SetRowCount(std::max(records + 1, 2));
        for (int row = 1; row < get_row_count(); ++row) SetCellText(row, kColDesc, "");
        for (int i = 0; i < records; ++i) {
            const int row = i + 1;
            LUData& r = (*m_pList)[i];
            SetCellCheck(row, kColActive, r.enabled ? 1 : 0);
            SetCellText(row, kColDesc, tr("Pos. ") + r.position + tr(", ") + r.bearing);
            SetCellValue(row, kColBegin, r.xa);
            SetCellValue(row, kColLength, r.xl);
            SetCellReadOnly(row, kColLength, r.position.empty() || !row_is_line_load(row));
        }
        menu_entries();
        Redraw(true);
        return;
    }
    for (int row = 1; row < get_row_count(); ++row) {
        const int index = row - 1;
        // A row without a takeover (the last one, or one whose editor was
        // cancelled) adds nothing to the list: its begin and length wait in
        // the grid for the takeover given through its editor.
        if (index >= m_pList->GetSize()) break;
        LUData record = (*m_pList)[index];
        record.enabled = GetCellCheck(row, kColActive) != 0;
        record.xa = GetCellValue(row, kColBegin);
        record.xl = GetCellValue(row, kColLength);
        record.xa.m_pVarTable = record.xl.m_pVarTable = m_pList->m_pVarTable;
        (*m_pList)[index] = record;
    }
}

// The last row grows a new one once its takeover is given: by its length for
// a line load (or a row without takeover), else by its call or its begin.
void CLUGrid::OnCellChanged(int row, int col, int)
{
    if (row == get_row_count() - 1) {
        const bool lineLoad = row_is_line_load(row);
        if (lineLoad ? col == kColLength : (col == kColEdit || col == kColBegin)) AppendRow();
        menu_entries();
    }
    UpdateData(true);
}

std::string CLUGrid::refusal_of(int, int col, double value)
{
    if (col == kColBegin && !(value >= 0.0))
        return tr("Der Lastbeginn wird vom Anfang des Trägers gemessen und ist nicht negativ.");
    if (col == kColLength && !(value >= 0.0)) return tr("Die Lastlänge darf nicht negativ sein.");
    return {};
}

void CLUGrid::OnButtonClicked(int row, int col)
{
    if (col != kColEdit || row < 1 || !m_pList) return;
    // A row without a takeover gets one for its editor, with the begin and
    // length typed into the row; Cancel takes it away again.
    const int before = m_pList->GetSize();
    while (m_pList->GetSize() < row) {
        LUData added;
        added.xa = GetCellValue(m_pList->GetSize() + 1, kColBegin);
        added.xl = GetCellValue(m_pList->GetSize() + 1, kColLength);
        added.xa.m_pVarTable = added.xl.m_pVarTable = m_pList->m_pVarTable;
        m_pList->Add(added);
    }
    LUData& record = (*m_pList)[row - 1];
    record.m_nNumber = row;
    CLUEditDlg dialog;
    dialog.set_data(m_pData, &record, m_pList);
    if (dialog.DoModal() != ui::kIdOk) {
        while (m_pList->GetSize() > before) m_pList->remove_at(m_pList->GetSize() - 1);
        UpdateData(false);
        return;
    }
    UpdateData(false);
    OnCellChanged(row, kColEdit, kKindButton);
}

void CLUGrid::OnMenuCommand(int row, int, unsigned command)
{
    if (command != kDeleteTakeover || !m_pList) return;
    UpdateData(true);
    const int index = row - 1;
    if (index < 0 || index >= m_pList->GetSize() || (*m_pList)[index].position.empty()) return;
    (*m_pList)[index].ReleaseAltGroups();
    m_pList->remove_at(index);
    UpdateData(false);
}

// ---- the overview --------------------------------------------------------------------

LUDlg::LUDlg() : ui::CDialog(kDialogId)
{
    add_control(kHelp, ui::ControlKind::Button).set_window_text(tr("Hilfe"));
    add_control(kGrid, ui::ControlKind::Graphic);
    add_control(ui::kIdOk, ui::ControlKind::Button).set_window_text("OK");
    add_control(ui::kIdCancel, ui::ControlKind::Button).set_window_text(tr("Abbrechen"));
    get_dlg_item(kHelp)->onEvent = [this] { on_help(); };
}

void LUDlg::set_data(CBaseData* data)
{
    m_pData = data;
    LUDataArray* list = data ? takeover_list_of(*data) : nullptr;
    if (!list) return;
    m_listCopy = *list;
    m_lkCopy = data->m_lkData;
}

void LUDlg::SetVarTable(CVariableTable* table)
{
    if (LUDataArray* list = m_pData ? takeover_list_of(*m_pData) : nullptr) list->m_pVarTable = table;
}

// The combination data are not written into the document here: opening the
// overview and cancelling it leaves the document as it was.
bool LUDlg::OnInitDialog()
{
    LUDataArray* list = m_pData ? takeover_list_of(*m_pData) : nullptr;
    if (!list) return false;
    m_listCopy = *list;
    UpdateData(false);
    m_grid.m_pData = m_pData;
    m_grid.m_pList = list;
    m_grid.FillGrid();
    return true;
}

void LUDlg::OnOK()
{
    UpdateData(true);
    m_grid.UpdateData(true);
    end_dialog(ui::kIdOk);
}

void LUDlg::OnCancel()
{
    if (LUDataArray* list = m_pData ? takeover_list_of(*m_pData) : nullptr) {
        *list = m_listCopy;
        m_pData->m_lkData = m_lkCopy;
    }
    end_dialog(ui::kIdCancel);
}

void LUDlg::on_help() { CBaseData::OpenProgramFile(tr("help\\Lastübernahme Gesamtposition .pdf").c_str()); }

// ---- the action mapping ----------------------------------------------------------------

void CLUEinwGrid::set_data(CBaseData* data, LUData* record)
{
    m_pData = data;
    m_pRecord = record;
}

void CLUEinwGrid::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    for (int row = 1; row < get_row_count(); ++row) {
        SetCellReadOnly(row, kColMax, readOnly);
        SetCellReadOnly(row, kColMin, readOnly);
    }
    Redraw(true);
}

void CLUEinwGrid::build_lists()
{
    m_sourceTexts.clear();
    m_sourceNumbers.clear();
    m_maxTexts.assign(1, " --------- ");
    m_targetNumbers.assign(1, 0);
    if (!m_pRecord || !m_pData) return;
    std::vector<std::string> labels;
    m_pRecord->m_srcLK.GetActionLabels(labels);
    const auto& source = m_pRecord->m_srcLK.actionList;
    for (std::size_t i = 0; i < source.size(); ++i)
        if (source[i].einw >= 1) {
            m_sourceTexts.push_back(action_text(source[i], i < labels.size() ? labels[i] : std::string()));
            m_sourceNumbers.push_back(source[i].einw);
        }
    m_pData->m_lkData.GetActionLabels(labels);
    const auto& target = m_pData->m_lkData.actionList;
    for (std::size_t i = 0; i < target.size(); ++i)
        if (target[i].einw >= 1) {
            m_maxTexts.push_back(action_text(target[i], i < labels.size() ? labels[i] : std::string()));
            m_targetNumbers.push_back(target[i].einw);
        }
    m_minTexts = m_maxTexts;
}

void CLUEinwGrid::FillGrid()
{
    std::FILE* log = m_pRecord ? open_takeover_log("LUDataObj_start.log") : nullptr;
    if (log) {
        m_pRecord->DumpActions(log, "LUDataObj_start");
        std::fclose(log);
    }
    build_lists();
    Setup(2, kColumns, 1, 1);
    const char* headers[kColumns] = {"", "Einwirk. Quellpos.", "Einwirk. Zielpos. (max)", "Einwirk. Zielpos. (min)"};
    const int widths[kColumns] = {0, 10, 10, 10};
    for (int col = 0; col < kColumns; ++col) {
        SetColumnWidth(col, widths[col]);
        SetHeaderCell(0, col, col == 0 ? std::string() : tr(headers[col]));
    }
    AdjustLayout();
    UpdateData(false);
}

void CLUEinwGrid::InitRow(int row)
{
    if (row < 1) return;
    SetCellType(row, kColSource, kKindText);
    SetCellReadOnly(row, kColSource, true);
    SetCellType(row, kColMax, kKindList);
    SetCellChoices(row, kColMax, m_maxTexts);
    SetCellType(row, kColMin, kKindList);
    SetCellChoices(row, kColMin, m_minTexts);
    SetCellReadOnly(row, kColMax, m_bReadOnly);
    SetCellReadOnly(row, kColMin, m_bReadOnly);
    AddRowMenuEntries();
}

void CLUEinwGrid::UpdateData(bool toData)
{
    if (!m_pRecord) return;
    const int sources = static_cast<int>(m_sourceNumbers.size());
    if (!toData) {
        SetRowCount(std::max(sources + 1, 2));
        for (int i = 0; i < sources; ++i) {
            const int row = i + 1;
            const auto number = static_cast<std::size_t>(m_sourceNumbers[static_cast<std::size_t>(i)]);
            SetCellText(row, kColSource, m_sourceTexts[static_cast<std::size_t>(i)]);
            const std::vector<int>* maps[2] = {&m_pRecord->EinwSrc2DestMax, &m_pRecord->EinwSrc2DestMin};
            for (int k = 0; k < 2; ++k) {
                int choice = 0;
                if (number < maps[k]->size())
                    for (std::size_t c = 0; c < m_targetNumbers.size(); ++c)
                        if (m_targetNumbers[c] == (*maps[k])[number]) choice = static_cast<int>(c);
                SetCellChoice(row, k == 0 ? kColMax : kColMin, choice);
            }
        }
        Redraw(true);
        return;
    }
    if (!m_bReadOnly)
        for (int i = 0; i < sources && i + 1 < get_row_count(); ++i) {
            const auto number = static_cast<std::size_t>(m_sourceNumbers[static_cast<std::size_t>(i)]);
            std::vector<int>* maps[2] = {&m_pRecord->EinwSrc2DestMax, &m_pRecord->EinwSrc2DestMin};
            for (int k = 0; k < 2; ++k) {
                if (number >= maps[k]->size()) continue;
                const int choice = GetCellChoice(i + 1, k == 0 ? kColMax : kColMin);
                (*maps[k])[number] =
                    choice >= 0 && choice < static_cast<int>(m_targetNumbers.size()) ? m_targetNumbers[choice] : 0;
            }
        }
    m_pRecord->m_bEinwIsOK = true;
}

// ---- editing one takeover ---------------------------------------------------------------

CLUEditDlg::CLUEditDlg() : ui::CDialog(kDialogId)
{
    add_control(kHelp, ui::ControlKind::Button).set_window_text(tr("Hilfe"));
    add_control(kPositions, ui::ControlKind::ListBox);
    add_control(kSupports, ui::ControlKind::ListBox);
    const char* modes[4] = {"Alle veränderlichen Einwirkungen nur einer Einwirkung zuordnen",
                            "nur maximale Lasten der jeweiligen Einwirkungen übernehmen",
                            "minimale Lasten nur berücksichtigen, wenn sie negativ sind",
                            "minimale und maximale Lasten getrennten Einwirkungen zuordnen"};
    for (int m = 0; m < 4; ++m) {
        add_control(kMode0 + m, ui::ControlKind::Radio).set_window_text(tr(modes[m]));
        get_dlg_item(kMode0 + m)->onEvent = [this, m] { on_mode(m); };
    }
    add_control(kManualMapping, ui::ControlKind::CheckBox)
        .set_window_text(tr("Zuordnung der Einwirkungen manuell modifizieren"));
    add_control(kGrid, ui::ControlKind::Graphic);
    add_control(kDirections, ui::ControlKind::ListBox);
    add_control(kPointLoad, ui::ControlKind::CheckBox).set_window_text(tr("Last wirkt als Einzellast"));
    add_control(kLineLoad, ui::ControlKind::CheckBox).set_window_text(tr("Last wirkt als Streckenlast"));
    add_control(kDistanceLabel, ui::ControlKind::Static).set_window_text(tr("Balkenabstand [m]"));
    add_control(kDistance, ui::ControlKind::Edit);
    add_control(kFactorLabel, ui::ControlKind::Static).set_window_text(tr("allgemeiner Lastfaktor"));
    add_control(kFactor, ui::ControlKind::Edit);
    const std::pair<int, const char*> pictures[] = {
        {kPicture600, "Dach -> Stütze"},   {kPicture599, "Dach -> Träger"},   {kPicture595, "Träger -> Stütze"},
        {kPicture579, "Träger -> Träger"}, {kPicture601, "Stütze -> Stütze"}, {kPicture596, "Stütze -> Träger"}};
    for (const auto& [id, text] : pictures) add_control(id, ui::ControlKind::Graphic).set_window_text(text);
    add_control(kWarning, ui::ControlKind::Static);
    add_control(kShowLoads, ui::ControlKind::Button).set_window_text(tr("Übernommene Lasten anzeigen"));
    add_control(ui::kIdOk, ui::ControlKind::Button).set_window_text("OK");
    add_control(ui::kIdCancel, ui::ControlKind::Button).set_window_text(tr("Abbrechen"));

    get_dlg_item(kPositions)->onEvent = [this] { on_position_selected(); };
    get_dlg_item(kSupports)->onEvent = [this] { on_support_selected(); };
    get_dlg_item(kDirections)->onEvent = [this] { on_direction_selected(); };
    get_dlg_item(kPointLoad)->onEvent = [this] { on_load_kind(kPointLoad); };
    get_dlg_item(kLineLoad)->onEvent = [this] { on_load_kind(kLineLoad); };
    get_dlg_item(kDistance)->onEvent = [this] { on_distance_edited(); };
    // A new factor regenerates at once, like every other change: the loads
    // kept after OK are always those of the factor shown.
    get_dlg_item(kFactor)->onEvent = [this] { Recalculate(false); };
    get_dlg_item(kManualMapping)->onEvent = [this] { on_manual_mapping(); };
    get_dlg_item(kShowLoads)->onEvent = [this] { on_show_loads(); };
    get_dlg_item(kHelp)->onEvent = [this] { on_help(); };
}

void CLUEditDlg::set_data(CBaseData* data, LUData* record, LUDataArray* list)
{
    m_pData = data;
    m_pRecord = record;
    m_pList = list;
    if (list) m_listCopy = *list;
    if (data) m_lkCopy = data->m_lkData;
    if (record) record->m_pOwner = data;
}

void CLUEditDlg::DoDataExchange(ui::CDataExchange* dx)
{
    if (!m_pRecord) return;
    if (!dx->m_bSaveAndValidate) {
        m_mode = m_pRecord->actionMode;
        m_bManual = m_pRecord->einwMod;
        m_bPoint = m_pRecord->pointLoad;
        m_bLine = m_pRecord->distributedLoad;
    }
    for (int m = 0; m < 4; ++m) {
        if (dx->m_bSaveAndValidate) {
            if (get_dlg_item(kMode0 + m)->GetCheck()) m_mode = m;
        } else {
            get_dlg_item(kMode0 + m)->SetCheck(m == m_mode ? 1 : 0);
        }
    }
    ui::ddx_check(dx, *this, kManualMapping, m_bManual);
    ui::ddx_check(dx, *this, kPointLoad, m_bPoint);
    ui::ddx_check(dx, *this, kLineLoad, m_bLine);
    ui::ddx_text(dx, *this, kDistance, m_distance);
    ui::ddx_text(dx, *this, kFactor, m_factor);
    if (dx->m_bSaveAndValidate) {
        m_pRecord->actionMode = m_mode;
        m_pRecord->einwMod = m_bManual;
        m_pRecord->pointLoad = m_bPoint;
        m_pRecord->distributedLoad = m_bLine;
    }
}

bool CLUEditDlg::OnInitDialog()
{
    if (!m_pData || !m_pRecord || !m_pList) return false;
    m_bInit = true;
    m_listCopy = *m_pList;
    LUData& r = *m_pRecord;
    if (std::fabs(r.Factor) < kSmallestValue) r.Factor = 1.0;
    if (std::fabs(r.e) < kSmallestValue) r.e = 1.0;
    m_distance = number_text("%1.2f", r.e);
    m_factor = number_text("%1.2f", r.Factor);
    UpdateData(false);
    m_grid.set_data(m_pData, m_pRecord);
    m_grid.FillGrid();
    m_grid.SetReadOnly(r.einwMod == 0);
    r.OpenSource();
    fill_positions();
    fill_supports();
    fill_directions();
    update_load_kind_controls();
    // Only the support the takeover names is selected: a support the source
    // no longer has is said to be missing and the choice left to the user.
    int support = -1;
    for (std::size_t i = 0; i < m_supports.size(); ++i)
        if (m_supports[i] == r.bearing) support = static_cast<int>(i);
    get_dlg_item(kSupports)->set_cur_sel(support);
    get_dlg_item(kDirections)->set_cur_sel(r.orientation < get_dlg_item(kDirections)->GetCount() ? r.orientation : -1);
    show_sketch();
    on_load_kind(kPointLoad);
    m_grid.FillGrid();
    UpdateData(false);
    if (support < 0 && !r.position.empty()) get_dlg_item(kWarning)->set_window_text(missing_support_text());
    m_bInit = false;
    return true;
}

std::string CLUEditDlg::missing_support_text() const
{
    return format_translated(tr("Pos. %s: das Auflager '%s' ist nicht (mehr) vorhanden; bitte ein Auflager wählen."),
                             "Pos. %s: das Auflager '%s' ist nicht (mehr) vorhanden; bitte ein Auflager wählen.",
                             m_pRecord->position.c_str(), m_pRecord->bearing.c_str());
}

void CLUEditDlg::fill_positions()
{
    CBaseData* owner = m_pData;
    m_positions = list_project_positions([owner](const std::string& file) { return LUData::CanBeSource(owner, file); });
    ui::CControl& list = *get_dlg_item(kPositions);
    fill_position_list(list, m_positions);
    list.set_cur_sel(find_position_row(m_positions, m_pRecord->position, false));
}

void CLUEditDlg::fill_supports()
{
    LUData::ListSupports(m_pRecord->position + ".kvx", m_supports);
    ui::CControl& list = *get_dlg_item(kSupports);
    list.reset_content();
    for (const std::string& s : m_supports) list.add_string(s);
}

void CLUEditDlg::fill_directions()
{
    std::vector<std::string> texts;
    if (!m_pRecord->position.empty()) m_pRecord->GetDirectionTexts(texts);
    ui::CControl& list = *get_dlg_item(kDirections);
    const int selected = list.get_cur_sel();
    list.reset_content();
    for (const std::string& t : texts) list.add_string(t);
    if (selected >= 0 && selected < list.GetCount()) list.set_cur_sel(selected);
}

void CLUEditDlg::update_load_kind_controls()
{
    LUData& r = *m_pRecord;
    const bool point = !r.position.empty() && r.CanActAsPointLoad();
    const bool line = !r.position.empty() && r.CanActAsLineLoad();
    get_dlg_item(kPointLoad)->show_window(point);
    get_dlg_item(kLineLoad)->show_window(line);
    const bool distance =
        (point && get_dlg_item(kPointLoad)->GetCheck()) || (line && get_dlg_item(kLineLoad)->GetCheck());
    get_dlg_item(kDistance)->show_window(distance);
    get_dlg_item(kDistanceLabel)->show_window(distance);
    m_title = format_translated(tr("Lastübernahme von Position: '%s'"), "Lastübernahme von Position: '%s'",
                                r.position.c_str());
}

void CLUEditDlg::show_sketch()
{
    for (int id = kPicture600; id <= kPicture596; ++id) get_dlg_item(id)->show_window(false);
    const ModuleFamily source = family_of_module(m_pRecord->progModule);
    const ModuleFamily target = family_of_module(own_module_code(m_pData));
    using F = ModuleFamily;
    struct Pair {
        F source, target;
        int control;
    };
    static constexpr Pair kPairs[] = {{F::Beam, F::Beam, kPicture579},   {F::Beam, F::Column, kPicture595},
                                      {F::Column, F::Beam, kPicture596}, {F::Column, F::Column, kPicture601},
                                      {F::Roof, F::Beam, kPicture599},   {F::Roof, F::Column, kPicture600}};
    if (m_pRecord->position.empty()) return;
    for (const Pair& p : kPairs)
        if (p.source == source && p.target == target) get_dlg_item(p.control)->show_window(true);
}

void CLUEditDlg::store_distance_and_factor()
{
    // A text that is no number keeps the value held: an unreadable factor
    // must not zero every load taken over.
    read_number(get_dlg_item(kDistance)->get_window_text(), m_pRecord->e);
    read_number(get_dlg_item(kFactor)->get_window_text(), m_pRecord->Factor);
}

bool CLUEditDlg::Recalculate(bool showErrors)
{
    try {
        store_distance_and_factor();
        m_pRecord->pointLoad = get_dlg_item(kPointLoad)->GetCheck();
        m_pRecord->distributedLoad = get_dlg_item(kLineLoad)->GetCheck();
        if (!m_pRecord->pointLoad && !m_pRecord->distributedLoad) m_pRecord->e = 1.0;
        m_pList->Regenerate();
        const std::string own = own_module_code(m_pData);
        const bool twoGroups = own == "lintrb1" || own == "lintrb2" || own == "lintrb3" || own == "lintrs1" ||
                               m_pData->m_sModuleName == "lintrb1" || m_pData->m_sModuleName == "lintrb2" ||
                               m_pData->m_sModuleName == "lintrb3" || m_pData->m_sModuleName == "lintrs1";
        get_dlg_item(kWarning)->set_window_text(
            twoGroups ? tr("Achtung, bei dieser Positon sind lediglich 2 Alternativgruppen möglich") : std::string());
        return m_pList->messages().empty();
    } catch (const std::exception& e) {
        if (showErrors) ui::message_box(e.what());
        return false;
    }
}

void CLUEditDlg::reset_mapping()
{
    if (!m_bInit) m_pData->m_lkData = m_lkCopy;
    m_pRecord->m_bEinwIsOK = false;
}

void CLUEditDlg::refresh_mapping(bool regenerated)
{
    if (!regenerated) return;
    m_grid.build_lists();
    m_grid.FillGrid();
    m_grid.SetReadOnly(m_pRecord->einwMod == 0);
}

void CLUEditDlg::on_position_selected()
{
    const int row = get_dlg_item(kPositions)->get_cur_sel();
    if (row < 0 || row >= static_cast<int>(m_positions.size())) return;
    m_pRecord->position = m_positions[static_cast<std::size_t>(row)].name;
    for (int m = 0; m < 4; ++m) get_dlg_item(kMode0 + m)->SetCheck(m == 0 ? 1 : 0);
    m_pRecord->actionMode = 0;
    if (m_bInit)
        m_pRecord->m_bEinwIsOK = true;
    else
        reset_mapping();
    m_pRecord->OpenSource();
    refresh_mapping(Recalculate(false));
    fill_supports();
    fill_directions();
    update_load_kind_controls();
    if (get_dlg_item(kDirections)->GetCount() > 0) {
        get_dlg_item(kDirections)->set_cur_sel(0);
        on_direction_selected();
    }
    show_sketch();
    Recalculate(false);
    fill_directions();
}

void CLUEditDlg::on_support_selected()
{
    const int index = get_dlg_item(kSupports)->get_cur_sel();
    if (index < 0 || index >= static_cast<int>(m_supports.size())) return;
    const std::string& name = m_supports[static_cast<std::size_t>(index)];
    if (name == m_pRecord->bearing) return;
    m_pRecord->bearing = name;
    reset_mapping();
    fill_directions();
    refresh_mapping(Recalculate(false));
}

void CLUEditDlg::on_direction_selected()
{
    const int index = get_dlg_item(kDirections)->get_cur_sel();
    if (index < 0 || index == m_pRecord->orientation) return;
    m_pRecord->orientation = index;
    m_pRecord->m_bEinwIsOK = false;
    refresh_mapping(Recalculate(false));
}

void CLUEditDlg::on_mode(int mode)
{
    for (int m = 0; m < 4; ++m) get_dlg_item(kMode0 + m)->SetCheck(m == mode ? 1 : 0);
    UpdateData(true);
    reset_mapping();
    fill_directions();
    refresh_mapping(Recalculate(false));
}

void CLUEditDlg::on_load_kind(int)
{
    update_load_kind_controls();
    const bool checked = get_dlg_item(kPointLoad)->GetCheck() || get_dlg_item(kLineLoad)->GetCheck();
    if (m_pRecord->CanChooseLoadKind() && checked) {
        m_pRecord->e = m_pRecord->ReadSourceSection();
        m_distance = number_text("%.2lf", m_pRecord->e);
        get_dlg_item(kDistance)->set_window_text(m_distance);
    } else {
        m_pRecord->e = 1.0;
    }
    Recalculate(false);
}

void CLUEditDlg::on_distance_edited()
{
    double typed = 0.0;
    if (!read_number(get_dlg_item(kDistance)->get_window_text(), typed)) return;
    m_pRecord->eModByUser = std::fabs(typed - m_pRecord->e) > kDistanceTolerance;
    Recalculate(false);
}

void CLUEditDlg::on_manual_mapping() { m_grid.SetReadOnly(get_dlg_item(kManualMapping)->GetCheck() == 0); }

void CLUEditDlg::on_show_loads()
{
    m_grid.UpdateData(true);
    Recalculate(false);
    CLULoadsDlg dialog;
    dialog.set_data(m_pData, m_pRecord);
    dialog.DoModal();
}

void CLUEditDlg::on_help() { CBaseData::OpenProgramFile(tr("help\\Lastübernahme Gesamtposition .pdf").c_str()); }

void CLUEditDlg::OnOK()
{
    UpdateData(true);
    m_grid.UpdateData(true);
    const double distance = m_pRecord->e, factor = m_pRecord->Factor;
    store_distance_and_factor();
    // A text typed but not yet regenerated: the loads follow it before the dialog closes.
    if (m_pRecord->e != distance || m_pRecord->Factor != factor) Recalculate(false);
    if (std::FILE* log = open_takeover_log("LUDataObj_end.log")) {
        m_pRecord->DumpActions(log, "LUDataObj_end");
        std::fclose(log);
    }
    end_dialog(ui::kIdOk);
}

void CLUEditDlg::OnCancel()
{
    if (m_pRecord && m_pList && m_pData) {
        m_pRecord->ReleaseAltGroups();
        *m_pList = m_listCopy;
        m_pData->m_lkData = m_lkCopy;
        m_pRecord = nullptr;  // the list's records were replaced
    }
    end_dialog(ui::kIdCancel);
}

// ---- the loads of one takeover ------------------------------------------------------------

void CLULoadsGrid::FillGrid()
{
    Setup(2, kColumns, 1, 1);
    const char* headers[kColumns] = {"",   "Einw",     "Lastfälle", "Lasttext", "Typ", "Knoten", "dx", "Länge", "eY",
                                     "eZ", "Richtung", "Px",        "Py",       "Pz",  "Mx",     "My", "Mz"};
    const int widths[kColumns] = {5, 20, 20, 20, 15, 15, 8, 8, 8, 8, 15, 8, 8, 8, 8, 8, 8};
    for (int col = 0; col < kColumns; ++col) {
        SetColumnWidth(col, widths[col]);
        SetHeaderCell(0, col, col == kColAction || col >= kColValue0 ? std::string(headers[col]) : tr(headers[col]));
    }
    for (int col : {kColHeader, kColLoadCases, kColNode, kColOffset, kColLength, kColEy, kColEz, kColDirection})
        ShowColumn(col, false, false);
    AdjustLayout();
}

void CLULoadsGrid::InitRow(int row)
{
    if (row < 1) return;
    SetCellType(row, kColAction, kKindList);
    SetCellChoices(row, kColAction, m_actionLabels);
    SetCellType(row, kColKind, kKindText);
    for (int col = kColLoadCases; col < kColumns; ++col)
        if (col != kColKind) SetCellType(row, col, kKindRich);
    for (int col = 0; col < kColumns; ++col) SetCellReadOnly(row, col, true);
    AddRowMenuEntries();
}

void CLULoadsGrid::fill_row(int row)
{
    const CLoadRecord& load = m_records[static_cast<std::size_t>(row - 1)];
    SetCellChoice(row, kColAction, load.lc - 1);
    SetCellText(row, kColKind, GetLoadTypeText(load.ltype));
    SetCellText(row, kColText, load.desc);
    const bool line = load.ltype == CLoadRecord::kLineLoad;
    for (int i = 0; i < 6; ++i) {
        CFormulaValue v = load.val[static_cast<std::size_t>(i)];
        const double value = v.GetValue();
        std::string text;
        if (std::fabs(value) > 0.01) {
            const char* unit = i < 3 ? (line ? "kN/m" : "kN") : (line ? "kNm/m" : "kNm");
            char cell[96];
            std::snprintf(cell, sizeof cell, "\\ql \\b %.2lf %s", value, unit);
            text = cell;
        }
        SetCellText(row, kColValue0 + i, text);
    }
}

void CLULoadsGrid::UpdateData(bool toData)
{
    if (!m_pRecord || !m_pData) return;
    if (toData) {
        if (m_bPlaceholder) return;
        m_pRecord->m_load.clear();
        for (CLoadRecord load : m_records) {
            const std::size_t at = static_cast<std::size_t>(load.lc - 1);
            load.lc = at < m_actionNumbers.size() ? m_actionNumbers[at] : 1;
            m_pRecord->m_load.push_back(load);
        }
        return;
    }
    m_actionNumbers.clear();
    for (const CEinwirkung& a : m_pData->m_lkData.actionList) m_actionNumbers.push_back(a.einw);
    m_pData->m_lkData.GetActionLabels(m_actionLabels);
    m_records.clear();
    for (CLoadRecord load : m_pRecord->m_load) {
        int position = 1;
        for (std::size_t i = 0; i < m_actionNumbers.size(); ++i)
            if (m_actionNumbers[i] == load.lc) {
                position = static_cast<int>(i) + 1;
                break;
            }
        load.lc = position;
        m_records.push_back(load);
    }
    m_bPlaceholder = m_records.empty();
    if (m_bPlaceholder) {
        CLoadRecord placeholder;
        placeholder.ltype = CLoadRecord::kPointLoad;
        placeholder.lc = 1;
        placeholder.val[0] = 5.0;
        m_records.push_back(placeholder);
    }
    SetRowCount(1);
    SetRowCount(static_cast<int>(m_records.size()) + 1);
    for (int row = 1; row < get_row_count(); ++row) fill_row(row);
    Redraw(true);
}

void CLULoadsGrid::OnMenuCommand(int row, int, unsigned command)
{
    const int index = row - 1;
    if (index < 0 || index >= static_cast<int>(m_records.size()) || m_bPlaceholder) return;
    if (command == kDeleteLoad)
        m_records.erase(m_records.begin() + index);
    else if (command == kCopyLoad)
        m_records.insert(m_records.begin() + index + 1, m_records[static_cast<std::size_t>(index)]);
    else
        return;
    SetRowCount(1);
    SetRowCount(std::max(static_cast<int>(m_records.size()) + 1, 2));
    for (int r = 1; r <= static_cast<int>(m_records.size()); ++r) fill_row(r);
    Redraw(true);
}

CLULoadsDlg::CLULoadsDlg() : ui::CDialog(kDialogId)
{
    add_control(kGrid, ui::ControlKind::Graphic);
    add_control(ui::kIdOk, ui::ControlKind::Button).set_window_text("OK");
    add_control(ui::kIdCancel, ui::ControlKind::Button).set_window_text(tr("Abbrechen"));
}

void CLULoadsDlg::set_data(CBaseData* data, LUData* record)
{
    m_pData = data;
    m_pRecord = record;
    if (record) m_copy = *record;
}

bool CLULoadsDlg::OnInitDialog()
{
    if (!m_pData || !m_pRecord) return false;
    m_grid.m_pData = m_pData;
    m_grid.m_pRecord = m_pRecord;
    m_grid.FillGrid();
    m_grid.UpdateData(false);
    return true;
}

void CLULoadsDlg::OnOK()
{
    UpdateData(true);
    m_grid.UpdateData(true);
    end_dialog(ui::kIdOk);
}

void CLULoadsDlg::OnCancel()
{
    if (m_pRecord) *m_pRecord = m_copy;
    end_dialog(ui::kIdCancel);
}
