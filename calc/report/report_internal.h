// Helpers shared by the report writer's source files; not for other folders.
#pragma once

#include <string_view>

#include "textutil.h"  // TrimmedLength

// The table layout of the line writer starts empty with every run.
void ResetTableLayout();
// The raw lines of the template block loaded last, blank, as before the first load.
void reset_loaded_block();

// Every call that reaches the report library passes here: its operation name
// ("IR_ABSC", "IR_TDEF", ...), its integer (style, kind, cell count or mode),
// its text (the first text argument, as the library receives it) and the
// widths of a row. The library's own definition (library_call_log.cpp) does
// nothing; the report tests link one that records the calls.
void note_library_call(const char* op, int value, std::string_view text, const double* widths, int n);

// Reads a number field of a template tail: blanks ignored, optional sign and
// digits; a field of blanks is 0. False when the field holds anything else.
bool ReadTailNumber(const char* field, int length, int& value);

// Writes the piece of text that covers text columns from..to of line
// `line_number` into the output buffer (RTFWRITETABTEXT1); first_text_column
// is the column of text[0]. Characters that lie in a placeholder field are
// user values and are escaped, so that they show as written.
void WriteLinePiece(int line_number, int from, int to, const char* text, int length, int mode, int first_text_column);
