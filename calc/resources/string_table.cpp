// Lookup in the calculation library's string table (or a test's own table).
#include "string_table.h"

#include <algorithm>
#include <cstring>

// The library's own string table (generated from report_strings.txt).
extern const ReportString kLibraryStrings[];
extern const int kLibraryStringCount;

namespace {

const ReportString* g_table = nullptr;  // nullptr: the library's table
int g_count = 0;

}  // namespace

void ReportUseStringTable(const ReportString* table, int count)
{
    g_table = table;
    g_count = table != nullptr ? count : 0;
}

int LoadReportString(int id, char* buf, int capacity)
{
    if (buf == nullptr || capacity <= 0) return 0;
    buf[0] = '\0';
    const ReportString* table = g_table != nullptr ? g_table : kLibraryStrings;
    int count = g_table != nullptr ? g_count : kLibraryStringCount;
    const ReportString* end = table + count;
    const ReportString* hit =
        std::lower_bound(table, end, id, [](const ReportString& s, int value) { return s.id < value; });
    if (hit == end || hit->id != id || hit->text == nullptr) return 0;
    int n = static_cast<int>(std::strlen(hit->text));
    n = std::min(n, capacity - 1);
    std::memcpy(buf, hit->text, static_cast<size_t>(n));
    buf[n] = '\0';
    return n;
}

void ForEachReportString(void (*visit)(int id, const char* text))
{
    const ReportString* table = g_table != nullptr ? g_table : kLibraryStrings;
    int count = g_table != nullptr ? g_count : kLibraryStringCount;
    for (int i = 0; i < count; ++i) visit(table[i].id, table[i].text);
}
