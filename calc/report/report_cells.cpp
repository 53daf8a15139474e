// Cell codes, standard formats, cell text with colour marks and footnotes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "marked_texts.h"
#include "report.h"
#include "report_internal.h"

void RTF_ZEICHEN(int font, int size, int character)
{
    if (font > 0) F_RTFSETFONT(font);
    if (size > 0) F_RTFSETFONTSIZE(size);
    if (character > 0) {
        char c = static_cast<char>(character & 0xFF);
        RTFWRITETABTEXT(&c, 1);
    }
}

void RTF_WRITESTANDARD(int format)
{
    int s = format < 0 || format > 999 ? 1 : format;
    int h = s / 100, t = (s / 10) % 10, u = s % 10;
    static const int kBorder[10] = {0, 1, 2, 4, 8, 3, 0, 0, 0, 15};
    int border = kBorder[h];
    bool bold = t == 1 || t == 4 || t == 5 || t == 9;
    bool underline = t == 2 || t == 4 || t == 6 || t == 9;
    bool italic = t == 3 || t == 5 || t == 6 || t == 9;
    if (format <= 3) {
        RTF_SCHREIBRAUS(1, format);  // formats 0 to 3 end the paragraph in that style
        return;
    }
    if (border != 0 || bold || underline || italic) F_RTFEINSCHUB(1);
    if (u >= 4) F_RTFSETFONTSIZE(10 + 2 * (u - 4));
    if (bold) F_RTFBEGINBOLD();
    if (italic) F_RTFBEGINITALIC();
    if (underline) F_RTFBEGINUNDERLINE();
    if (border != 0) F_RTFBORDER(border);
}

void RTF_WRITECODE(int line_number, int entry, int code_index)
{
    if (line_number < 1 || line_number > kBlockLines || entry < 1 || entry > kMaxEntries || code_index < 1 ||
        code_index > kMaxCodes)
        return;
    const CellCode& cc = ZEILENINFO[line_number - 1].entries[entry - 1].codes[code_index - 1];
    int c = cc.code, a1 = cc.args[0], a2 = cc.args[1], a3 = cc.args[2];
    auto group = [] { F_RTFEINSCHUB(1); };
    if (c >= 0 && c <= 10) {
        group();
        if (c - 1 > 0) RTF_ZEICHEN(c - 1, 0, 0);
        return;
    }
    switch (c) {
    case 11:
        RTF_ZEICHEN(a1, 0, 0);
        group();
        RTF_ZEICHEN(a1, a2, a3);
        break;
    case 12:
        group();
        RTF_ZEICHEN(a1, 0, a2);
        break;
    case 13:
        group();
        RTF_ZEICHEN(0, a1, 0);
        break;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        group();
        RTF_ZEICHEN(0, 10 + 2 * (c - 14), 0);
        break;
    case 20:
        if (a1 > 0 || a2 > 0 || a3 > 0) group();
        if (a1 == 1) F_RTFBEGINBOLD();
        if (a2 == 1) F_RTFBEGINITALIC();
        if (a3 == 1) F_RTFBEGINUNDERLINE();
        if (a3 == 2) F_RTFENDUNDERLINE();
        if (a2 == 2) F_RTFENDITALIC();
        if (a1 == 2) F_RTFENDBOLD();
        break;
    case 21:
        group();
        F_RTFBEGINBOLD();
        break;
    case 22:
        group();
        F_RTFBEGINUNDERLINE();
        break;
    case 23:
        group();
        F_RTFBEGINITALIC();
        break;
    case 24:
        group();
        F_RTFBEGINBOLD();
        F_RTFBEGINUNDERLINE();
        break;
    case 25:
        group();
        F_RTFBEGINBOLD();
        F_RTFBEGINITALIC();
        break;
    case 26:
        group();
        F_RTFBEGINUNDERLINE();
        F_RTFBEGINITALIC();
        break;
    case 29:
        group();
        F_RTFBEGINBOLD();
        F_RTFBEGINUNDERLINE();
        F_RTFBEGINITALIC();
        break;
    case 30: {
        static const int kAlign[5] = {11, 11, 10, 12, 13};
        if (a1 >= 0 && a1 <= 4) F_RTFALIGN(kAlign[a1]);
        break;
    }
    case 31:
        F_RTFALIGN(11);
        break;
    case 32:
        F_RTFALIGN(10);
        break;
    case 33:
        F_RTFALIGN(12);
        break;
    case 34:
        F_RTFALIGN(13);
        break;
    case 40:
        RTF_WRITESTANDARD(a1);
        break;
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
        RTF_WRITESTANDARD(c - 40);
        break;
    case 51:
        F_RTFEINSCHUB(2);
        break;
    case 61:
        F_RTFBEGINFOOTNOTE();
        break;
    case 62:
        F_RTFENDFOOTNOTE();
        break;
    case 71:
        group();
        F_RTFBEGINSHADING(a1);
        break;
    case 72:
        F_RTFENDSHADING();
        break;
    case 81:
        group();
        F_RTFCOLOR(a1);
        break;
    case 90:
        group();
        F_RTFHOCHTIEF(0);
        break;
    case 91:
        group();
        F_RTFHOCHTIEF(1);
        break;
    case 92:
        group();
        F_RTFHOCHTIEF(2);
        break;
    case 93:
        group();
        F_RTFHOCHTIEF(a1);
        break;
    default:
        break;
    }
}

