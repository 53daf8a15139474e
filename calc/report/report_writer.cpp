// Template line writer: turns a filled output line into a paragraph, a table
// row, the end of a table or a header or footer delimiter of the report.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

#include "messages.h"
#include "report.h"
#include "report_internal.h"
#include "textutil.h"

namespace {

// Table layout, kept from one table line to the next.
int g_columns = 0;
double g_widths[kMaxColumns];
int g_align[kMaxColumns];      // 10 left, 11 default
int g_starts[kMaxFields + 1];  // start column of each cell of the current line
int g_end = 0;                 // last non-blank column of the text part being written
uint32_t g_layout = 0;         // generation of the layout (table_layout_generation)
int g_line = 0;                // template line written last

int last_non_blank(const char* text, int length) { return trimmed_length(text, length); }

// Length of text[0, length) without its trailing blanks (only blanks: a zero byte
// here is text), eight at a time: the pieces of a table line end in the padding
// of their columns.
int without_trailing_blanks(const char* text, int length)
{
    constexpr std::uint64_t kBlankWord = 0x2020202020202020ULL;
    while (length >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text + length - 8, sizeof word);
        if (word != kBlankWord) break;
        length -= 8;
    }
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

// WRILIN75 for a text part whose columns past text_length are known to be blank.
void write_template_line(int paragraphs, int line_number, int text_length);

// Column (1-based) of the last "#Z" of the line, 0 when none. The template's
// own "#Z" is the last one: values written into the line come before it.
// `last` is the line's last non-blank column: blanks hold no "#Z".
int find_tail(const char* line, int last)
{
    for (int c = last - 1; c >= 1; --c)
        if (line[c - 1] == '#' && line[c] == 'Z') return c;
    return 0;
}

// Writes the text of columns a to b of the text part.
void write_columns(int line_number, int a, int b, int mode)
{
    if (a < 1) a = 1;
    if (b > kTemplateLen) b = kTemplateLen;
    if (b < a) return;
    const char* text = RTFZUSTAND.text + a - 1;
    int length = b - a + 1;
    if (mode == 0) {
        write_line_piece(line_number, a, b, text, length, 0, a);
        return;
    }
    // Table cells: the piece without its blanks on either side (one blank
    // when it has nothing else).
    int lead = 0;
    while (lead < length && text[lead] == ' ') ++lead;
    const int end = lead + without_trailing_blanks(text + lead, length - lead);
    if (end == lead)
        write_line_piece(line_number, a, b, " ", 1, 1, a);
    else
        write_line_piece(line_number, a, b, text + lead, end - lead, 1, a + lead);
}

void write_codes(int line_number, int entry)
{
    const CellCodeEntry& e = ZEILENINFO[line_number - 1].entries[entry - 1];
    for (int i = 1; i <= e.ncodes && i <= kMaxCodes; ++i) RTF_WRITECODE(line_number, entry, i);
}

void write_text_paragraph(int line_number)
{
    const LineInfo& info = ZEILENINFO[line_number - 1];
    for (int m = 1; m <= info.nentries; ++m) {
        int p = info.entries[m - 1].position;
        int q = RTF_SUCHECE(line_number, m);
        if (m == 1 && p > 1) write_columns(line_number, 1, p - 1, 0);
        write_codes(line_number, m);
        if (p < 999 && q >= p) write_columns(line_number, p, q, 0);
    }
    if (info.nentries == 0 && g_end > 0) write_columns(line_number, 1, g_end, 0);
    RTF_SCHREIBRAUS(1, info.args[0]);
}

// Cuts the text part into cells at the bars; lowers the column count when the
// line has fewer cells. A bar inside a placeholder field is part of a value.
void RTF_SUCHETABSPALTEN(int line_number, int& columns, int end, int* starts)
{
    int cells = 1;
    starts[0] = 1;
    if (end > kTemplateLen) end = kTemplateLen;
    // Columns of the text part that lie in a placeholder field, marked once for the line.
    bool inField[kTemplateLen];
    if (end > 0) std::memset(inField, 0, static_cast<size_t>(end));
    if (line_number >= 1 && line_number <= kBlockLines) {
        const LineInfo& info = ZEILENINFO[line_number - 1];
        for (int f = 0; f < info.nfields && f < kMaxFields; ++f) {
            const int from = std::max<int>(info.fields[f].first, 1);
            const int to = std::min<int>(info.fields[f].last, end);
            if (from <= to) std::memset(inField + from - 1, 1, static_cast<size_t>(to - from + 1));
        }
    }
    char* const text = RTFZUSTAND.text;
    for (char* bar = end > 0 ? static_cast<char*>(std::memchr(text, '|', static_cast<size_t>(end))) : nullptr;
         bar != nullptr;
         bar = static_cast<char*>(std::memchr(bar + 1, '|', static_cast<size_t>(text + end - bar - 1)))) {
        const int c = static_cast<int>(bar - text) + 1;
        if ((c > 1 && text[c - 2] == '{') || inField[c - 1]) continue;
        *bar = ' ';
        if (cells >= columns) {
            char message[80];
            std::snprintf(message, sizeof message, " Fehler in SucheTabSpalten in Zeile %3d    iAnf%5d", line_number,
                          RTFEINSTELLUNGEN.first_id);
            F_RTFSTOP(message);
        }
        starts[cells++] = c;
    }
    if (cells < columns) {
        columns = cells;
        ++g_layout;
    }
}

void write_table_row(int line_number)
{
    const LineInfo& info = ZEILENINFO[line_number - 1];
    int given = 0;
    double widths[kMaxColumns];
    int align[kMaxColumns];
    for (int j = 2; j <= kMaxArguments; ++j) {
        int a = info.args[j - 1];
        if (a == 0) continue;
        widths[given] = (a < 0 ? -a : a) * 0.1;
        align[given] = a < 0 ? 10 : 11;
        ++given;
    }
    if (given > 0) {
        ++g_layout;
        g_columns = given;
        std::memcpy(g_widths, widths, sizeof(double) * static_cast<size_t>(given));
        std::memcpy(g_align, align, sizeof(int) * static_cast<size_t>(given));
    }
    RTF_SUCHETABSPALTEN(line_number, g_columns, g_end, g_starts);
    IR_TDEF(g_columns, g_widths);
    // Heading rows (directive 11) repeat at the top of every page the table runs on.
    if (info.vertical == 11) mark_header_row();
    IR_TFRM(info.args[0]);
    const RowPieces pieces;
    for (int c = 1; c <= g_columns; ++c) {
        F_RTFALIGN(g_align[c - 1]);
        int s = g_starts[c - 1];
        int e = c < g_columns ? g_starts[c] - 1 : g_end;
        bool any = false;
        int current = s;
        for (int m = 1; m <= info.nentries; ++m) {
            int p = info.entries[m - 1].position;
            if (p < s || p > e) continue;
            any = true;
            if (p - 1 >= current) write_columns(line_number, current, p - 1, 1);
            write_codes(line_number, m);
            current = p;
        }
        if (any) {
            if (e >= current) write_columns(line_number, current, e, 1);
        } else if (e >= s) {
            write_columns(line_number, s, e - s + 1 > 255 ? s + 254 : e, 1);
        }
        RTF_SCHREIBRAUS(2, info.args[0]);
    }
    if (info.args[0] > 10) RTF_NEWPARAGRAPH(1);
}

}  // namespace

