// The end of a run's report: the checks not met, in a section of their own and
// in the run's result.
#include <string>

#include "check_verdicts.h"
#include "kvdom.h"
#include "kvrdom.h"
#include "report.h"
#include "sections_common.h"

void write_check_verdict(int32_t result)
{
    if (failed_check_count() > 0 && RTFZUSTAND.open_status > 0) {
        constexpr int kHeadingStyle = 3;  // the style of the checks' own headings
        constexpr int kTextStyle = 4;
        // The texts are UTF-8: the report library writes their Greek letters.
        write_paragraph_utf8(kHeadingStyle, report_escape_text("Nicht erfüllte Nachweise"));
        for (const std::string& f : failed_checks())
            write_paragraph_utf8(kTextStyle, "\\b " + report_escape_text("- " + f));
    }
    if (result <= 0) return;
    ID_SETINT(result, "nichtErfuellt", failed_check_count());
    // Straight into the document as UTF-8 (the binding of the calculation's
    // texts would take code page 1252, which has no Greek letters).
    KVDOM_SetString(result, "nichtErfuelltText", failed_check_summary().c_str());
}
