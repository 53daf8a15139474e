// Exports of the dialog library.
//
// LINTRA_Calc(document, flag) is the calculation entry that the module
// database names for this module: it loads the calculation library from the
// installation folder, calls its LINTRA_Calc with the same two arguments and
// frees it again. No exception leaves the export: a failure is reported
// through the message sink and the document ("result" > "abbruch" 1).
#include "kvdom.h"
#include "system.h"
#include "textlator.h"

#include <cstdint>
#include <exception>
#include <string>

namespace {

using CalcEntry = void (*)(int32_t, int32_t);

// The calculation library of a position. The calculations to DIN 1045 (1988)
// and Eurocode 2 come from sibling builds outside this system; until the
// dispatch by norm exists every position goes to the DIN 1045-1 library.
constexpr const char* kCalcLibrary = "lintraDINr";

void MarkFailed(int32_t document, const char* text)
{
    const int32_t root = KVDOM_GetRootElement(document);
    if (root == 0) return;
    int32_t result = KVDOM_FindFirstChild(root, "result");
    if (result == 0) result = KVDOM_AddChildElement(root, "result");
    KVDOM_SetInt(result, "abbruch", 1);
    KVDOM_SetString(result, "message", text);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void LINTRA_Calc(int32_t document, int32_t flag)
{
    void* library = nullptr;
    try {
        std::string error;
        library = sys::LoadLibraryByName(kCalcLibrary, &error);
        auto entry = reinterpret_cast<CalcEntry>(sys::FindSymbol(library, "LINTRA_Calc"));
        if (entry == nullptr) {
            const char* text = LOC_Translate("KVR Eingabe", "vektra_i_common", "CalcDLL",
                                             "Fehler beim Aufruf der Berechnungsroutine.\n"
                                             "Position kann nicht gerechnet werden!");
            sys::ShowMessage(text);
            MarkFailed(document, text);
        } else {
            entry(document, flag);
        }
    } catch (const std::exception&) {
        MarkFailed(document, "Fehler in der Rechenroutine.");
    } catch (...) {
        MarkFailed(document, "Fehler in der Rechenroutine.");
    }
    sys::FreeLibrary(library);
}
