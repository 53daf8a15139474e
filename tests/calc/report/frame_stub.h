// Test stand-ins for the frame services that the report writer uses: stops
// are recorded and thrown, translation answers from a small table, and the
// position document is a table of header attributes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace stub {

struct Stop {
    std::string text;  // the stop's text as the writer gave it
    int line = 0;      // F_RTFSTOP1: line number and first id
    int first_id = 0;
};

// Everything the stand-ins saw; Reset() before each test.
struct Log {
    std::vector<Stop> stops;
    std::vector<std::string> translated;  // "context|section|key|text" per request
};
Log& log();
void Reset();

// Translations by text (the whole text or template line as sent); texts not
// listed come back unchanged.
std::map<std::string, std::string>& dictionary();

// Header attributes of document 1: {"progname", ...}; element "info" child
// attributes go under "info/progDesc".
std::map<std::string, std::string>& header();

// Answer of the host service "Option/alt".
extern int option_alt;

}  // namespace stub
