#include "klima_table.h"

#include "input_grid.h"
#include "ui.h"

void CKlimaTableNode::Clear()
{
    positions.clear();
    values.clear();
    texts.clear();
}

void CKlimaTableNode::Add(int32_t code, const std::string& text)
{
    positions.push_back(static_cast<int32_t>(positions.size()));
    values.push_back(code);
    texts.push_back(text);
}

void CKlimaTableNode::AddTexts(const std::vector<std::string>& list)
{
    for (const std::string& text : list) Add(static_cast<int32_t>(positions.size()), text);
}

int32_t CKlimaTableNode::ValueAt(int position, int32_t fallback) const
{
    if (position < 0 || position >= entry_count()) return fallback;
    return values[static_cast<std::size_t>(position)];
}

int CKlimaTableNode::IndexOfValue(int32_t code, int fallback) const
{
    for (int i = 0; i < entry_count(); ++i)
        if (values[static_cast<std::size_t>(i)] == code) return i;
    return fallback;
}

int CKlimaTableNode::IndexOfText(const std::string& text, int fallback) const
{
    for (int i = 0; i < entry_count(); ++i)
        if (texts[static_cast<std::size_t>(i)] == text) return i;
    return fallback;
}

void CKlimaTableNode::GetTexts(std::vector<std::string>& out) const { out = texts; }

void CKlimaTableNode::FillComboBox(ui::CControl* combo, int selection) const
{
    if (!combo) return;
    combo->reset_content();
    for (const std::string& text : texts) combo->add_string(text);
    if (selection > -1) combo->set_cur_sel(selection);
}

void CKlimaTableNode::FillGridCombo(CInputGrid& grid, int row, int column, int selection) const
{
    grid.SetCellChoices(row, column, texts);
    if (selection > -1) grid.SetCellChoice(row, column, selection);
}

void CKlimaTableNode::ShowValueInGrid(CInputGrid& grid, int row, int column, int32_t code,
                                      const std::string& text) const
{
    if (grid.IsCellEditable(row, column))
        grid.SetCellChoice(row, column, IndexOfValue(code, 0));
    else
        grid.SetCellText(row, column, text);
}

bool CKlimaTableNode::ReadValueFromGrid(CInputGrid& grid, int row, int column, int32_t& code) const
{
    if (row < 0 || !grid.IsCellEditable(row, column)) return false;
    const int32_t previous = code;
    code = ValueAt(grid.GetCellChoice(row, column), -1);
    if (code == -1) code = previous;
    return code != previous;
}
