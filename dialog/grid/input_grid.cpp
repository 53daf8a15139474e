#include "input_grid.h"

#include "dlg_services.h"
#include "formula_parser.h"
#include "grid_cells.h"
#include "popup_menu_tree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The conversion of a format that takes one number: "%.2lf m" has one double
// conversion, "%ld" one integer conversion. Anything else is not used as a
// format (it would read or write past its argument).
enum class Conversion { None, Double, Int, Invalid };

Conversion single_conversion(const std::string& format)
{
    Conversion found = Conversion::None;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0").find(format[j]) != std::string::npos) ++j;
        while (j < format.size() && (isdigit(static_cast<unsigned char>(format[j])) || format[j] == '.')) ++j;
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
        if (j >= format.size() || found != Conversion::None) return Conversion::Invalid;
        char c = format[j];
        if (std::string("feEgG").find(c) != std::string::npos)
            found = Conversion::Double;
        else if (c == 'd' || c == 'i')
            found = Conversion::Int;
        else
            return Conversion::Invalid;
        i = j;
    }
    return found;
}

std::string with_comma_as_point(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

bool is_class(const CGridCell* cell, const char* name) { return cell && std::string(cell->class_name()) == name; }

constexpr const char* kRowCommands[] = {"Zeile löschen", "Zeile kopieren", "Zeile einfügen", "Zeile duplizieren",
                                        "Leerzeile einfügen"};

}  // namespace

std::string format_cell_number(const std::string& format, double value, bool asInt)
{
    char buffer[512];
    std::string f = format;
    bool fine = false;
    Conversion conv = single_conversion(f);
    if (!asInt && conv == Conversion::Double) fine = true;
    if (asInt && conv == Conversion::Int) fine = true;
    if (!fine) f = asInt ? "%ld" : "%lg";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (asInt) {
        std::string g = f;
        // Every integer conversion is printed from a long.
        size_t at = g.find_first_of("di", g.find('%'));
        if (at != std::string::npos && g[at - 1] != 'l') g.insert(at, "l");
        std::snprintf(buffer, sizeof buffer, g.c_str(), static_cast<long>(value));
    } else {
        std::snprintf(buffer, sizeof buffer, f.c_str(), value);
    }
#pragma GCC diagnostic pop
    return buffer;
}

bool scan_cell_number(const std::string& text, const std::string& format, double& value)
{
    Conversion conv = single_conversion(format);
    if (conv == Conversion::Int) {
        long v = 0;
        if (std::sscanf(text.c_str(), "%ld", &v) != 1) return false;
        value = static_cast<double>(v);
        return true;
    }
    double v = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &v) != 1) return false;
    value = v;
    return true;
}

CInputGrid::CInputGrid() : m_cellKinds(1023)
{
    set_tab_handling(true);
    set_single_click_edit(true);
}

CInputGrid::~CInputGrid() = default;

CCellKindInfo* CInputGrid::Lookup(int row, int col) const
{
    if (!is_valid(row, col)) return nullptr;
    auto it = m_cellKinds.find(cell_key(row, col));
    return it == m_cellKinds.end() ? nullptr : it->second.get();
}

CCellKindInfo& CInputGrid::cell_kind_info(int row, int col)
{
    auto& slot = m_cellKinds[cell_key(row, col)];
    if (!slot) {
        slot = std::make_unique<CCellKindInfo>();
        slot->row = row;
        slot->col = col;
    }
    return *slot;
}

void CInputGrid::remove_record(int row, int col) { m_cellKinds.erase(cell_key(row, col)); }

int CInputGrid::SetCellType(int row, int col, int kind)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return 0;
    if (kind > 10) kind = kKindNone;
    switch (kind) {
    case kKindText:
    case kKindInt:
    case kKindDouble:
    case kKindValue: {
        if (!is_class(cell, "CGridCell")) CGridCtrl::SetCellType(row, col, std::make_unique<CGridCell>());
        if (kind == kKindText) {
            remove_record(row, col);
            return 0;
        }
        CCellKindInfo& info = cell_kind_info(row, col);
        info.kind = kind;
        if (kind == kKindInt) info.scanFormat = info.printFormat = "%ld";
        if (kind == kKindValue && !info.value) info.value = std::make_unique<CFormulaValue>();
        if (kind == kKindDouble || kind == kKindValue) {
            if (info.printFormat.empty()) info.printFormat = "%lg";
            if (info.scanFormat.empty()) info.scanFormat = "%lf";
        }
        break;
    }
    case kKindCheck:
        if (!is_class(cell, "CGridCellCheck")) {
            CGridCtrl::SetCellType(row, col, std::make_unique<CGridCellCheck>());
            SetItemState(row, col, GVIS_READONLY);
            SetItemBkColour(row, col, kDisabledBk);
        }
        cell_kind_info(row, col).kind = kind;
        break;
    case kKindCombo:
    case kKindList:
        if (!is_class(cell, "CGridCellCombo")) CGridCtrl::SetCellType(row, col, std::make_unique<CGridCellCombo>());
        static_cast<CGridCellCombo*>(GetCell(row, col))->SetStyle(kind == kKindCombo ? 2 : 3);
        cell_kind_info(row, col).kind = kind;
        break;
    case kKindButton:
        if (!is_class(cell, "CGridCellButton")) {
            CGridCtrl::SetCellType(row, col, std::make_unique<CGridCellButton>());
            SetItemState(row, col, GVIS_READONLY);
            SetItemFormat(row, col, kCentredFormat);
            SetItemBkColour(row, col, CLR_DEFAULT);
        }
        cell_kind_info(row, col).kind = kind;
        break;
    case kKindRadio:
        if (!is_class(cell, "CKVRGridCellRadio")) {
            CGridCtrl::SetCellType(row, col, std::make_unique<CKVRGridCellRadio>());
            SetItemState(row, col, GVIS_READONLY);
            SetItemBkColour(row, col, kDisabledBk);
        }
        cell_kind_info(row, col).kind = kind;
        break;
    case kKindRich:
        if (!is_class(cell, "CKVRGridCellRich")) CGridCtrl::SetCellType(row, col, std::make_unique<CKVRGridCellRich>());
        cell_kind_info(row, col).kind = kind;
        break;
    default:
        break;
    }
    return GetCellKind(row, col);
}

