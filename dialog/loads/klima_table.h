// A list of choices of the climate-load dialogs: position in the shown list,
// the code the data model stores, the text shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class CControl;
}
class CInputGrid;

class CKlimaTableNode {
public:
    void Clear();
    void Add(int32_t code, const std::string& text);
    void AddTexts(const std::vector<std::string>& texts);
    int32_t ValueAt(int position, int32_t fallback) const;
    int IndexOfValue(int32_t code, int fallback) const;
    int IndexOfText(const std::string& text, int fallback) const;
    void GetTexts(std::vector<std::string>& texts) const;
    int entry_count() const { return static_cast<int>(texts.size()); }

    void FillComboBox(ui::CControl* combo, int selection) const;
    void FillGridCombo(CInputGrid& grid, int row, int column, int selection) const;
    void ShowValueInGrid(CInputGrid& grid, int row, int column, int32_t code, const std::string& text) const;
    bool ReadValueFromGrid(CInputGrid& grid, int row, int column, int32_t& code) const;

    std::vector<int32_t> positions;
    std::vector<int32_t> values;
    std::vector<std::string> texts;
};
