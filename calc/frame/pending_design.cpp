// Stand-ins for the design checks (calc/design) that are not built yet. Each
// records its call; the owner deletes a definition here when the real
// routine arrives.
#include <cstdint>

#include "standin_log.h"

void ZELMFLAN() { RecordStandInCall("ZELMFLAN"); }
void ZELMLOCH(int32_t) { RecordStandInCall("ZELMLOCH"); }