int CInputGrid::GetCellKind(int row, int col) const
{
    const CCellKindInfo* info = Lookup(row, col);
    return info ? info->kind : 0;
}

void CInputGrid::SetCellNumberFormat(int row, int col, const std::string& scanFormat, const std::string& printFormat,
                                     double unitFactor)
{
    CCellKindInfo* info = Lookup(row, col);
    if (!info || (info->kind != kKindInt && info->kind != kKindDouble && info->kind != kKindValue)) return;
    info->scanFormat = scanFormat;
    info->printFormat = printFormat;
    // A zero factor would divide every read value by zero.
    info->unitFactor = unitFactor != 0.0 ? unitFactor : 1.0;
    info->hasShown = false;
}

void CInputGrid::SetCellKind(int row, int col, int kind, const std::string& printFormat)
{
    SetCellType(row, col, kind);
    int recorded = GetCellKind(row, col);
    if (!printFormat.empty()) {
        if (recorded == kKindDouble || recorded == kKindValue)
            SetCellNumberFormat(row, col, "%lf", printFormat, 1.0);
        else if (recorded == kKindInt)
            SetCellNumberFormat(row, col, "%ld", printFormat, 1.0);
    }
    bool left = kind == kKindText || kind == kKindCombo || kind == kKindList || kind == kKindRich;
    SetCellAlignment(row, col, left ? 0 : 1);
}

void CInputGrid::SetCellAlignment(int row, int col, int align)
{
    if (align < 0 || align > 2) return;
    SetItemFormat(row, col, static_cast<unsigned>(align) | kAlignFormatBits);
}

void CInputGrid::SetCellTextCentered(int row, int col, const std::string& text)
{
    SetItemFormat(row, col, kCentredFormat);
    SetItemText(row, col, text);
}

void CInputGrid::SetCellFont(int row, int col, const std::string& faceName, bool italic, bool underline, int height,
                             int weight)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return;
    GridFont font = cell->font;
    font.faceName = faceName;
    font.italic = italic;
    font.underline = underline;
    font.weight = weight;
    if (height != -1) font.height = height;
    cell->font = font;
}

void CInputGrid::SetHeaderCell(int row, int col, const std::string& text)
{
    if (!GetCell(row, col)) return;
    SetCellType(row, col, kKindRich);
    CGridCell& fixed = default_cell(true);
    SetItemState(row, col, GetItemState(row, col) | GVIS_FIXED | GVIS_FIXEDROW);
    SetItemBkColour(row, col, fixed.bkColour);
    SetItemFgColour(row, col, fixed.fgColour);
    SetItemFormat(row, col, kCentredFormat);
    SetItemText(row, col, text);
}

// ---- typed values -------------------------------------------------------

void CInputGrid::print_number(int row, int col, CCellKindInfo& info, double shown)
{
    std::string text = format_cell_number(info.printFormat, shown, info.kind == kKindInt);
    SetItemText(row, col, text);
    info.shownNumber = shown;
    info.shownText = text;
    info.hasShown = true;
}

// The shown number of a cell: the exact number when the text is the one last
// written, else the text read with the scan format.
bool CInputGrid::read_shown_number(int row, int col, CCellKindInfo& info, double& shown)
{
    std::string text = GetItemText(row, col);
    if (info.hasShown && text == info.shownText) {
        shown = info.shownNumber;
        return true;
    }
    if (info.kind != kKindInt) text = with_comma_as_point(text);
    return scan_cell_number(text, info.scanFormat, shown);
}

std::string CInputGrid::SetCellText(int row, int col, const std::string& text)
{
    std::string old = GetItemText(row, col);
    SetItemText(row, col, text);
    return old;
}

std::string CInputGrid::GetCellText(int row, int col)
{
    EndEditing();
    if (Lookup(row, col)) return {};
    return GetItemText(row, col);
}

int CInputGrid::SetCellInt(int row, int col, int value)
{
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindInt) return 0;
    int old = GetCellInt(row, col);
    print_number(row, col, *info, value);
    return old;
}