namespace {

// Characters a value must not carry as they stand: backslashes, braces and control characters.
constexpr auto kNeedsEscape = [] {
    std::array<bool, 256> needs{};
    for (int c = 0; c < 256; ++c) needs[std::size_t(c)] = c == '\\' || c == '{' || c == '}' || c < 0x20 || c == 0x7F;
    return needs;
}();

bool needs_escape(char c) { return kNeedsEscape[static_cast<unsigned char>(c)]; }

// Appends text[0..n) of which character i stands in column first_column + i;
// characters in placeholder fields are values and are escaped.
void append_with_fields(int line_number, const char* text, int n, int first_column)
{
    if (n <= 0) return;
    // Escaping changes only backslashes, braces and control characters: a
    // piece without any goes over as it stands, wherever its fields lie.
    if (n > kBufferLen || std::none_of(text, text + n, needs_escape)) {
        RTFWRITETABTEXT(text, n);  // (a piece longer than any cell is refused there)
        return;
    }
    // Which characters of the piece lie in a placeholder field, marked field by field.
    bool inField[kBufferLen];
    std::memset(inField, 0, static_cast<size_t>(n));
    bool anyField = false;
    if (line_number >= 1 && line_number <= kBlockLines) {
        const LineInfo& info = ZEILENINFO[line_number - 1];
        for (int f = 0; f < info.nfields && f < kMaxFields; ++f) {
            const int from = std::max(int(info.fields[f].first) - first_column, 0);
            const int to = std::min(int(info.fields[f].last) - first_column, n - 1);
            if (from > to) continue;
            std::memset(inField + from, 1, static_cast<size_t>(to - from + 1));
            anyField = true;
        }
    }
    if (!anyField) {
        RTFWRITETABTEXT(text, n);
        return;
    }
    char out[2 * kBufferLen];  // each character at most doubled by its escape
    int used = 0;
    for (int i = 0; i < n; ++i) {
        char c = text[i];
        if (inField[i]) {
            unsigned char u = static_cast<unsigned char>(c);
            if (c == '\\' || c == '{' || c == '}') out[used++] = '\\';
            if ((u < 0x20 || u == 0x7F) && !sys::is_lost_character_mark(c)) c = ' ';
        }
        out[used++] = c;
    }
    RTFWRITETABTEXT(out, used);
}

uint32_t g_marked_pieces = 0;  // marked_pieces_written

// The walk over a line's fields, kept from one piece of a row to the next
// while a RowPieces lives: the line, the last column of the piece before and
// the field its walk stopped at. Every field before that one starts at or
// before that column.
struct FieldWalk {
    bool active = false;
    int line = 0;
    int to = 0;
    int next = 0;
};
FieldWalk g_walk;

// True when the footnote of field f (0-based) holds text. Nearly all are blank:
// one comparison with a blank line answers those.
bool footnote_set(int f)
{
    static const std::string blank(kFootnoteLen, ' ');
    const char* note = RTFZUSTAND.footnotes[f];
    if (std::memcmp(note, blank.data(), kFootnoteLen) == 0) return false;
    return trimmed_length(note, kFootnoteLen) > 0;
}

}  // namespace

