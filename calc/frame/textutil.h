// Text and number utilities of the calculation code, environment variables
// and the run's temporary folder. Characters are single bytes; umlauts are
// tested by their code-page-850 codes (ä 132, ö 148, ü 129, Ä 142, Ö 153, Ü 154).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

int32_t ICHAR_LEN(std::string_view text);
int32_t LEN_TRIM1(std::string_view text);
// The text with its trailing filler (in the sense of ICHAR_LEN) blanked; same length.
std::string CHAR_TRIM(std::string_view text);
// Fixed-length texts: the length without trailing blanks and zero bytes, the
// text without them, and a blank-padded copy of n bytes into a field.
int trimmed_length(const char* text, int length);
std::string trimmed_string(const char* text, int length);
void fill_blank_padded(char* result, int result_len, const char* text, int n);
int32_t IBUCHSTABE(char c);  // 1 or 0
int32_t ZIFFER(char c);      // -1 (true) or 0
int32_t IGROSS(char c);      // character code
// Capitals in place; returns the converted text.
std::string GROSS(std::span<char> text);
float RMAXABS(float a, float b);
// Zero of the line through (0, a) and (l, b); 0.0 where no value is defined.
float XNULLDURCHGANG(float a, float b, float l);
void SCHNITTPUNKT(float x0, float x1, float ya, float yb, float m1, float c1, float m2, float c2, int32_t& found,
                  float& xs, float& ys);
// Value of the keyword in the option text; blank-padded to the option text's length (at least 256).
std::string CFINDOPTION(std::string_view optionText, std::string_view keyword);
void DRUZLKOR(std::span<char> line);

// Floating-point behaviour of a run: division by zero gives the IEEE result.
// The caller's state is saved by the first call and put back by
// restore_runtime_exception on every way out of the run.
void SET_RUNTIMEEXCEPTION();
void restore_runtime_exception();

// Environment variable: name converted to capitals in place, value in capitals,
// blank-padded to value.size(); an unset variable gives blanks.
void F_GETENV(std::span<char> name, std::span<char> value);
// The run's private temporary folder (made on first use, removed with
// everything in it at the end of the run) followed by the file name,
// blank-padded to 256. Only the base name of the file name is used; a name
// with nothing usable, or a path that does not fit 256 characters, gives an
// all-blank text, so that the caller's open fails with its message. When no
// temporary folder can be made the run stops with a message naming the folder
// that was tried.
std::string TEMP_(std::string_view fileName);