int CInputGrid::GetCellInt(int row, int col)
{
    EndEditing();
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindInt) return 0;
    double v = 0.0;
    if (!read_shown_number(row, col, *info, v)) return 0;
    return static_cast<int>(v);
}

double CInputGrid::SetCellDouble(int row, int col, double value)
{
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindDouble) return 0.0;
    double old = GetCellDouble(row, col);
    print_number(row, col, *info, value * info->unitFactor);
    // The stored value itself, so that reading it back does not go through
    // the multiplication and division.
    info->shownNumber = value;
    return old;
}

double CInputGrid::GetCellDouble(int row, int col)
{
    EndEditing();
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindDouble) return 0.0;
    std::string text = GetItemText(row, col);
    if (info->hasShown && text == info->shownText) return info->shownNumber;
    double v = 0.0;
    if (!scan_cell_number(with_comma_as_point(text), info->scanFormat, v)) return 0.0;
    return v / info->unitFactor;
}

CFormulaValue CInputGrid::SetCellValue(int row, int col, const CFormulaValue& v)
{
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindValue) return CFormulaValue(0.0);
    CFormulaValue old = GetCellValue(row, col);
    *info->value = v;
    print_number(row, col, *info, info->value->GetValue());
    if (CGridCell* cell = GetCell(row, col)) cell->font.underline = !info->value->is_number();
    return old;
}

CFormulaValue CInputGrid::GetCellValue(int row, int col)
{
    EndEditing();
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindValue) return CFormulaValue(0.0);
    return *info->value;
}

int CInputGrid::SetCellCheck(int row, int col, int bChecked)
{
    CCellKindInfo* info = Lookup(row, col);
    auto* cell = dynamic_cast<CGridCellCheck*>(GetCell(row, col));
    if (!info || info->kind != kKindCheck || !cell) return 0;
    int old = GetCellCheck(row, col);
    cell->SetCheck(bChecked);
    notify_changed();
    return old;
}

int CInputGrid::GetCellCheck(int row, int col)
{
    EndEditing();
    CCellKindInfo* info = Lookup(row, col);
    auto* cell = dynamic_cast<CGridCellCheck*>(GetCell(row, col));
    if (!info || info->kind != kKindCheck || !cell) return 0;
    return cell->GetCheck();
}

void CInputGrid::SetCellChoices(int row, int col, const std::vector<std::string>& list)
{
    CCellKindInfo* info = Lookup(row, col);
    auto* cell = dynamic_cast<CGridCellCombo*>(GetCell(row, col));
    if (!info || (info->kind != kKindCombo && info->kind != kKindList) || !cell) return;
    cell->SetOptions(list);
}

int CInputGrid::SetCellChoice(int row, int col, int index)
{
    CCellKindInfo* info = Lookup(row, col);
    auto* cell = dynamic_cast<CGridCellCombo*>(GetCell(row, col));
    if (!info || (info->kind != kKindCombo && info->kind != kKindList) || !cell) return -1;
    int old = GetCellChoice(row, col);
    if (index == -1)
        SetItemText(row, col, "");
    else if (index >= 0 && index < static_cast<int>(cell->get_options().size()))
        SetItemText(row, col, cell->get_options()[index]);
    return old;
}

int CInputGrid::GetCellChoice(int row, int col)
{
    EndEditing();
    CCellKindInfo* info = Lookup(row, col);
    auto* cell = dynamic_cast<CGridCellCombo*>(GetCell(row, col));
    if (!info || (info->kind != kKindCombo && info->kind != kKindList) || !cell) return -1;
    int found = -1;
    const auto& options = cell->get_options();
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (options[i] == cell->text) found = i;
    return found;
}

std::string CInputGrid::SetCellComboText(int row, int col, const std::string& text)
{
    CCellKindInfo* info = Lookup(row, col);
    if (!info || (info->kind != kKindCombo && info->kind != kKindList)) return {};
    std::string old = GetItemText(row, col);
    SetItemText(row, col, text);
    return old;
}

std::string CInputGrid::GetCellComboText(int row, int col)
{
    EndEditing();
    CCellKindInfo* info = Lookup(row, col);
    if (!info || (info->kind != kKindCombo && info->kind != kKindList)) return {};
    return GetItemText(row, col);
}

std::string CInputGrid::SetCellButtonText(int row, int col, const std::string& text)
{
    CCellKindInfo* info = Lookup(row, col);
    if (!info || info->kind != kKindButton) return {};
    std::string old = GetItemText(row, col);
    SetItemText(row, col, text);
    return old;
}

void CInputGrid::SetCellIntOrBlank(int row, int col, const int& value, bool bOnlyEditable)
{
    if (!bOnlyEditable || IsCellEditable(row, col))
        SetCellInt(row, col, value);
    else
        SetItemText(row, col, "");
}

CFormulaValue CInputGrid::GetCellValueIfEditable(int row, int col, CFormulaValue& v, bool bOnlyEditable)
{
    if (!bOnlyEditable || IsCellEditable(row, col)) v = GetCellValue(row, col);
    return v;
}

