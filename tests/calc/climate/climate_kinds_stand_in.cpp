// The binding IKL_KLIMALASTVORHANDEN of the test programs that link this source:
// the injected kinds, else the climate loads' own answer.
#include "climate_kinds_stand_in.h"

#include <algorithm>

#include "klimalasten.h"

namespace {

std::vector<int32_t> g_injected;

}  // namespace

namespace climatetest {

void inject_climate_kinds(const std::vector<int32_t>& kinds) { g_injected = kinds; }
void clear_climate_kinds() { g_injected.clear(); }

}  // namespace climatetest

int32_t IKL_KLIMALASTVORHANDEN(int32_t k)
{
    if (std::find(g_injected.begin(), g_injected.end(), k) != g_injected.end()) return 1;
    return KlimaLasten_Vorhanden(k);
}
