// Lookup of a string by its id in a table of ascending ids.
#include <algorithm>
#include <cstring>

#include "string_table.h"

int find_report_string(const ReportString* table, int count, int id, char* buf, int capacity)
{
    if (buf == nullptr || capacity <= 0) return 0;
    buf[0] = '\0';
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