int CInputGrid::GetCellIntIfEditable(int row, int col, int& v, bool bOnlyEditable)
{
    if (!bOnlyEditable || IsCellEditable(row, col)) v = GetCellInt(row, col);
    return v;
}

int CInputGrid::GetCellCheckIfEditable(int row, int col, int& v, bool bOnlyEditable)
{
    if (!bOnlyEditable || IsCellEditable(row, col)) v = GetCellCheck(row, col);
    return v;
}

int CInputGrid::GetCellChoiceIfEditable(int row, int col, int& v, bool bOnlyEditable)
{
    if (!bOnlyEditable || IsCellEditable(row, col)) v = GetCellChoice(row, col);
    return v;
}

// ---- enabling and marking -------------------------------------------------

void CInputGrid::EnableCell(int row, int col, bool bEnable)
{
    int kind = GetCellKind(row, col);
    if (kind == kKindCheck || kind == kKindButton || kind == kKindRadio) {
        SetCellReadOnly(row, col, !bEnable);
        return;
    }
    CGridCell* cell = GetCell(row, col);
    if (!cell) return;
    cell->bkColour = bEnable ? kEditableBk : kDisabledBk;
    cell->fgColour = bEnable ? 0x000000 : kDisabledText;
    cell->state = bEnable ? 0 : GVIS_READONLY;
}

void CInputGrid::SetCellReadOnly(int row, int col, bool bReadOnly)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return;
    if (auto* check = dynamic_cast<CGridCellCheck*>(cell)) {
        check->SetInactive(bReadOnly);
    } else if (auto* radio = dynamic_cast<CKVRGridCellRadio*>(cell)) {
        radio->SetInactive(bReadOnly);
    } else if (is_class(cell, "CGridCellButton")) {
        cell->bkColour = CLR_DEFAULT;
        cell->fgColour = bReadOnly ? kDisabledText : 0x000000;
        cell->state = GVIS_READONLY;
    } else {
        cell->bkColour = bReadOnly ? kDisabledBk : kEditableBk;
        cell->state = bReadOnly ? GVIS_READONLY : 0;
    }
    notify_changed();
}

void CInputGrid::EnableCellAndClear(int row, int col, bool bEnable, bool bClear)
{
    EnableCell(row, col, bEnable);
    if (bClear && !bEnable) SetItemText(row, col, "");
}

void CInputGrid::EnableRow(int row, bool bEnable)
{
    for (int col = std::max(m_nFixedCols, 0); col < get_column_count(); ++col)
        if (Lookup(row, col)) EnableCell(row, col, bEnable);
    Redraw(true);
}

void CInputGrid::SetColumnReadOnly(int col, bool bReadOnly)
{
    for (int row = std::max(m_nFixedRows, 0); row < get_row_count(); ++row) SetCellReadOnly(row, col, bReadOnly);
}

bool CInputGrid::IsCellEditable(int row, int col) const
{
    const CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    if (auto* check = dynamic_cast<const CGridCellCheck*>(cell)) return check->GetInactive() == 0;
    if (auto* radio = dynamic_cast<const CKVRGridCellRadio*>(cell)) return radio->GetInactive() == 0;
    if (is_class(cell, "CGridCellButton")) return false;
    return (cell->state & GVIS_READONLY) == 0;
}

void CInputGrid::HighlightRow(int row)
{
    const int firstCol = std::max(m_nFixedCols, 0);
    const int fixedRows = std::max(m_nFixedRows, 0);
    if (m_nMarkedRow >= fixedRows && m_nMarkedRow < get_row_count()) {
        for (int col = firstCol; col < get_column_count(); ++col) {
            CGridCell* cell = GetCell(m_nMarkedRow, col);
            if (is_class(cell, "CGridCellButton")) continue;
            if (is_class(cell, "CGridCellCheck") || is_class(cell, "CKVRGridCellRadio"))
                cell->bkColour = kDisabledBk;
            else
                cell->bkColour = (cell->state & GVIS_READONLY) ? kDisabledBk : kEditableBk;
        }
    }
    if (row >= fixedRows && row < get_row_count()) {
        for (int col = firstCol; col < get_column_count(); ++col) {
            CGridCell* cell = GetCell(row, col);
            if (is_class(cell, "CGridCellButton")) continue;
            cell->bkColour = (cell->state & GVIS_READONLY) ? kMarkedReadOnlyBk : kMarkedBk;
        }
    }
    m_nMarkedRow = row;
    Redraw(true);
}

// ---- rows, columns and focus ----------------------------------------------

void CInputGrid::SetRowCount(int n)
{
    if (n < 0) n = 0;
    int old = get_row_count();
    m_nRows = n;
    SetGridRowCount(n);
    m_rowHeights.resize(n, 0);
    for (int row = n; row < old; ++row)
        for (int col = 0; col < get_column_count(); ++col) remove_record(row, col);
    for (int row = old; row < n; ++row) {
        m_rowHeights[row] = GetRowHeight(row);
        InitRow(row);
    }
    if (n != old) AdjustLayout();
}

