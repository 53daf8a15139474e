// RTF control-word primitives: each appends one fixed control text to the
// paragraph or cell being assembled, or hands a paragraph to the report
// library.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "report.h"

namespace {

void Append(std::string_view text) { RTFWRITETABTEXT(text.data(), static_cast<int>(text.size())); }

void append_numbered(const char* word, int number)
{
    std::string text = word + std::to_string(number) + " ";
    RTFWRITETABTEXT(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void F_RTFSETFONT(int font) { append_numbered("\\f", font); }
void F_RTFSETFONTSIZE(int points) { append_numbered("\\fs", 2 * points); }
void F_RTFCOLOR(int colour) { append_numbered("\\cf", colour); }
void F_RTFBEGINBOLD() { Append("\\b "); }
void F_RTFENDBOLD() { Append("\\b0"); }
void F_RTFBEGINITALIC() { Append("\\i"); }
void F_RTFENDITALIC() { Append("\\i0"); }
void F_RTFBEGINUNDERLINE() { Append("\\ul"); }
void F_RTFENDUNDERLINE() { Append("\\ul0"); }

void F_RTFALIGN(int kind)
{
    switch (kind) {
    case 10:
        Append("\\ql ");
        break;
    case 11:
        Append("    ");
        break;
    case 12:
        Append("\\qc ");
        break;
    case 13:
        Append("\\qj ");
        break;
    default:
        break;
    }
}

void F_RTFBORDER(int side)
{
    if (side & 1) Append("\\brdrt\\brdrs ");
    if (side & 2) Append("\\brdrb\\brdrs ");
    if (side & 4) Append("\\brdrl\\brdrs ");
    if (side & 8) Append("\\brdrr\\brdrs ");
}

void F_RTFBEGINSHADING(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "\\shading%4d", value);
    Append(text);
}

void F_RTFENDSHADING() { Append("\\shading0"); }

void F_RTFHOCHTIEF(int kind)
{
    if (kind == 1)
        Append("\\super ");
    else if (kind == 2)
        Append("\\sub ");
    else if (kind == 0)
        Append(" \\nosupersub ");
}

void F_RTFEINSCHUB(int kind)
{
    if (kind == 1) {
        Append("{");
        ++RTFZUSTAND.open_groups;
    } else if (kind == 2 && RTFZUSTAND.open_groups > 0) {
        Append("}");
        --RTFZUSTAND.open_groups;
    }
}

void F_RTFBEGINFOOTNOTE() { Append("{\\ftnbj\\cs16\\super\\chftn{\\footnote{\\cs16\\super\\chftn}\\fs20\\r\\n"); }
void F_RTFENDFOOTNOTE() { Append("}}\\r\\n"); }
void F_RTFNEWPARAGRAPH() { IR_ABSC(0, " "); }
void F_RTFBEGINHEADER() { IR_ABSC(0, "{\\header "); }
void F_RTFENDHEADER() { IR_ABSC(0, "}\\r\\n"); }
void F_RTFBEGINFOOTER() { IR_ABSC(0, "{\\footer "); }
void F_RTFENDFOOTER() { IR_ABSC(0, "}\\r\\n"); }
void F_RTFENDTABLE() { IR_TEND(); }
