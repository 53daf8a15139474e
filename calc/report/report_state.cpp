// Writer state and output buffer of the report writer.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "check_verdicts.h"
#include "marked_texts.h"
#include "messages.h"
#include "report.h"
#include "report_internal.h"
#include "session.h"

char ZEILE[kLineLength];
char ZEILENPUFFER[kBlockLines][kTemplateLen];
LineInfo ZEILENINFO[kBlockLines];
RtfState RTFZUSTAND;
RtfSettings RTFEINSTELLUNGEN;

void reset_report_state()
{
    reset_failed_checks();
    reset_cited_combinations();
    set_template_symbols({});  // the templates' own symbols until the run knows its code
    forget_report_opening();
    RTFZUSTAND = RtfState{};
    RTFEINSTELLUNGEN = RtfSettings{};
    std::fill(std::begin(ZEILENINFO), std::end(ZEILENINFO), LineInfo{});
    std::memset(ZEILE, ' ', sizeof ZEILE);
    std::memset(ZEILENPUFFER, ' ', sizeof ZEILENPUFFER);
    std::memset(RTFZUSTAND.footnotes, ' ', sizeof RTFZUSTAND.footnotes);
    std::memset(RTFZUSTAND.text, ' ', sizeof RTFZUSTAND.text);
    std::memset(RTFZUSTAND.buffer, ' ', sizeof RTFZUSTAND.buffer);
    std::memset(RTFEINSTELLUNGEN.section, ' ', sizeof RTFEINSTELLUNGEN.section);
    reset_table_layout();
    reset_loaded_block();
    forget_template_translations();
}

namespace {

// The start value before the first run, so that nothing reads uninitialised text.
const bool kBlankAtLoad = (reset_report_state(), true);

}  // namespace

int report_no_output() { return SITZUNG.noOutput == 1 ? 1 : 0; }

void RTF_INIT2(int, int /*style*/, int, int /*separator*/, std::string_view /*program_code*/,
               const void* module_instance)
{
    // Only the descriptor style 0 and the separator "|" exist in this system.
    (void)kBlankAtLoad;
    RTFEINSTELLUNGEN.module = module_instance;
    RTFEINSTELLUNGEN.first_id = 0;
    std::memset(ZEILE, ' ', sizeof ZEILE);
    std::memset(RTFZUSTAND.footnotes, ' ', sizeof RTFZUSTAND.footnotes);
    std::memset(RTFZUSTAND.text, ' ', sizeof RTFZUSTAND.text);
    std::memset(RTFZUSTAND.buffer, ' ', sizeof RTFZUSTAND.buffer);
    RTFZUSTAND.used = 0;
    RTFZUSTAND.open_groups = 0;
    // Every run starts with its report closed: a stop before the opening must
    // not write into the report of an earlier run.
    RTFZUSTAND.open_status = 0;
    // Nor does a colour mark or a line left from a run that stopped midway.
    std::memset(ZEILENPUFFER, ' ', sizeof ZEILENPUFFER);
    std::memset(ZEILENINFO, 0, sizeof ZEILENINFO);
    reset_table_layout();
}

void RTF_INIT(int a, int style, int b, int separator, std::string_view program_code)
{
    RTF_INIT2(a, style, b, separator, program_code, RTFEINSTELLUNGEN.module);
}

void RTFWRITETABTEXT(const char* text, int length)
{
    if (length <= 0) return;
    if (RTFZUSTAND.used + length > kBufferLen) F_RTFSTOP("Fehler bei RTFWriteTabText");
    std::memcpy(RTFZUSTAND.buffer + RTFZUSTAND.used, text, static_cast<size_t>(length));
    RTFZUSTAND.used += length;
}

void RTFJUSTTEXT(char* text, int& length)
{
    int first = 0;
    while (first < length && text[first] == ' ') ++first;
    if (first > 0 && first < length) {
        std::memmove(text, text + first, static_cast<size_t>(length - first));
        std::memset(text + length - first, ' ', static_cast<size_t>(first));
    }
    int n = length;
    while (n > 0 && text[n - 1] == ' ') --n;
    if (n == 0) {
        if (length > 0) text[0] = ' ';
        n = 1;
    }
    length = n;
}

void RTF_SCHREIBRAUS(int kind, int style)
{
    while (RTFZUSTAND.open_groups > 0) F_RTFEINSCHUB(2);
    if (kind == 1) {
        int paragraph_style = style;
        if (style >= 100) {
            paragraph_style = style - 100;
            static const char kKeepEnd[] = " \\keepend";
            RTFWRITETABTEXT(kKeepEnd, static_cast<int>(sizeof kKeepEnd - 1));
        }
        if (RTFZUSTAND.used >= 1) IR_ABSC(paragraph_style, std::string_view(RTFZUSTAND.buffer, RTFZUSTAND.used));
    } else if (kind == 2) {
        IR_TT(std::string_view(RTFZUSTAND.buffer, static_cast<size_t>(RTFZUSTAND.used)));
    }
    // The buffer's text is its used part: what lies past it is never read, so
    // the handed text need not be blanked.
    RTFZUSTAND.used = 0;
}

std::string report_escape_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if ((u < 0x20 || u == 0x7F) && !sys::is_lost_character_mark(c)) {
            out += ' ';  // a mark of a position's text goes on to the report library
        } else {
            out += c;
        }
    }
    return out;
}