void CInputGrid::ShowRow(int row, bool bShow)
{
    if (row < 0 || row >= m_nRows || row >= get_row_count()) return;
    if (IsRowShown(row) == bShow) return;
    if (!bShow) m_rowHeights[row] = GetRowHeight(row);
    SetRowHeight(row, bShow ? (m_rowHeights[row] ? m_rowHeights[row] : kDefaultRowHeight) : 0);
    Redraw(true);
}

void CInputGrid::ShowColumn(int col, bool bShow, bool bRelayout)
{
    if (col < 0 || col >= m_nCols) return;
    int flag = bShow ? 1 : 0;
    bool changed = m_colShown[col] != flag;
    m_colShown[col] = flag;
    if (changed && bRelayout) AdjustLayout();
}

int CInputGrid::IsColumnShown(int col) const { return col >= 0 && col < m_nCols ? m_colShown[col] : 0; }

bool CInputGrid::GetFocusCell(int& row, int& col) const
{
    CCellID focus = CGridCtrl::GetFocusCell();
    if (!is_valid(focus.row, focus.col)) return false;
    row = focus.row;
    col = focus.col;
    return true;
}

int CInputGrid::GetFocusRow() const
{
    int row = -1, col = -1;
    return GetFocusCell(row, col) ? row : -1;
}

int CInputGrid::GetFocusColumn() const
{
    int row = -1, col = -1;
    return GetFocusCell(row, col) ? col : -1;
}

void CInputGrid::Redraw(bool)
{
    if (m_bHeaderStrip) m_headerStrip.invalidate();
    invalidate();
}

// ---- setting up and layout ------------------------------------------------

void CInputGrid::Setup(int nRows, int nCols, int nFixedRows, int nFixedCols)
{
    default_cell(false).bkColour = 0xFFFFFF;
    m_nRows = nRows;
    m_nCols = nCols;
    m_nFixedRows = nFixedRows;
    m_nFixedCols = nFixedCols;
    m_colWidths.assign(nCols, 0);
    m_colShown.assign(nCols, 1);
    m_rowHeights.assign(nRows, 0);
    m_cellKinds.clear();
    CGridCtrl::SetRowCount(0);
    CGridCtrl::SetRowCount(nRows);
    CGridCtrl::SetColumnCount(nCols);
    CGridCtrl::SetFixedRowCount(nFixedRows);
    CGridCtrl::SetFixedColumnCount(nFixedCols);
    SetTrackFocusCell(false);
    EnableSelection(false);
    SetRowResize(false);
    SetColumnResize(false);
    for (int row = 0; row < nRows; ++row) m_rowHeights[row] = GetRowHeight(row);
    for (int row = nFixedRows; row < nRows; ++row) InitRow(row);
    m_stripCaptions.assign(nCols, std::string());
    if (m_bHeaderStrip) {
        m_rcGrid = {0, 0, get_client_width(), 0};
        m_rcGrid.top += GetFixedRowHeight() + 1;
        m_headerStrip.SetRowCount(0);
        m_headerStrip.SetColumnCount(0);
        m_headerStrip.SetTrackFocusCell(false);
        m_headerStrip.EnableSelection(false);
        m_headerStrip.SetRowResize(false);
        m_headerStrip.SetColumnResize(false);
    }
    m_bSetUp = 1;
}

void CInputGrid::SetColumnWidth(int col, int weight)
{
    if (col >= 0 && col < m_nCols) m_colWidths[col] = weight;
}

void CInputGrid::SetStripCaption(int col, const std::string& text)
{
    if (col >= 0 && col < m_nCols) m_stripCaptions[col] = text;
}

void CInputGrid::AdjustLayout()
{
    if (!m_bSetUp || m_nRows == 0) return;
    double total = 0.0;
    int last = -1;
    for (int col = 0; col < m_nCols; ++col)
        if (m_colShown[col]) {
            total += m_colWidths[col];
            last = col;
        }
    const int width = get_client_width();
    for (int col = 0; col < m_nCols; ++col) {
        int w = 0;
        if (m_colShown[col]) {
            if (col == last)
                w = 1;
            else if (total > 0.0)
                w = static_cast<int>(m_colWidths[col] * width / total + 0.5);
        }
        CGridCtrl::SetColumnWidth(col, w);
    }
    ExpandLastColumn();
    Redraw(true);
    if (!m_bHeaderStrip) return;
    int firstShown = -1;
    for (int row = 0; row < get_row_count(); ++row)
        if (GetRowHeight(row) != 0) {
            firstShown = row;
            break;
        }
    if (firstShown < 0) return;
    int h = GetFixedRowHeight();
    if (h == 0) h = GetRowHeight(firstShown);
    m_headerStrip.set_client_size(width, h + 1);
    // Groups from left to right; columns before the first caption form a
    // group without a caption of their own.
    struct Group {
        std::string caption;
        int width;
    };
    std::vector<Group> groups;
    for (int col = 0; col < m_nCols; ++col) {
        int w = CGridCtrl::GetColumnWidth(col);
        if (!m_stripCaptions[col].empty() || groups.empty())
            groups.push_back({m_stripCaptions[col], w});
        else
            groups.back().width += w;
    }
    const int n = static_cast<int>(groups.size());
    if (m_headerStrip.get_column_count() == 0) {
        m_headerStrip.SetRowCount(1);
        m_headerStrip.SetColumnCount(n);
        m_headerStrip.SetFixedRowCount(1);
        m_headerStrip.SetRowHeight(0, h + 1);
        for (int i = 0; i < n; ++i) {
            m_headerStrip.SetItemFormat(0, i, kCentredFormat);
            m_headerStrip.SetItemText(0, i, groups[i].caption);
            m_headerStrip.SetColumnWidth(i, groups[i].width);
        }
        if (n > 1) {
            m_headerStrip.SetColumnWidth(n - 1, 1);
            m_headerStrip.ExpandLastColumn();
        }
    } else {
        int stripCols = m_headerStrip.get_column_count();
        for (int i = 0; i < n && i < stripCols; ++i) m_headerStrip.SetColumnWidth(i, groups[i].width);
        if (n >= 2 && n < stripCols) {
            m_headerStrip.SetColumnWidth(n - 1, 1);
            m_headerStrip.ExpandLastColumn();
        }
    }
    m_headerStrip.invalidate();
}

