// The end of a run's report: the checks not met, in a section of their own and
// in the run's result.
#include <string>
#include <string_view>

#include "check_verdicts.h"
#include "ftnrt.h"
#include "kvdom.h"
#include "kvrdom.h"
#include "report.h"
#include "sections_common.h"

namespace {

// The report's text of a UTF-8 line: code page 1252, escaped, its Greek letters
// as letters of the symbol font ({\f2 s} for sigma), which the report library
// writes as Unicode characters.
std::string report_text(std::string_view utf8)
{
    static constexpr std::string_view kLatin = "abgdezhqiklmnxoprstufcyw";
    std::string out, plain;
    auto flush = [&] {
        out += report_escape_text(ftn::utf8_to_cp1252(plain));
        plain.clear();
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if ((lead == 0xCE || lead == 0xCF) && i + 1 < utf8.size()) {
            const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            // The Greek alphabet in order, without final sigma: alpha 0x3B1 .. omega 0x3C9.
            const unsigned lower = code >= 0x3B1 && code <= 0x3C9 && code != 0x3C2 ? code - 0x3B1 - (code > 0x3C2) : 99;
            const unsigned upper = code >= 0x391 && code <= 0x3A9 && code != 0x3A2 ? code - 0x391 - (code > 0x3A2) : 99;
            if (lower < kLatin.size() || upper < kLatin.size()) {
                flush();
                const char letter =
                    lower < kLatin.size() ? kLatin[lower] : static_cast<char>(kLatin[upper] - 'a' + 'A');
                out += std::string("{\\f2 ") + letter + "}";
                i += 2;
                continue;
            }
        }
        plain += utf8[i++];
    }
    flush();
    return out;
}

}  // namespace

void write_check_verdict(int32_t result)
{
    if (failed_check_count() > 0 && RTFZUSTAND.open_status > 0) {
        constexpr int kHeadingStyle = 3;  // the style of the checks' own headings
        constexpr int kTextStyle = 4;
        IR_ABSC(kHeadingStyle, report_text("Nicht erfüllte Nachweise"));
        for (const std::string& f : failed_checks()) IR_ABSC(kTextStyle, "\\b " + report_text("- " + f));
    }
    if (result <= 0) return;
    ID_SETINT(result, "nichtErfuellt", failed_check_count());
    // Straight into the document as UTF-8 (the binding of the calculation's
    // texts would take code page 1252, which has no Greek letters).
    KVDOM_SetString(result, "nichtErfuelltText", failed_check_summary().c_str());
}
