// RTF writer: the header tables, then the text with format changes written
// as differences to the running format, paragraphs ending in "\par" and a
// line end, table rows as \trowd ... \row.
//
// Numbered paragraphs are written twice over: the paragraph's own numbering
// group ({\*\pn ...}, what rich-edit controls and this reader take) and a
// list of the list table (\lsN), which word processors number by; each block
// of consecutive paragraphs of one numbering kind is a list of its own, so
// that a later block starts again at 1 (a, i, ...). The \ls word follows the
// {\*\pn} group: a reader that knows both lets the later one win. The list
// tables follow the generator group, so that a report part cut there from
// its sheet keeps them.
#include "rtf_document.h"

#include <map>

namespace rtf {

namespace {

std::string number_word(const char* word, int v) { return std::string(word) + std::to_string(v); }

bool numbered(const ParaFormat& p) { return p.numbering > 0 && p.numbering <= 6; }

// The list level of a numbering kind: its number format (\levelnfc: 23
// bullet, 0 1 2 3, 4 a b c, 3 A B C, 2 i ii iii, 1 I II III) and its text
// (a bullet, or the number followed by a period).
std::string list_level(int kind, int tab)
{
    static const int kFormat[] = {0, 23, 0, 4, 3, 2, 1};
    const int format = kFormat[kind];
    std::string level = number_word("{\\listlevel\\levelnfc", format) + number_word("\\levelnfcn", format) +
                        "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
    level +=
        kind == 1 ? "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}" : "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}";
    if (tab > 0) level += number_word("\\fi-", tab) + number_word("\\li", tab);
    return level + "}";
}

// The lists of the numbered blocks of [start, end): the kind and tab of each
// list (list N is \lsN), and the list of each numbered paragraph's start.
struct ListPlan {
    std::vector<const ParaFormat*> lists;
    std::map<size_t, int> list_at;

    ListPlan(const Document& d, size_t start, size_t end)
    {
        const ParaFormat* previous = nullptr;
        bool at_start = true;
        for (size_t i = start; i < end; ++i) {
            const char32_t c = d.elements[i].ch;
            if (c == kRowMark) {
                at_start = true;
                continue;
            }
            if (at_start) {
                const ParaFormat& p = d.para_at(i);
                const ParaFormat* kind = numbered(p) ? &p : nullptr;
                if (kind && (!previous || previous->numbering != kind->numbering)) lists.push_back(kind);
                if (kind) list_at[i] = static_cast<int>(lists.size());
                previous = kind;
                at_start = false;
            }
            if (c == kParagraphMark || c == kCellMark) at_start = true;
        }
    }

    std::string tables() const
    {
        if (lists.empty()) return {};
        std::string table = "{\\*\\listtable", overrides = "{\\*\\listoverridetable";
        for (size_t n = 1; n <= lists.size(); ++n) {
            const int id = static_cast<int>(n);
            table += number_word("{\\list\\listtemplateid", id) + "\\listsimple1" +
                     list_level(lists[n - 1]->numbering, lists[n - 1]->numbering_tab) +
                     number_word("{\\listname ;}\\listid", id) + "}";
            overrides += number_word("{\\listoverride\\listid", id) + number_word("\\listoverridecount0\\ls", id) + "}";
        }
        return table + "}\r\n" + overrides + "}\r\n";
    }
};

std::string para_words(const ParaFormat& p, int list)
{
    std::string out = "\\pard";
    if (p.in_table) out += "\\intbl";
    if (p.style != 0) out += number_word("\\s", p.style);
    static const char* const kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    if (p.align > 0 && p.align < 4) out += kAlign[p.align];
    if (p.left) out += number_word("\\li", p.left);
    if (p.right) out += number_word("\\ri", p.right);
    if (p.first) out += number_word("\\fi", p.first);
    if (p.before) out += number_word("\\sb", p.before);
    if (p.after) out += number_word("\\sa", p.after);
    if (p.line) out += number_word("\\sl", p.line) + number_word("\\slmult", p.line_mult);
    if (numbered(p)) {
        static const char* const kKind[] = {"",
                                            "\\pnlvlblt",
                                            "\\pnlvlbody\\pndec",
                                            "\\pnlvlbody\\pnlcltr",
                                            "\\pnlvlbody\\pnucltr",
                                            "\\pnlvlbody\\pnlcrm",
                                            "\\pnlvlbody\\pnucrm"};
        out += std::string("{\\*\\pn") + kKind[p.numbering] + number_word("\\pnindent", p.numbering_tab) +
               (p.numbering == 1 ? "{\\pntxtb\\'b7}}" : "\\pnstart1{\\pntxta .}}");
        if (list > 0) out += number_word("\\ls", list) + "\\ilvl0";
    }
    out += p.extra;
    return out;
}

class Writer {
public:
    explicit Writer(const Document& doc) : d_(doc) {}
    std::string run(size_t start, size_t end);

private:
    const Document& d_;
    std::string out_;
    CharFormat cur_;
    bool need_delimiter_ = false;

