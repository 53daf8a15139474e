// Messages and stops of the calculation. Every error of the calculation code
// ends the run through one of the stop routines. A stop routine only builds
// the stop and throws it; the run unwinds as a CalcStop to the driver, which
// does the common end once (stop paragraph in the open report, report closed,
// message box, scratch files closed and deleted).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// What a stop routine leaves in the report before the common end.
enum class StopLead {
    None,             // nothing
    Underlined,       // underlined stop paragraph, report closed (while the report is open)
    ItalicReset,      // "\pard\plain", italic stop paragraph, report closed (while the report is open)
    ItalicUnchecked,  // italic stop paragraph, written without looking whether the report is open; not closed
    CloseReport,      // report closed with mode 0, no paragraph
};

// The error object that ends a run. message is the text of the common end
// (code page 1252, at most 256 characters, without trailing blanks): the
// underlined paragraph while the report is still open, and the message box.
struct CalcStop {
    explicit CalcStop(std::string message_, StopLead lead_ = StopLead::None, std::string leadText_ = {})
        : message(std::move(message_)), lead(lead_), leadText(std::move(leadText_))
    {
    }

    std::string message;
    StopLead lead = StopLead::None;
    std::string leadText;  // the stop paragraph of the lead
};

// String-table bases of the messages, set by the driver at the start of a run.
struct MeldBasis {
    int32_t fatal = 560;     // fatal message c = entry fatal + c
    int32_t progress = 530;  // progress message c = entry progress + c
};
// Set by the driver at the start of every run; read by calc/frame.
extern MeldBasis message_number_base;

[[noreturn]] void MELDSTOP(std::string_view text);
[[noreturn]] void MELDSTOP_RES(int32_t code, std::string_view text);
[[noreturn]] void MELDWARN(int32_t code, std::string_view text);
[[noreturn]] void MELDSTOP2(std::string_view text);
[[noreturn]] void MELDSTOP3(std::string_view text, int32_t value);
[[noreturn]] void MELDSTOP4(std::string_view text, int32_t value);
[[noreturn]] void STOP1(std::string_view text);
[[noreturn]] void F_RTFSTOP(std::string_view text);
[[noreturn]] void F_RTFSTOP1(std::string_view text, int32_t line, int32_t column);
void MELDLAUF(int32_t code, std::string_view text, int32_t step, int32_t count);
void MELDBOX(std::string_view text);
void TRACEWRITE(std::string_view text);

// Message text of MELDSTOP_RES / MELDWARN for a code (table entry, or the
// caller's text for codes without entry or marked for the caller's text).
std::string message_for_code(int32_t code, std::string_view callerText);
// A message text in code page 1252: a caller's text that arrives as UTF-8 with
// characters beyond ASCII is converted; any other text is taken as it is.
std::string message_as_cp1252(std::string_view text);
// Text of the string-table entry id (progress and fatal messages); empty when none.
std::string_view message_table_entry(int32_t id);

// The stop of MELDSTOP(text), built without throwing it (the driver turns an
// exception of the class code into one).
CalcStop stop_with_message(std::string_view text);
