// The calls that reach the report library, recorded for the tests: programs
// that link library_calls_stand_in.cpp get its note_library_call in place of
// the calculation library's own, which records nothing.
#pragma once

#include <string>
#include <vector>

// One call: operation name ("IR_ABSC", "IR_TDEF", ...), its integer (style,
// kind, cell count or mode), its text (the first text argument, as the library
// receives it) and the widths of a row.
struct ReportLibraryCall {
    std::string op;
    int value = 0;
    std::string text;
    std::vector<double> widths;
};

// Records every following call into sink; nullptr stops the recording.
void record_library_calls(std::vector<ReportLibraryCall>* sink);
