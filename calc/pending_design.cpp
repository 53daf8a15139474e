// Stand-ins for the design checks (calc/design) that are not built yet. Each
// records its call; the owner deletes a definition here when the real
// routine arrives.
#include <cstdint>

#include "standin_log.h"

void ZELMMBEM() { RecordStandInCall("ZELMMBEM"); }
void ZELMBRAND() { RecordStandInCall("ZELMBRAND"); }
void ZELMQBEM() { RecordStandInCall("ZELMQBEM"); }
void ZELMSCHUBFUGE() { RecordStandInCall("ZELMSCHUBFUGE"); }
void ERMUEDUNG() { RecordStandInCall("ERMUEDUNG"); }
void ZELMFLAN() { RecordStandInCall("ZELMFLAN"); }
void ZELMKIPP() { RecordStandInCall("ZELMKIPP"); }
void ZELMDUBI() { RecordStandInCall("ZELMDUBI"); }
void ZELMRISS() { RecordStandInCall("ZELMRISS"); }
void ZELMSPAN() { RecordStandInCall("ZELMSPAN"); }
void ZELMLOCH(int32_t) { RecordStandInCall("ZELMLOCH"); }