int CInputGrid::GetHeaderStripHeight() const
{
    if (!m_bHeaderStrip) return 0;
    int h = GetFixedRowHeight();
    if (h) return h;
    for (int row = 0; row < get_row_count(); ++row)
        if (GetRowHeight(row)) return GetRowHeight(row);
    return 0;
}

// ---- focus ----------------------------------------------------------------

void CInputGrid::SetFocusCell(int row, int col)
{
    if (row != -1 && col != -1) EnsureVisible(row, col);
    CGridCtrl::SetFocusCell(row, col);
    OnFocusCellChanged(row, col);
    RedrawCell(row, col);
}

bool CInputGrid::is_cell_editable_for_find(int row, int col) const
{
    const CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    if (is_class(cell, "CGridCellButton")) return true;
    if (auto* check = dynamic_cast<const CGridCellCheck*>(cell)) return check->GetInactive() == 0;
    if (auto* radio = dynamic_cast<const CKVRGridCellRadio*>(cell)) return radio->GetInactive() == 0;
    return (cell->state & GVIS_READONLY) == 0;
}

bool CInputGrid::FindFirstCell(CCellID& cell, bool bEditableOnly) const
{
    CCellID any;
    for (int row = std::max(m_nFixedRows, 0); row < get_row_count(); ++row)
        for (int col = std::max(m_nFixedCols, 0); col < get_column_count(); ++col) {
            if (GetRowHeight(row) == 0 || CGridCtrl::GetColumnWidth(col) == 0) continue;
            if (!any.is_valid()) any = {row, col};
            if (!bEditableOnly || is_cell_editable_for_find(row, col)) {
                cell = {row, col};
                return true;
            }
        }
    cell = any.is_valid() ? any : CCellID{0, 0};
    return false;
}

bool CInputGrid::FindLastCell(CCellID& cell, bool bEditableOnly) const
{
    CCellID any;
    for (int row = get_row_count() - 1; row >= std::max(m_nFixedRows, 0); --row)
        for (int col = get_column_count() - 1; col >= std::max(m_nFixedCols, 0); --col) {
            if (GetRowHeight(row) == 0 || CGridCtrl::GetColumnWidth(col) == 0) continue;
            if (!any.is_valid()) any = {row, col};
            if (!bEditableOnly || is_cell_editable_for_find(row, col)) {
                cell = {row, col};
                return true;
            }
        }
    cell = any.is_valid() ? any : CCellID{0, 0};
    return false;
}

CCellID CInputGrid::GetFirstCell(bool bEditableOnly) const
{
    CCellID cell;
    FindFirstCell(cell, bEditableOnly);
    return cell;
}

CCellID CInputGrid::GetLastCell(bool bEditableOnly) const
{
    CCellID cell;
    FindLastCell(cell, bEditableOnly);
    return cell;
}

void CInputGrid::OnSetFocus(bool bFromNext)
{
    if (!get_tab_handling()) return;
    if (m_bInMouse) {
        CCellID focus = CGridCtrl::GetFocusCell();
        SetFocusCell(focus.row, focus.col);
        return;
    }
    CCellID focus = CGridCtrl::GetFocusCell();
    if (m_bHasFocus && is_valid(focus.row, focus.col)) return;
    CCellID cell;
    if (bFromNext || m_bEnterAtEnd)
        FindLastCell(cell, true);
    else
        FindFirstCell(cell, true);
    m_bEnterAtEnd = false;
    SetFocusCell(cell.row, cell.col);
    m_bHasFocus = true;
}

void CInputGrid::OnKillFocus()
{
    if (!m_bHasFocus) return;
    m_bHasFocus = false;
    HighlightRow(-1);
    CGridCtrl::SetFocusCell(-1, -1);
    Redraw(true);
}

void CInputGrid::OnFocusCellChanged(int row, int)
{
    if (m_bMarkRow) HighlightRow(row);
}

void CInputGrid::OnEditStarted(int row, int col, int)
{
    CGridCtrl::SetFocusCell(row, col);
    m_bHasFocus = true;
}

