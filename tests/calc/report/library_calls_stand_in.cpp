// note_library_call of the test programs that link this source: each call
// appended to the sink a test set (record_library_calls). A program that
// links the calculation library as a shared library exports this definition
// (ENABLE_EXPORTS), so the library's calls reach it.
#include "library_calls_stand_in.h"

#include <string_view>
#include <utility>

#include "report_internal.h"

namespace {

std::vector<ReportLibraryCall>* g_recorder = nullptr;

}  // namespace

void record_library_calls(std::vector<ReportLibraryCall>* sink) { g_recorder = sink; }

void note_library_call(const char* op, int value, std::string_view text, const double* widths, int n)
{
    if (g_recorder == nullptr) return;
    ReportLibraryCall call;
    call.op = op;
    call.value = value;
    call.text = std::string(text);
    if (widths != nullptr && n > 0) call.widths.assign(widths, widths + n);
    g_recorder->push_back(std::move(call));
}