void reset_table_layout()
{
    ++g_layout;
    g_columns = 0;
    g_end = 0;
    std::fill(std::begin(g_widths), std::end(g_widths), 0.0);
    std::fill(std::begin(g_align), std::end(g_align), 0);
    std::fill(std::begin(g_starts), std::end(g_starts), 0);
}

int RTF_SUCHECE(int line_number, int entry)
{
    if (line_number < 1 || line_number > kBlockLines) return 0;
    const LineInfo& info = ZEILENINFO[line_number - 1];
    int limit = g_end;
    if (info.vcolumn > 0 && limit > info.vcolumn - 1) limit = info.vcolumn - 1;
    if (entry < info.nentries) {
        int next = info.entries[entry].position - 1;
        return next < limit ? next : limit;
    }
    return limit;
}

void WRILIN(int paragraphs)
{
    if (report_no_output()) return;
    int n = last_non_blank(ZEILE, kLineLength);
    if (n > kPlainLineLen) n = kPlainLineLen;
    if (n < 1) n = 1;
    char line[kPlainLineLen];
    std::memcpy(line, ZEILE, static_cast<size_t>(n));
    DRUZLKOR(std::span<char>(line, static_cast<size_t>(n)));
    // A plain line is text (a free text or a caption), never report code.
    IR_WRITE(report_escape_text(std::string_view(line, static_cast<size_t>(n))));
    RTF_NEWPARAGRAPH(paragraphs);
}

