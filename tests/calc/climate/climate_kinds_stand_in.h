// Which climate results exist, as a test says: the reader's tests link
// climate_kinds_stand_in.cpp in place of calc/climate/climate_kinds.cpp, so the
// calculation library carries no test hook.
#pragma once

#include <cstdint>
#include <vector>

namespace climatetest {

// Kinds 1..4 that IKL_KLIMALASTVORHANDEN answers with 1 whatever was calculated.
void inject_climate_kinds(const std::vector<int32_t>& kinds);
// Drops every injected kind: the answers are the calculated ones again.
void clear_climate_kinds();

}  // namespace climatetest
