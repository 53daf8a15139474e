// The reinforcement report of a position's "rfData" element.
#pragma once

#include <cstdint>

// Proposes the reinforcement, writes the existing curves into the document
// and, with flag 1 and an output switch on, the report part. Throws on a
// failure of the scratch folder; the export catches.
void create_reinforcement_report(int32_t element, int32_t flag);
