// Stand-ins for the results of the design checks that are not built yet:
// empty tables, which the checks fill when they arrive. They are weak, so the
// checks' own definitions take their place; the owner deletes them here.
#include "design_results.h"

__attribute__((weak)) FlanschSchubBereich FLANSCHSCHUB[kFlangeShearEntries + 1];
