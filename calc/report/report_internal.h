// Helpers shared by the report writer's source files; not for other folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textutil.h"  // trimmed_length

// The table layout of the line writer starts empty with every run.
void reset_table_layout();
// The raw lines of the template block loaded last, blank, as before the first load.
void reset_loaded_block();

// Translations of the string table's template lines, made when the report
// opens and taken by the template loader instead of translating a line again:
// each kept with its section and the text it was made from, so that only the
// same text in the same section takes it. Forgotten when the next report opens.
void remember_template_translation(int id, std::string_view section, std::string_view text, const char* translation,
                                   int length);
// The translation kept for string `id` made from `text` in `section`, copied
// into out (kTemplateLen bytes); its length, or -1 when none is kept.
int recall_template_translation(int id, std::string_view section, std::string_view text, char* out);
void forget_template_translations();
// Symbols swapped in every template line loaded from now on (the position's
// code names them otherwise). A symbol is swapped only where it ends a word
// (a blank, "|" or the line's end after it), and the line keeps its length
// (the swap is filled with blanks; a longer one is not made), so that the
// columns of the line's placeholders stay where they are. Empty: none.
void set_template_symbols(std::vector<std::pair<std::string, std::string>> swaps);

// Every call that reaches the report library passes here: its operation name
// ("IR_ABSC", "IR_TDEF", ...), its integer (style, kind, cell count or mode),
// its text (the first text argument, as the library receives it) and the
// widths of a row. The library's own definition (library_call_log.cpp) does
// nothing; the report tests link one that records the calls.
void note_library_call(const char* op, int value, std::string_view text, const double* widths, int n);

// Reads a number field of a template tail: blanks ignored, optional sign and
// digits; a field of blanks is 0. False when the field holds anything else.
bool read_tail_number(const char* field, int length, int& value);

// Writes the piece of text that covers text columns from..to of line
// `line_number` into the output buffer (RTFWRITETABTEXT1); first_text_column
// is the column of text[0]. Characters that lie in a placeholder field are
// user values and are escaped, so that they show as written.
void write_line_piece(int line_number, int from, int to, const char* text, int length, int mode, int first_text_column);

// While it lives, the pieces of one table row are written: each piece that
// lies right of the one before on the same line takes up the walk over the
// line's fields where the piece before stopped (the fields it passed lie left
// of it), instead of walking again from the first. The line's fields must not
// change meanwhile.
class RowPieces {
public:
    RowPieces();
    ~RowPieces();
    RowPieces(const RowPieces&) = delete;
    RowPieces& operator=(const RowPieces&) = delete;
};

// ---------------------------------------------------------------- rows written again
// A table row as the line writer handed it to the report library: its calls in
// order (row definition, heading mark, frame, cells), kept so that a table whose
// rows repeat (the combination echo) writes a repeat with the same calls without
// making its cells again. Empty when the row cannot be repeated.
struct KeptTableRow {
    struct Call {
        char op;  // 'D' row definition, 'H' heading mark, 'F' frame, 'C' cell
        int value;
        uint32_t from, to;  // the cell's text in `texts`, the definition's widths in `widths`
    };
    std::vector<Call> calls;
    std::string texts;
    std::vector<double> widths;
    int line = 0;          // the template line written
    int first_id = 0;      // of the template block it belongs to
    uint32_t layout = 0;   // the table layout the row left (its generation)
    int text_end = 0;      // last non-blank column of its text part
    int library_row = 0;   // the library's number of the row's text, 0 when it keeps none
    bool spoiled = false;  // another call of the library came while keeping
    bool usable() const { return !calls.empty() && !spoiled; }
};

// WRILIN74(paragraphs) keeping the row's library calls in `row` (empty when
// the line is no table row, carried a footnote or colour mark, or made any
// other call of the library); the library keeps the row's text as well.
void write_line_keeping_row(int paragraphs, KeptTableRow& row);
// For a ZEILE equal to the one `row` was kept from: the effect of
// WRILIN74(paragraphs): the library writes the kept text again, or, when it
// refuses (another report), the kept calls are made again. False, with nothing written and
// ZEILE as it was, when they do not hold any more (another block or table
// layout, a footnote or colour mark waiting on the line, text left in the cell
// buffer); the line is then written with WRILIN74.
bool repeat_kept_row(const KeptTableRow& row);

// The table layout's generation: changes whenever a line sets the layout or
// lowers its column count, and with every reset.
uint32_t table_layout_generation();
// Lines written so far that carried a footnote or a colour mark.
uint32_t marked_pieces_written();
// True when a field of template line `line_number` has a colour mark or a
// footnote waiting.
bool line_has_marks(int line_number);
// The calls of the report library from here on are kept in `row` (nullptr:
// no longer); any call other than a table row's spoils it.
void keep_library_calls(KeptTableRow* row);
