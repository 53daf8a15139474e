// Per-point design results: the point records of the transfer file
// (UEBERGABESATZ, calc/frame/units.h) as the design checks use them.
//
// Every check reads the record of a point whole, changes its own fields and
// writes it whole back. A read or write that fails stops the run with the
// system's message: a check never goes on with a stale or half-read record.
#pragma once

#include <cstdint>

#include "units.h"

// Index of the slab indicator of a rectangle within UEBERGABESATZ::dims
// (it is kept in place of the fifth dimension).
constexpr int kSlabIndicatorDim = 4;

// Record number of the j-th point (from 1) of span s (from 1).
int32_t point_record_number(int32_t span, int32_t j);
// Number of point records of span s.
int32_t point_record_count(int32_t span);

// Reads the record of the j-th point of span s whole; a failed read stops
// the run ("Fehler beim Lesen der Übergabedatei").
void read_point_record(int32_t span, int32_t j, UEBERGABESATZ& rec);
// Writes the record back whole (the unused rest of the 256-byte record as
// zeros); a point whose record the driver did not create, or a failed write,
// stops the run ("Fehler beim Schreiben der Übergabedatei").
void write_point_record(int32_t span, int32_t j, const UEBERGABESATZ& rec);

// Slab indicator of the record: 1 for a rectangle marked as a slab, else 0.
int32_t point_slab_indicator(const UEBERGABESATZ& rec);

// Resulting areas: the largest of the required area and the areas of the
// reinforcement rules of the bending design (assembly, ductility, restraint
// or carried reinforcement).
float resulting_top_area(const UEBERGABESATZ& rec);
float resulting_bottom_area(const UEBERGABESATZ& rec);
