// Stand-ins for routines of the beam model (calc/model) that are not built
// yet. Each records its call; the owner deletes a definition here when the
// real routine arrives.
#include <string>

#include "ftnrt.h"
#include "kvrdom.h"
#include "model.h"
#include "session.h"
#include "standin_log.h"
#include "units.h"


