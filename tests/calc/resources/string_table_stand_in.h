// A test's own string table: test programs that link string_table_stand_in.cpp
// get it in place of calc/resources/string_table.cpp, so the calculation
// library carries no test hook.
#pragma once

#include "string_table.h"

namespace stringtest {

// Uses the given strings (ids ascending) as the table; nullptr gives back the
// library's table.
void use_string_table(const ReportString* table, int count);

}  // namespace stringtest
