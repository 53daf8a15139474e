// Status codes of the result record and the build of the section model from
// the parameter record.
#pragma once

struct MASQPAR;
struct MASQERG;

constexpr int kStatusDone = 0;
constexpr int kStatusIncomplete = 1;
constexpr int kStatusNoBars = 2;
constexpr int kStatusAboveMaxRatio = 3;
constexpr int kStatusNotConverged = 4;
constexpr int kStatusNoConcreteArea = 5;
constexpr int kStatusNotANumber = 7;
constexpr int kStatusTooManyPoints = 99;

// Fills the section model from the record (lines, groups, points, areas,
// extents). Writes word 2 of the result as bars are placed and caps eps.u of
// record lines 2..6 at 5.0. Returns 0, kStatusIncomplete or kStatusTooManyPoints.
int build_section_from_record(MASQPAR& par, MASQERG& erg);