    void words(const std::string& w)
    {
        if (w.empty()) return;
        out_ += w;
        need_delimiter_ = true;
    }
    void switch_format(const CharFormat& f);
    void character(char32_t c, const CharFormat& f);
    void row_definition(size_t from, size_t end);
};

void Writer::switch_format(const CharFormat& f)
{
    std::string w;
    if (f.font != cur_.font) w += number_word("\\f", d_.fonts[static_cast<size_t>(f.font)].number);
    if (f.size != cur_.size) w += number_word("\\fs", f.size);
    if (f.colour != cur_.colour) w += number_word("\\cf", f.colour);
    if (f.bold != cur_.bold) w += f.bold ? "\\b" : "\\b0";
    if (f.italic != cur_.italic) w += f.italic ? "\\i" : "\\i0";
    if (f.underline != cur_.underline || f.wave != cur_.wave)
        w += f.underline ? "\\ul" : f.wave ? "\\ulwave" : "\\ulnone";
    if (f.hidden != cur_.hidden) w += f.hidden ? "\\v" : "\\v0";
    if (f.script != cur_.script) w += f.script == 1 ? "\\sub" : f.script == 2 ? "\\super" : "\\nosupersub";
    words(w);
    cur_ = f;
}

void Writer::character(char32_t c, const CharFormat& f)
{
    static const char* hex = "0123456789abcdef";
    const bool symbol = d_.fonts[static_cast<size_t>(f.font)].charset == 2;
    auto byte = [&](int b) {
        out_ += "\\'";
        out_ += hex[(b >> 4) & 15];
        out_ += hex[b & 15];
        need_delimiter_ = false;
    };
    if (c == U'\\' || c == U'{' || c == U'}') {
        out_ += '\\';
        out_ += static_cast<char>(c);
        need_delimiter_ = false;
        return;
    }
    if (c == U'\t') return words("\\tab");
    if (c == kLineBreak) return words("\\line");
    if (c == kPageBreak) return words("\\page");
    if (symbol && c < 0x100 && c >= 0x80) return byte(static_cast<int>(c));
    if (c >= 0x20 && c < 0x80) {
        if (need_delimiter_) out_ += ' ';
        out_ += static_cast<char>(c);
        need_delimiter_ = false;
        return;
    }
    if (const int b = to_cp1252(c); b >= 0x80) return byte(b);
    if (c < 0x20) return;  // other control characters are not written
    const int v = c > 0xFFFF ? '?' : static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(c)));
    out_ += "\\u" + std::to_string(v) + "?";
    need_delimiter_ = false;
}

// The row definition of the row that holds `from`: that of its row mark.
void Writer::row_definition(size_t from, size_t end)
{
    size_t i = from;
    while (i < end && d_.elements[i].ch != kRowMark) ++i;
    RowDef def;
    if (i < end && d_.elements[i].extra >= 0) def = d_.rows[static_cast<size_t>(d_.elements[i].extra)];
    std::string w = "\\trowd" + def.controls;
    for (const CellDef& c : def.cells) w += c.controls + number_word("\\cellx", c.edge);
    words(w);
}

std::string Writer::run(size_t start, size_t end)
{
    out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff" + std::to_string(d_.fonts.empty() ? 0 : d_.fonts[0].number) +
           "\\deflang1031\r\n{\\fonttbl";
    for (const Font& f : d_.fonts)
        out_ += "{\\f" + std::to_string(f.number) + f.family + f.extra + "\\fcharset" + std::to_string(f.charset) +
                " " + f.name + ";}";
    out_ += "}\r\n{\\colortbl ;";
    for (size_t i = 1; i < d_.colours.size(); ++i) {
        const Colour& c = d_.colours[i];
        out_ += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
                std::to_string(c.blue) + ";";
    }
    out_ += "}\r\n";
    if (!d_.stylesheet.empty()) out_ += d_.stylesheet + "\r\n";
    out_ += std::string(kGeneratorGroupStart) + kGeneratorTag + ";}";
    // after the generator group, where a report part is cut from its sheet
    end = std::min(end, d_.elements.size());
    const ListPlan lists(d_, start, end);
    out_ += lists.tables();
    out_ += d_.doc_controls;
    for (const std::string& g : d_.header_groups) out_ += g + "\r\n";
    out_ += "\\viewkind4\\uc1";
    need_delimiter_ = true;
    // the running format starts as \plain would set it
    cur_ = CharFormat{};
    cur_.font = 0;
    words(number_word("\\f", d_.fonts.empty() ? 0 : d_.fonts[0].number) + "\\fs24");
    bool at_paragraph_start = true;
    bool row_open = false;
    for (size_t i = start; i < end; ++i) {
        const Element& e = d_.elements[i];
        const CharFormat& f = d_.char_formats[static_cast<size_t>(e.cf)];
        if (e.ch == kRowMark) {
            if (!row_open) row_definition(i, d_.elements.size());
            words("\\row");
            out_ += "\r\n";
            need_delimiter_ = false;
            row_open = false;
            at_paragraph_start = true;
            continue;
        }
        if (at_paragraph_start) {
            const ParaFormat& p = d_.para_at(i);
            if (p.in_table && !row_open) {
                row_definition(i, d_.elements.size());
                row_open = true;
            }
            const auto list = lists.list_at.find(i);
            words(para_words(p, list == lists.list_at.end() ? 0 : list->second));
            at_paragraph_start = false;
        }
        switch_format(f);
        if (e.ch == kParagraphMark) {
            words("\\par");
            out_ += "\r\n";
            need_delimiter_ = false;
            at_paragraph_start = true;
        } else if (e.ch == kCellMark) {
            words("\\cell");
            at_paragraph_start = i + 1 < end && d_.elements[i + 1].ch != kRowMark;
            if (!at_paragraph_start) continue;
        } else if (e.ch == kObjectMark && e.extra >= 0) {
            const std::string& object = d_.objects[static_cast<size_t>(e.extra)];
            out_ += object;
            need_delimiter_ = !object.empty() && object.back() != '}';  // section words want a delimiter
        } else {
            character(e.ch, f);
        }
    }
    if (row_open) words("\\row");
    out_ += "}\r\n";
    return out_;
}

}  // namespace

std::string write_rtf(const Document& doc) { return Writer(doc).run(0, doc.size()); }

std::string write_rtf(const Document& doc, size_t start, size_t end) { return Writer(doc).run(start, end); }

}  // namespace rtf
