// Values of a material or a steel profile put into the sheet as a small
// table whose variables are formula fields: the value records of the
// database import, the active flags remembered per entry (the first 32), and
// the table built from the active records. Names, variables, values and units
// come from the databases and are escaped before they become RTF.
#pragma once

#include "rich_edit.h"

#include <cstdint>
#include <string>
#include <vector>

struct MatValueRecord {
    int active = 0;
    std::string name, variable, value, unit;
};

// The first 32 records' active flags as a bit mask (bit i for record i).
uint32_t active_mask(const std::vector<MatValueRecord>& records);
// Sets the active flags from a mask; records from the 33rd on start inactive.
void apply_active_mask(std::vector<MatValueRecord>& records, uint32_t mask);
// A profile value as the grid shows it: one decimal for "mm", else two.
std::string profile_value_text(double value, const std::string& unit);

// The column widths (twips) of the inserted table.
inline const std::vector<int> kDatabaseTableWidths{4535, 1701, 397, 1134, 1304};

// The RTF cell texts of the table (five per row, row-major) and its row count:
// none for no active record, one row naming object and value for one, else a
// bold title row and one row per active record.
std::vector<std::string> database_table_cells(const std::string& objectName, const std::vector<MatValueRecord>& records,
                                              int& rows);

// Inserts the table at the editor's selection; false when no value is active.
bool InsertDatabaseValues(OleRichEditCtrl& editor, const std::string& objectName,
                          const std::vector<MatValueRecord>& records);
