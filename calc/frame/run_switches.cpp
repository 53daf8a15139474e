// Run switches of one calculation.
#include "run_switches.h"

LaufSchalter LAUFSCHALTER;
std::array<std::array<char, 128>, 10> KURZINFO_NOTIZEN;

int32_t RissklasseFromWk(float wk)
{
    if (wk < 0.21f) return 2;
    if (wk < 0.31f) return 3;
    return 4;
}
