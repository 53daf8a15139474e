// Export of a position to the sibling beam modules: the concrete beams
// LINTRB1 to LINTRB3 (the same input under another module name) and the
// steel beams LINTRS1 and LINTRS2 (spans, supports, loads, actions and
// variable definitions converted into their input).
#pragma once

#include <cstdint>
#include <string>

// The five targets every position may be exported to, in the order offered.
constexpr const char* kExportTargets[] = {"LINTRB1", "LINTRB2", "LINTRB3", "LINTRS1", "LINTRS2"};

// Converts the position of the document and saves it under fileName. The
// given document is left as it is. 1 when the target was written, else 0.
int export_position(int32_t document, const std::string& programCode, const std::string& moduleCode,
                    const std::string& fileName);
