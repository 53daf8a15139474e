// RTF control-word primitives: each appends one fixed control text to the
// paragraph or cell being assembled, or hands a paragraph to the report
// library.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "report.h"

namespace {

void append_text(std::string_view text) { RTFWRITETABTEXT(text.data(), static_cast<int>(text.size())); }

void append_numbered(const char* word, int number)
{
    std::string text = word + std::to_string(number) + " ";
    RTFWRITETABTEXT(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void F_RTFSETFONT(int font) { append_numbered("\\f", font); }
void F_RTFSETFONTSIZE(int points) { append_numbered("\\fs", 2 * points); }
void F_RTFCOLOR(int colour) { append_numbered("\\cf", colour); }
void F_RTFBEGINBOLD() { append_text("\\b "); }
void F_RTFENDBOLD() { append_text("\\b0"); }
void F_RTFBEGINITALIC() { append_text("\\i"); }
void F_RTFENDITALIC() { append_text("\\i0"); }
void F_RTFBEGINUNDERLINE() { append_text("\\ul"); }
void F_RTFENDUNDERLINE() { append_text("\\ul0"); }

void F_RTFALIGN(int kind)
{
    switch (kind) {
    case 10:
        append_text("\\ql ");
        break;
    case 11:
        append_text("    ");
        break;
    case 12:
        append_text("\\qc ");
        break;
    case 13:
        append_text("\\qj ");
        break;
    default:
        break;
    }
}

void F_RTFBORDER(int side)
{
    if (side & 1) append_text("\\brdrt\\brdrs ");
    if (side & 2) append_text("\\brdrb\\brdrs ");
    if (side & 4) append_text("\\brdrl\\brdrs ");
    if (side & 8) append_text("\\brdrr\\brdrs ");
}

void F_RTFBEGINSHADING(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "\\shading%4d", value);
    append_text(text);
}

void F_RTFENDSHADING() { append_text("\\shading0"); }

void F_RTFHOCHTIEF(int kind)
{
    if (kind == 1)
        append_text("\\super ");
    else if (kind == 2)
        append_text("\\sub ");
    else if (kind == 0)
        append_text(" \\nosupersub ");
}

void F_RTFEINSCHUB(int kind)
{
    if (kind == 1) {
        append_text("{");
        ++RTFZUSTAND.open_groups;
    } else if (kind == 2 && RTFZUSTAND.open_groups > 0) {
        append_text("}");
        --RTFZUSTAND.open_groups;
    }
}

void F_RTFBEGINFOOTNOTE() { append_text("{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}\\fs20\\r\\n"); }
void F_RTFENDFOOTNOTE() { append_text("}}\\r\\n"); }
void F_RTFNEWPARAGRAPH() { IR_ABSC(0, " "); }
void F_RTFBEGINHEADER() { IR_ABSC(0, "{\\header "); }
void F_RTFENDHEADER() { IR_ABSC(0, "}\\r\\n"); }
void F_RTFBEGINFOOTER() { IR_ABSC(0, "{\\footer "); }
void F_RTFENDFOOTER() { IR_ABSC(0, "}\\r\\n"); }
void F_RTFENDTABLE() { IR_TEND(); }
