// RF_CreateRTF: the export the calculation calls with a position's "rfData"
// element. Nothing leaves it by an exception.
#include <cstdint>

#include "rf_report.h"

extern "C" __attribute__((visibility("default"))) void RF_CreateRTF(int32_t element, int32_t flag)
{
    if (element <= 0) return;
    try {
        create_reinforcement_report(element, flag);
    } catch (...) {
    }
}
