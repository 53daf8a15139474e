// Stand-ins for the design checks (calc/design) that are not built yet. Each
// records its call; the owner deletes a definition here when the real
// routine arrives.
#include <cstdint>

#include "standin_log.h"

void ZELMBRAND() { RecordStandInCall("ZELMBRAND"); }
void ERMUEDUNG() { RecordStandInCall("ERMUEDUNG"); }
void ZELMKIPP() { RecordStandInCall("ZELMKIPP"); }
void ZELMDUBI() { RecordStandInCall("ZELMDUBI"); }
void ZELMRISS() { RecordStandInCall("ZELMRISS"); }
void ZELMSPAN() { RecordStandInCall("ZELMSPAN"); }