bool CInputGrid::OnKeyHandling(int row, int col, bool bBackward)
{
    if (!get_tab_handling()) return false;
    CCellID first, last;
    bool hasFirst = FindFirstCell(first, true);
    bool hasLast = FindLastCell(last, true);
    if (hasFirst && hasLast) {
        const CCellID& end = bBackward ? first : last;
        if (row != end.row || col != end.col) return false;
    }
    if (!m_pTabOrder || m_nTabIndex < 0) return false;
    const int n = static_cast<int>(m_pTabOrder->size());
    int target = -1;
    for (int step = 1; step < n; ++step) {
        int i = ((m_nTabIndex + (bBackward ? -step : step)) % n + n) % n;
        if (i == m_nTabIndex) break;
        if (!(*m_pTabOrder)[i].windowText.empty()) {
            target = i;
            break;
        }
    }
    if (target < 0) return false;
    HighlightRow(-1);
    CGridCtrl::SetFocusCell(-1, -1);
    m_bHasFocus = false;
    Redraw(true);
    if (CInputGrid* grid = (*m_pTabOrder)[target].grid) grid->SetEnterAtEnd(bBackward);
    if (m_focusRequest) m_focusRequest(target);
    return true;
}

// ---- editing --------------------------------------------------------------

void CInputGrid::OnEditCell(int row, int col, int x, int y, unsigned nChar)
{
    m_editStart = {row, col};
    m_sTextBeforeEdit = GetItemText(row, col);
    CCellKindInfo* info = Lookup(row, col);
    int kind = info ? info->kind : 0;
    if (info && (kind == kKindDouble || (kind == kKindValue && info->value->is_number()))) {
        // The editor starts from the bare number with all its digits,
        // without the print format's rounding and unit.
        double shown = 0.0;
        if (read_shown_number(row, col, *info, shown)) {
            if (kind == kKindDouble && info->hasShown && GetItemText(row, col) == info->shownText)
                shown *= info->unitFactor;
            SetItemText(row, col, format_number(shown));
        }
    }
    if ((kind == kKindCombo || kind == kKindList || kind == kKindRich) && nChar == 9) return;
    if (info && kind == kKindValue && !info->value->is_number()) SetItemText(row, col, info->value->GetText());
    CGridCtrl::OnEditCell(row, col, x, y, nChar);
    OnEditStarted(row, col, kind);
}

void CInputGrid::OnEndEditCell(int row, int col, const std::string& typed)
{
    if (m_bInEndEdit) return;
    m_bInEndEdit = 1;
    std::string text = typed;
    CCellKindInfo* info = Lookup(row, col);
    int kind = info ? info->kind : 0;
    if (info) {
        const std::string why = refusal_of_text(row, col, *info, text);
        if (!why.empty()) {
            // The cell keeps what it showed before; nothing changed.
            if (m_editStart.row == row && m_editStart.col == col)
                CGridCtrl::OnEndEditCell(row, col, m_sTextBeforeEdit);
            else if (kind == kKindValue)
                CGridCtrl::OnEndEditCell(row, col,
                                         format_cell_number(info->printFormat, info->value->GetValue(), false));
            m_bInEndEdit = 0;
            refuse(row, col, why);
            return;
        }
    }
    if (kind == kKindDouble) {
        std::string plain = with_comma_as_point(text);
        double v = 0.0;
        if (scan_cell_number(plain, "%lf", v)) {
            text = format_cell_number(info->printFormat, v, false);
            info->shownNumber = v / info->unitFactor;
            info->shownText = text;
            info->hasShown = true;
        } else {
            text = plain;
        }
    } else if (kind == kKindValue) {
        if (text.empty()) {
            *info->value = CFormulaValue(0.0);
            info->hasShown = false;
        } else {
            info->value->SetText(text.c_str());
            if (CGridCell* cell = GetCell(row, col)) cell->font.underline = !info->value->is_number();
            double v = info->value->GetValue();
            text = format_cell_number(info->printFormat, v, false);
            info->shownNumber = v;
            info->shownText = text;
            info->hasShown = true;
        }
    } else if (kind == kKindInt) {
        info->hasShown = false;
    }
    CGridCtrl::OnEndEditCell(row, col, text);
    OnCellChanged(row, col, kind);
    m_bInEndEdit = 0;
}

