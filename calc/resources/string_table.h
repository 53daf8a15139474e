// The calculation library's string table: report line templates and message
// texts by id, code page 1252. Generated at build time from report_strings.txt.
#pragma once

// Line templates and texts of the calculation library, by id. Returns the
// number of bytes placed in buf (at most capacity - 1, zero-terminated), 0
// when the id has no string.
int LoadReportString(int id, char* buf, int capacity);

// Tests replace the library's string table with their own (ids ascending);
// nullptr restores the library's table.
struct ReportString {
    int id;
    const char* text;  // code page 1252, zero-terminated
};
void ReportUseStringTable(const ReportString* table, int count);

// Every string of the table in use, ids ascending.
void ForEachReportString(void (*visit)(int id, const char* text));
