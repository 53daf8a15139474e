// Stand-in of the snow and wind loads of a roof beam until the frame analysis
// behind them is built: no climate loads are generated unless a test says
// which kinds exist.
#include <algorithm>
#include <vector>

#include "statics.h"

namespace {
std::vector<int32_t> g_climate_kinds;
}

int32_t IKL_INIT(int32_t) { return 1; }
int32_t IKL_READHAUSGEOM(int32_t) { return 1; }
int32_t IKL_READHAUSLAST(int32_t) { return 1; }
int32_t IKL_READSYST(int32_t) { return 1; }
int32_t IKL_READQUER(int32_t) { return 1; }
int32_t IKL_SETEMODUL(float) { return 1; }
int32_t IKL_CALC() { return 1; }
int32_t IKL_KLIMALASTVORHANDEN(int32_t k)
{
    return std::find(g_climate_kinds.begin(), g_climate_kinds.end(), k) != g_climate_kinds.end() ? 1 : 0;
}
int32_t IKL_GETNLASTEN() { return 0; }
int32_t IKL_GETLAST(int32_t, int32_t&, int32_t&, int32_t&, float&, float&, float&, float&) { return 0; }
float DKL_GETZ(int32_t, int32_t, float) { return 0.0f; }

void statics_inject_climate_kinds(const std::vector<int32_t>& kinds) { g_climate_kinds = kinds; }
void statics_clear_injections() { g_climate_kinds.clear(); }
