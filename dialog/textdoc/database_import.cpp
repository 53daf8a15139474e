#include "database_import.h"

#include "rtf_document.h"

#include <cstdio>

namespace {

constexpr int kMaskBits = 32;
// The formula colour's index in the table's colour table.
constexpr int kFormulaColourIndex = 2;

std::string esc(const std::string& text) { return rtf::escape_text(text); }

}  // namespace

uint32_t active_mask(const std::vector<MatValueRecord>& records)
{
    uint32_t mask = 0;
    for (std::size_t i = 0; i < records.size() && i < kMaskBits; ++i)
        if (records[i].active) mask |= 1u << i;
    return mask;
}

void apply_active_mask(std::vector<MatValueRecord>& records, uint32_t mask)
{
    for (std::size_t i = 0; i < records.size(); ++i) records[i].active = i < kMaskBits && (mask >> i) & 1u ? 1 : 0;
}

std::string profile_value_text(double value, const std::string& unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*lf", unit == "mm" ? 1 : 2, value);
    return text;
}

std::vector<std::string> database_table_cells(const std::string& objectName, const std::vector<MatValueRecord>& records,
                                              int& rows)
{
    std::vector<const MatValueRecord*> active;
    for (const MatValueRecord& r : records)
        if (r.active) active.push_back(&r);
    std::vector<std::string> cells;
    rows = 0;
    if (active.empty()) return cells;
    const auto add_row = [&cells, &rows](const std::string& first, const MatValueRecord& r) {
        const std::string colour = "\\cf" + std::to_string(kFormulaColourIndex) + " ";
        cells.insert(cells.end(), {first, colour + esc(r.variable), "=", "\\qr " + esc(r.value),
                                   "\\qr [" + esc(r.unit) + "]\\cf0 "});
        ++rows;
    };
    if (active.size() == 1) {
        add_row(esc(objectName + " - " + active[0]->name), *active[0]);
        return cells;
    }
    cells.insert(cells.end(), {"\\b " + esc(objectName) + "\\b0", "", "", "", ""});
    ++rows;
    for (const MatValueRecord* r : active) add_row(esc(r->name), *r);
    return cells;
}

bool InsertDatabaseValues(OleRichEditCtrl& editor, const std::string& objectName,
                          const std::vector<MatValueRecord>& records)
{
    int rows = 0;
    const std::vector<std::string> cells = database_table_cells(objectName, records, rows);
    if (rows == 0) return false;
    editor.InsertRtfTable(rows, static_cast<int>(kDatabaseTableWidths.size()), kDatabaseTableWidths, cells, true);
    return true;
}
