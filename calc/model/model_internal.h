// Helpers shared by the source files of the beam model (not for other folders).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ftn {
class Record;
}

// Model record n of the frame solver's record file.
void write_model_record(int32_t n, const ftn::Record& rec);
// One line of the prepared-load file.
void write_prepared_load_line(const std::string& line);
// A load line of the prepared-load file: load case, kind (1 line load, 2 point load,
// 4 temperature), its start x and length (m, five decimals) and its two values (kN/m, kN,
// kNm or K) with nine significant digits, which give back the single-precision value
// written; kPreparedLoadRead reads it.
std::string prepared_load_line(int32_t loadCase, int32_t kind, float x, float length, float v1, float v2);
inline constexpr const char* kPreparedLoadRead = "(3I4,2F12.0,2F17.0)";
// One line of the diagnostic listing.
void listing_line(const std::string& line);

// A text of this source (UTF-8) as the calculation code holds it (code page 1252).
std::string cp1252(std::string_view utf8);

// Blank-padded assignment to a fixed-length text field.
void set_text(char* field, std::size_t length, std::string_view value);
template <std::size_t N>
inline void set_text(char (&field)[N], std::string_view value)
{
    set_text(field, N, value);
}
std::string trim_text(std::string_view text);
template <std::size_t N>
inline std::string_view text_of(const char (&field)[N])
{
    return std::string_view(field, N);
}

// A load as the stop texts name it: "Last n", with its text (trailing blanks dropped) in
// brackets when it has one.
std::string load_label(int32_t n, std::string_view text);

// Span number right-aligned in two characters, as the stop texts print it.
std::string two_digits(int32_t n);

// First action number in 2..14 that is neither defined by an input action nor named by a
// load; 0 when none is free.
int32_t free_action_number();

// The stops of the load preparation's action numbers (load_numbering_stop names them
// in the input check): a number beyond the action table, a variable load of action 1.
[[noreturn]] void action_number_too_high();
[[noreturn]] void action_one_only_permanent();

// Part on span s of a linear load running from global xa (value qa) to xe (value qe):
// false when the load does not reach into the span, else its ends a <= e measured from the
// span's start and its values qaSpan, qeSpan there (TRAPEZ1, then ENTHAELT).
bool line_load_on_span(int32_t s, float xa, float xe, float qa, float qe, float& a, float& e, float& qaSpan,
                       float& qeSpan);

// Rectangular part of the search for the region that holds x (kinds 1 and 2).
int32_t find_region(float x, bool acceptBeyondLast);