namespace {

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text as one number (a decimal comma taken as a point).
bool whole_number(const std::string& text, double& value, bool integral)
{
    const std::string plain = trimmed(with_comma_as_point(text));
    if (plain.empty()) return false;
    char* end = nullptr;
    if (integral) {
        const long v = std::strtol(plain.c_str(), &end, 10);
        value = static_cast<double>(v);
    } else {
        value = std::strtod(plain.c_str(), &end);
    }
    return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

std::string CInputGrid::refusal_of_text(int row, int col, CCellKindInfo& info, const std::string& text)
{
    const std::string quoted = "\u201E" + trimmed(text) + "\u201C";
    double value = 0.0;
    switch (info.kind) {
    case kKindInt:
        if (trimmed(text).empty()) return refusal_of(row, col, 0.0);
        if (!whole_number(text, value, true)) return quoted + " ist keine ganze Zahl.";
        return refusal_of(row, col, value);
    case kKindDouble:
        if (trimmed(text).empty()) return refusal_of(row, col, 0.0);
        if (!whole_number(text, value, false)) return quoted + " ist keine Zahl.";
        return refusal_of(row, col, value / info.unitFactor);
    case kKindValue: {
        if (trimmed(text).empty()) return refusal_of(row, col, 0.0);
        if (whole_number(text, value, false)) return refusal_of(row, col, value);
        // A formula: it must give a number in the cell's variable table.
        // A formula: it must give a number in the cell's variable table,
        // with no name it does not know and nothing left over.
        CVariableTable* table = info.value->m_pVarTable;
        bool evaluated = table && table->Evaluate(with_comma_as_point(trimmed(text)).c_str(), &value);
        std::string detail;
        if (table)
            for (const CVarEntry& m : table->m_messages)
                if (m.m_nKind != CFormulaParser::MSG_OVERWRITTEN && detail.empty()) {
                    detail = m.m_sText;
                    evaluated = false;
                }
        if (!evaluated)
            return quoted + " ist weder eine Zahl noch eine Formel, die sich ausrechnen l\u00e4sst" +
                   (detail.empty() ? std::string() : " (" + detail + ")") + ".";
        return refusal_of(row, col, value);
    }
    default:
        return {};
    }
}

void CInputGrid::refuse(int row, int col, const std::string& why)
{
    m_sLastRefusal = why;
    const std::string text = why + " Der alte Wert bleibt.";
    if (onRefused)
        onRefused(row, col, text);
    else
        dlg_message_box(text);
}

// ---- context menu ---------------------------------------------------------

void CInputGrid::AddMenuEntry(const CCellRange& range, const std::string& text, unsigned id, unsigned checked)
{
    m_menuEntries.push_back({range, text, id, checked});
}

void CInputGrid::AddGridMenuEntry(const std::string& text, unsigned id, unsigned checked)
{
    AddMenuEntry(CCellRange{}, text, id, checked);
}

void CInputGrid::AddRowMenuEntries()
{
    ClearMenuEntries();
    CCellRange range{1, 0, get_row_count() - 1, get_column_count()};
    unsigned id = 1;
    for (const char* text : kRowCommands) AddMenuEntry(range, text, id++, 0);
}

void CInputGrid::OnRButtonUp(int row, int col, int x, int y) { OnContextMenu(row, col, x, y); }

void CInputGrid::OnContextMenu(int row, int col, int x, int y)
{
    if (!is_valid(row, col)) return;
    CPopupMenuTree menu;
    bool offered = false;
    unsigned highest = 0;
    for (const CGridMenuEntry& entry : m_menuEntries) {
        if (!entry.range.Contains(row, col)) continue;
        menu.AddItem(entry.text, entry.id, entry.text.find("Separator") != std::string::npos, entry.checked);
        offered = true;
        highest = std::max(highest, entry.id);
    }
    std::map<unsigned, std::string> variables;
    CCellKindInfo* info = Lookup(row, col);
    if (info && info->kind == kKindValue && info->value->m_pVarTable) {
        std::vector<std::string> lines, names;
        info->value->m_pVarTable->GetDisplayList(lines, names);
        for (size_t i = 0; i < lines.size() && i < names.size(); ++i) {
            if (i == 0 && offered) menu.AddItem("Seperator1", static_cast<unsigned>(-1), 1, 0);
            unsigned id = ++highest;
            menu.AddItem(lines[i], id, 0, 0);
            variables[id] = names[i];
            offered = true;
        }
    }
    if (!offered) return;
    HighlightRow(row);
    Redraw(true);
    unsigned chosen = menu.Track(x, y);
    if (chosen == 0) return;
    auto variable = variables.find(chosen);
    if (variable != variables.end()) {
        auto with_variable = [&](std::string text) {
            if (!text.empty() && std::string("+-*/(").find(text.back()) != std::string::npos)
                return text + variable->second;
            return variable->second;
        };
        if (IsEditing(row, col)) {
            // A formula being typed ("l+") is finished with the variable and
            // then taken as an edit of the cell.
            editor_text() = with_variable(editor_text());
            EndEditing();
        } else {
            CFormulaValue value = GetCellValue(row, col);
            value.SetText(with_variable(value.GetText()).c_str());
            SetCellValue(row, col, value);
            OnCellChanged(row, col, kKindValue);
        }
        if (!IsEditing(row, col)) OnEditCell(row, col, -1, -1, 1);
        return;
    }
    m_bInMouse = true;
    CGridCtrl::OnRButtonUp(row, col, x, y);
    m_bInMouse = false;
    OnMenuCommand(row, col, chosen);
}

void CInputGrid::OnDraw()
{
    for (int row = std::max(m_nFixedRows, 0); row < get_row_count(); ++row)
        for (int col = std::max(m_nFixedCols, 0); col < get_column_count(); ++col)
            if (auto* rich = dynamic_cast<CKVRGridCellRich*>(GetCell(row, col))) rich->windowCreated = false;
}

void CInputGrid::left_click(int row, int col, int x, int y)
{
    m_bInMouse = true;
    click_cell(row, col, x, y);
    m_bInMouse = false;
    if (is_valid(row, col)) OnCellClicked(row, col);
}
