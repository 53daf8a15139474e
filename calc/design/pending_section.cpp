// Stand-in for the general section design until calc/section provides it.
// It records the last call and reports the design as incomplete (status 1,
// no reinforcement). The owner of calc/section deletes this definition when
// the real routine lands.
#include "bememasque.h"

namespace pending_section {
int calls = 0;
MASQPAR lastParam{};
}  // namespace pending_section

extern "C" void BEMEMASQUE(const std::int32_t*, const std::int32_t*, MASQPAR* param, MASQERG* result)
{
    ++pending_section::calls;
    pending_section::lastParam = *param;
    *result = MASQERG{};
    result->SetInt(MASQERG_STATUS, 1);
}
