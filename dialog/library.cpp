// Exports of the dialog library.
//
// LINTRA_Calc(document, flag) is the calculation entry that the module
// database names for this module: it reads the position's norm, loads the
// calculation library of that norm from the installation folder, calls its
// LINTRA_Calc with the same two arguments and frees it again. It returns the
// outcome (0 calculated with "abbruch" 0, 1 failed, 2 not started). No
// exception leaves the export: a failure is reported through the message
// sink and the document ("result" > "abbruch" 1).
//
// interfaceFunc, the host's command entry, lives with the beam model
// (dialog/beam/interface_func.cpp).
#include "calc_dispatch.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t LINTRA_Calc(int32_t document, int32_t flag)
{
    try {
        return calc_by_norm(document, flag);
    } catch (...) {
        return kCalcFailed;
    }
}
