// The calls that reach the report library go unrecorded in the calculation:
// alone in its source, so that the report tests link their own recorder in its
// place (tests/calc/report/library_calls_stand_in.cpp).
#include "report_internal.h"

void note_library_call(const char*, int, std::string_view, const double*, int) {}