void WRILIN74(int paragraphs, int, int)
{
    if (report_no_output()) return;
    int last = last_non_blank(ZEILE, kLineLength);
    if (last > 0) {
        int z = find_tail(ZEILE, last);
        if (z == 0) {
            WRILIN(paragraphs);
        } else {
            int v = 0;
            for (int c = z + 2; c < last; ++c)  // a "#V" ends at the last non-blank at the latest
                if (ZEILE[c - 1] == '#' && ZEILE[c] == 'V') {
                    v = c;
                    break;
                }
            int stop = v > 0 ? v - 1 : (z + 5 < last ? z + 5 : last);
            int to = stop >= z + 4 ? z + 4 : stop;
            int number = 0;
            bool ok = to >= z + 2 && read_tail_number(ZEILE + z + 1, to - z - 1, number) && number >= 1 &&
                      number <= kBlockLines;
            // A template's tail (checked when the block was loaded) ends the line
            // with a line number of the block. Anything else after a "#Z" is text
            // a user typed, and the line is written as a plain line.
            if (!ok || (v == 0 && last > z + 4)) {
                WRILIN(paragraphs);
            } else {
                std::memset(RTFZUSTAND.text, ' ', sizeof RTFZUSTAND.text);
                std::memcpy(RTFZUSTAND.text, ZEILE, static_cast<size_t>(z - 1));
                write_template_line(paragraphs, number, z - 1);
            }
        }
    }
    std::memset(ZEILE, ' ', sizeof ZEILE);
}

uint32_t table_layout_generation() { return g_layout; }

void write_line_keeping_row(int paragraphs, KeptTableRow& row)
{
    row = KeptTableRow{};
    // Text left in the cell buffer would become part of the first cell.
    if (report_no_output() || RTFZUSTAND.used != 0) {
        WRILIN74(paragraphs);
        return;
    }
    const uint32_t marks = marked_pieces_written();
    g_line = 0;
    keep_library_calls(&row);
    try {
        WRILIN74(paragraphs);
    } catch (...) {
        keep_library_calls(nullptr);
        throw;
    }
    keep_library_calls(nullptr);
    const bool table_row = g_line >= 1 && g_line <= kBlockLines && ZEILENINFO[g_line - 1].vertical >= 11 &&
                           ZEILENINFO[g_line - 1].vertical <= 14;
    if (!row.usable() || !table_row || marked_pieces_written() != marks || RTFZUSTAND.used != 0) {
        row = KeptTableRow{};
        return;
    }
    row.line = g_line;
    row.first_id = RTFEINSTELLUNGEN.first_id;
    row.layout = g_layout;
    row.text_end = g_end;
    row.library_row = keep_last_table_row();
}

bool repeat_kept_row(const KeptTableRow& row)
{
    if (!row.usable() || row.first_id != RTFEINSTELLUNGEN.first_id || row.layout != g_layout || RTFZUSTAND.used != 0 ||
        line_has_marks(row.line))
        return false;
    if (report_no_output()) return true;  // as WRILIN74: nothing written, nothing changed
    const bool repeated = row.library_row > 0 && repeat_table_row(row.library_row) > 0;
    for (const KeptTableRow::Call& call : repeated ? std::span<const KeptTableRow::Call>() : row.calls) {
        switch (call.op) {
        case 'D':
            IR_TDEF(call.value, row.widths.data() + call.from);
            break;
        case 'H':
            mark_header_row();
            break;
        case 'F':
            IR_TFRM(call.value);
            break;
        default:
            IR_TT(std::string_view(row.texts).substr(call.from, call.to - call.from));
            break;
        }
    }
    // The writer's state as the line leaves it.
    g_line = row.line;
    g_end = row.text_end;
    RTFZUSTAND.open_groups = 0;
    std::memset(RTFZUSTAND.text, ' ', sizeof RTFZUSTAND.text);
    std::memset(ZEILE, ' ', sizeof ZEILE);
    return true;
}

void WRILIN75(int paragraphs, int line_number, int /*mode*/)
{
    if (report_no_output()) return;
    write_template_line(paragraphs, line_number, kTemplateLen);
}

namespace {

void write_template_line(int paragraphs, int line_number, int text_length)
{
    if (line_number < 1 || line_number > kBlockLines) {
        char message[64];
        std::snprintf(message, sizeof message, " Fehler in Wrilin75 in Zeile %d", line_number);
        F_RTFSTOP(message);
    }
    g_line = line_number;
    g_end = last_non_blank(RTFZUSTAND.text, text_length);
    // Nothing past the last non-blank can need a leading zero.
    DRUZLKOR(std::span<char>(RTFZUSTAND.text, static_cast<size_t>(g_end)));
    const LineInfo& info = ZEILENINFO[line_number - 1];
    RTFZUSTAND.open_groups = 0;
    switch (info.vertical) {
    case 0:
    case 1:
    case 2:
    case 32:
    case 42:
        write_text_paragraph(line_number);
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        write_table_row(line_number);
        break;
    case 15:
        F_RTFENDTABLE();
        break;
    case 31:
        F_RTFBEGINFOOTER();
        break;
    case 33:
        F_RTFENDFOOTER();
        break;
    case 41:
        F_RTFBEGINHEADER();
        break;
    case 43:
        F_RTFENDHEADER();
        break;
    default:
        break;
    }
    RTF_NEWPARAGRAPH(paragraphs - 1);
    std::memset(RTFZUSTAND.text, ' ', sizeof RTFZUSTAND.text);
}

}  // namespace
