// Interactive use of the section design: the channels of input and output,
// the section input from the console or an input file, and the answers of
// the dialogue. Units: 1 keyboard / screen, 3 input file, 4 output file,
// 7 save file of the keyboard answers, 99 control file.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct ConsoleUnits {
    std::FILE* keyboard = stdin;
    std::FILE* screen = stdout;
    std::FILE* input = nullptr;    // unit 3
    std::FILE* output = nullptr;   // unit 4
    std::FILE* save = nullptr;     // unit 7
    std::FILE* control = nullptr;  // unit 99
    std::string inName = "TTY", outName = "TTY", thirdName;
    std::string startTime;
    bool keyboardEnded = false;  // end of input reached at a prompt
};

ConsoleUnits& console_units();

// Writes one line to the screen.
void say(const std::string& line);
// One line of the keyboard; false at end of input (which also marks the
// keyboard as ended).
bool ask_line(std::string& line);
// An integer from the first `width` columns of an answer, blanks ignored;
// false at end of input. `valid` tells whether the answer could be read.
bool ask_columns(int width, int& value, bool& valid);
// A number anywhere on the answer line; false at end of input.
bool ask_number(double& value, bool& valid);

// One free-form read of `count` numbers from a file: starts on a new line,
// may continue over several lines; numbers separated by blanks or commas.
// Rest of the last line is dropped. False at end of file or on an item that
// is not a number (or not a whole number where `integers` says so).
bool read_items(std::FILE* f, int count, std::vector<double>& items, const std::vector<bool>& integers = {});

// Matches an answer against a keyword: the first n characters, n the smaller
// of the two lengths (answer without trailing blanks), at least 1.
bool matches_keyword(const std::string& answer, const char* keyword);

// Modes of EINAUS.
constexpr int kChannelsDialogue = 1;         // the dialogue that chooses input and output
constexpr int kChannelsAfterInputError = 2;  // after a faulty input file: dialogue or stop
constexpr int kChannelsSignOff = 3;          // end of the run
constexpr int kChannelsFromControlFile = 4;  // file names from the control file
void EINAUS(int& outUnit, int& inUnit, int& saveFlag, int mode, bool& abortFlag);
void QUESDL(int& outUnit, int& inUnit, int& saveFlag, bool& abortFlag);
int IPUNKT(double& runningMax, const double* y, const double* z, double factorZ, double factorY, int first, int last);
