// Messages and stops of the calculation. Every error of the calculation code
// ends the run through one of the stop routines: the message goes into the
// open report, is shown in a message box, the scratch files are closed and
// deleted, and the run unwinds as a CalcStop to LINTRA_Calc.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The error object that ends a run after a stop has done its common end.
struct CalcStop {
    std::string message;
};

// String-table bases of the messages, set by the driver at the start of a run.
struct MeldBasis {
    int32_t fatal = 560;     // fatal message c = entry fatal + c
    int32_t progress = 530;  // progress message c = entry progress + c
};
extern MeldBasis MELDBASIS;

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
std::string MessageForCode(int32_t code, std::string_view callerText);
// A message text in code page 1252: a caller's text that arrives as UTF-8 with
// characters beyond ASCII is converted; any other text is taken as it is.
std::string MessageAsCp1252(std::string_view text);
// Text of the string-table entry id (progress and fatal messages); empty when none.
std::string_view MessageTableEntry(int32_t id);

// Common end of a stop after the report paragraph: message box, scratch
// files closed and deleted, run ended with CalcStop. Also used by the driver
// for an exception of the class code that leaves a phase.
[[noreturn]] void EndRunWithStop(std::string_view message);
