// Checks of a run that are not met: each check notes its failures where it
// writes the row; the run's end lists them in the report and in the document's
// "result", so that the user learns of them without reading every table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Notes one check not met (UTF-8 text, e.g. "Spannungen, Stütze B: σs 404.20 >
// 400.00 MN/m²"). The same text noted again counts once.
void note_failed_check(std::string_view what);
int failed_check_count();
const std::vector<std::string>& failed_checks();
// The noted texts in the order noted, "; " between them (UTF-8); empty when all are met.
std::string failed_check_summary();
// Forgets the noted checks (the run's reset).
void reset_failed_checks();
// The checks of the run, for the summary of the report: a check made (its name,
// e.g. "Schubbemessung"; write_check_code of the checks notes it when it
// writes the code it follows), and a check not made with its reason in one
// line (a check once noted made and then not made counts as not made). The
// same name noted again counts once.
void note_check_made(std::string_view name);
void note_check_not_made(std::string_view name, std::string_view reason);
const std::vector<std::string>& checks_made();
const std::vector<std::pair<std::string, std::string>>& checks_not_made();

// The end of the run: a report section listing the checks not met (nothing when
// all are met), the summary at the front of the report (code, checks made,
// checks not met or "Alle geführten Nachweise sind erfüllt", checks not made
// with their reasons), the verdict line again at the report's end, and the
// "result" attributes "nichtErfuellt" (their number) and "nichtErfuelltText"
// (the list, UTF-8, empty when all are met).
void write_check_verdict(int32_t result);
// The verdict of a run that ended before its checks (UTF-8 message of the
// stop): the front of the report says that the position is not calculated.
void write_not_calculated_summary(std::string_view message);
// The same for a run that stopped before its report was opened: a report of the
// title block and that summary takes the place of the position's old report (no
// old report passes for this run's). Nothing when the run writes no output.
void write_not_calculated_report(std::string_view message);
// The one line of the run's verdict, at the front and at the end of the report;
// it ends with the checks the position's code requires that the input
// switched off ("...; nicht geführt: Durchbiegungen, ausgeschaltet.").
std::string verdict_line();
// The checks the position's code requires of every beam (its serviceability
// checks) that the run neither made nor noted as not made: the input switched
// them off. In the order of the code's table.
std::vector<std::string> required_checks_switched_off();
// "nicht geführt: <names>, ausgeschaltet", empty when there is none; also the
// "result" attribute "nichtGefuehrt" (UTF-8).
std::string switched_off_summary();
inline constexpr std::string_view kSwitchedOff = "ausgeschaltet";

// A design situation a table names in its column "Komb". Without the echo of
// the combination rules, write_cited_combinations lists these situations (at
// the run's end), so that a reader finds what every cited number stands for.
void note_cited_combination(int32_t situation);
bool combination_cited(int32_t situation);
bool any_combination_cited();
void reset_cited_combinations();
void write_cited_combinations();

// A number printed as zero is written without a sign: "0.00", never "-0.00" (nor "-0.0",
// "-0." or "-.00"); a number with a digit other than 0 keeps its sign. The sign in the
// `width` characters at `first` becomes a blank, whose place is returned (none: nullptr).
// Every number of the report passes here: the filled lines' real fields, report_number
// and the numbers of the verdicts and notes.
char* drop_sign_of_zero(char* first, std::size_t width);

// A number of a verdict's text: fixed point, as many decimals as given, with
// its leading zero ("0.70", never ".70"), zero without a sign ("0.00").
std::string verdict_number(double value, int decimals);

// The words of a failed check at its row.
inline constexpr std::string_view kNotMet = "nicht erfüllt";
inline constexpr std::string_view kMet = "erfüllt";
