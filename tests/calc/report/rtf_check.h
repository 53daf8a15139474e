// A small RTF reader for tests: checks that a report is well formed (groups
// balanced, control words known, table rows complete) and gives its visible
// text, so that tests look at what a reader of the report would see.
#pragma once

#include <string>
#include <vector>

namespace rtfcheck {

struct Row {
    int defined_cells = 0;           // \cellx of the row definition
    std::vector<std::string> cells;  // visible text of each cell
};

struct Result {
    std::vector<std::string> errors;  // empty when the document is well formed
    std::string text;                 // visible text; \par -> '\n'
    std::vector<Row> rows;
    std::vector<std::string> words;  // every control word in order (without '\')
    int pictures = 0;
};

Result Check(const std::string& rtf);

// The file's bytes.
std::string ReadFile(const std::string& path);

// The metafiles embedded in a report ("\\emfblip"), decoded from their hexadecimal text.
std::vector<std::vector<unsigned char>> Pictures(const std::string& rtf);

}  // namespace rtfcheck
