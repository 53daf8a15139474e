// The calculation library's string table in use: the generated one. Alone in
// its source, so that a test may link its own table in its place
// (tests/calc/resources/string_table_stand_in.cpp).
#include "string_table.h"

int load_report_string(int id, char* buf, int capacity)
{
    return find_report_string(kLibraryStrings, kLibraryStringCount, id, buf, capacity);
}

void for_each_report_string(void (*visit)(int id, const char* text))
{
    for (int i = 0; i < kLibraryStringCount; ++i) visit(kLibraryStrings[i].id, kLibraryStrings[i].text);
}
