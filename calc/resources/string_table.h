// The calculation library's string table: report line templates and message
// texts by id, code page 1252. Generated at build time from report_strings.txt.
#pragma once

// One string of a table; a table's ids ascend.
struct ReportString {
    int id;
    const char* text;  // code page 1252, zero-terminated
};

// The library's own table (generated from report_strings.txt).
extern const ReportString kLibraryStrings[];
extern const int kLibraryStringCount;

// Line templates and texts of the calculation library, by id. Returns the
// number of bytes placed in buf (at most capacity - 1, zero-terminated), 0
// when the id has no string. In string_table.cpp, alone with
// for_each_report_string: a test links its own table in their place.
int load_report_string(int id, char* buf, int capacity);

// Every string of the table in use, ids ascending.
void for_each_report_string(void (*visit)(int id, const char* text));

// The lookup of load_report_string in the given table (string_lookup.cpp).
int find_report_string(const ReportString* table, int count, int id, char* buf, int capacity);