uint32_t marked_pieces_written() { return g_marked_pieces; }

RowPieces::RowPieces() { g_walk = FieldWalk{true, 0, 0, 0}; }

RowPieces::~RowPieces() { g_walk = FieldWalk{}; }

bool line_has_marks(int line_number)
{
    if (line_number < 1 || line_number > kBlockLines) return false;
    const LineInfo& info = ZEILENINFO[line_number - 1];
    const int fields = std::min<int>(info.nfields, kMaxFields);
    for (int f = 0; f < fields; ++f)
        if (info.fields[f].colour > 0) return true;
    // The footnotes of the line's fields lie side by side: nearly always all blank.
    static const std::string blank(std::size_t(kMaxFields) * kFootnoteLen, ' ');
    if (fields == 0 || std::memcmp(RTFZUSTAND.footnotes[0], blank.data(), std::size_t(fields) * kFootnoteLen) == 0)
        return false;
    for (int f = 0; f < fields; ++f)
        if (footnote_set(f)) return true;
    return false;
}

void write_line_piece(int line_number, int from, int to, const char* text, int length, int mode, int first_text_column)
{
    if (length <= 0 || line_number < 1 || line_number > kBlockLines) return;
    LineInfo& info = ZEILENINFO[line_number - 1];
    int footnotes[kMaxFields];
    int nfoot = 0;
    int mark_start[kMaxFields], mark_code[kMaxFields];
    int nmark = 0;
    // The fields of a line lie in the order of their columns (the loader finds
    // them from left to right): none after the first one past the piece. The
    // fields a piece of the same row left of this one passed start before it.
    int f = 0;
    if (g_walk.active && g_walk.line == line_number && from > g_walk.to) f = g_walk.next;
    for (; f < info.nfields && f < kMaxFields; ++f) {
        PlaceholderField& field = info.fields[f];
        if (field.first > to) break;
        if (field.first < from) continue;
        if (footnote_set(f)) footnotes[nfoot++] = f + 1;
        if (field.colour > 0) {
            mark_start[nmark] = field.first - from + 1;
            mark_code[nmark] = field.colour;
            ++nmark;
            field.colour = 0;
        }
    }
    if (g_walk.active) {
        g_walk.line = line_number;
        g_walk.to = to;
        g_walk.next = f;
    }
    if (nfoot > 0 || nmark > 0) ++g_marked_pieces;
    // The value and then its footnotes. (Cutting the text at to - from, as the
    // column arithmetic would, puts the mark before the last character of a
    // value that fills its cell.)
    if (nfoot > 0) F_RTFCOLOR(2);
    if (mode == 1) {
        for (int m = 0; m < nmark; ++m) {
            if (mark_start[m] < 1) continue;
            char word[24];  // room for any colour number; six characters are written
            if (mark_code[m] == 6)
                std::snprintf(word, sizeof word, "%-6s", "\\b");
            else
                std::snprintf(word, sizeof word, "%-6s", ("\\cf" + std::to_string(mark_code[m])).c_str());
            RTFWRITETABTEXT(word, 6);
            break;
        }
    }
    append_with_fields(line_number, text, length, first_text_column);
    for (int k = 0; k < nfoot; ++k) RTF_WRITEFOOTNOTE(footnotes[k]);
}

void RTFWRITETABTEXT1(int line_number, int from, int to, const char* text, int length, int mode)
{
    write_line_piece(line_number, from, to, text, length, mode, from);
}

void RTF_WRITEFOOTNOTE(int field)
{
    if (report_no_output()) return;
    if (field < 1 || field > kMaxFields) return;
    char* note = RTFZUSTAND.footnotes[field - 1];
    int n = trimmed_length(note, kFootnoteLen);
    if (n > 99) n = 99;
    if (n > 0) {
        std::string text = " " + report_escape_text(std::string_view(note, static_cast<size_t>(n)));
        F_RTFBEGINFOOTNOTE();
        RTFWRITETABTEXT(text.data(), static_cast<int>(text.size()));
        F_RTFENDFOOTNOTE();
    }
    std::memset(note, ' ', kFootnoteLen);
}
