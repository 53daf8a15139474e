// load_report_string and for_each_report_string of the test programs that link this
// source: the test's table when one is set, else the library's.
#include "string_table_stand_in.h"

namespace {

const ReportString* g_table = nullptr;  // nullptr: the library's table
int g_count = 0;

const ReportString* table_in_use() { return g_table != nullptr ? g_table : kLibraryStrings; }
int count_in_use() { return g_table != nullptr ? g_count : kLibraryStringCount; }

}  // namespace

namespace stringtest {

void use_string_table(const ReportString* table, int count)
{
    g_table = table;
    g_count = table != nullptr ? count : 0;
}

}  // namespace stringtest

int load_report_string(int id, char* buf, int capacity)
{
    return find_report_string(table_in_use(), count_in_use(), id, buf, capacity);
}

void for_each_report_string(void (*visit)(int id, const char* text))
{
    const ReportString* table = table_in_use();
    for (int i = 0; i < count_in_use(); ++i) visit(table[i].id, table[i].text);
}
