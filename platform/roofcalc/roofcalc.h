// The roof-load values library: the characteristic snow load on the ground and
// the peak (gust) velocity pressure of a building site, from the published
// formulas of the load codes. The dialog library loads it by absolute path from
// the installation folder and calls the two C exports; the C++ functions are
// the same calculation for tests and tools.
#pragma once

#include <cstdint>
#include <optional>

// Codes as the climate-load block stores them.
namespace roofcalc {

enum Norm : int32_t { kNormDin1055 = 0, kNormEurocode = 1 };
enum NationalAnnex : int32_t { kAnnexNone = 0, kAnnexGermany = 1 };

// Snow zones of the German zone map (DIN 1055-5 and the German annex of
// EN 1991-1-3): positions 0..4 stand for the zones 1, 1a, 2, 2a, 3. Without the
// German annex (Eurocode, "global"), positions 0..4 are the zone numbers Z = 1..5
// of the climate region's formula.
// Wind zones: positions 0..3 stand for the German wind zones 1..4.
// Terrain categories with the German annex or DIN 1055-4: 0 category I,
// 1 mixed coastal profile, 2 category II, 3 mixed inland profile,
// 4 category III, 5 category IV; Eurocode without the German annex:
// 0 category 0, 1 I, 2 II, 3 III, 4 IV.

// Characteristic snow load on the ground sk in kN/m², or nothing when the
// inputs lie outside what the formulas cover (an unknown zone or climate
// region, a negative or non-finite altitude).
std::optional<double> ground_snow_load(int32_t zone, double altitude, int32_t norm, int32_t annex,
                                       int32_t climate_region);

// Peak velocity pressure q in kN/m² at the building height, or nothing when
// the inputs lie outside what the formulas cover.
std::optional<double> peak_velocity_pressure(int32_t wind_zone, int32_t terrain, double height, double topography,
                                             int32_t norm, int32_t annex);

}  // namespace roofcalc

extern "C" {
// Both store the value through `result` and return 1; for inputs the formulas
// do not cover they leave `result` alone and return 0.
int32_t LAST_CalcSchneelastSK(int32_t zone, double altitude, int32_t norm, int32_t annex, int32_t climate_region,
                              double* result);
int32_t LAST_CalcWindlastQ(int32_t wind_zone, int32_t terrain, double height, double topography, int32_t norm,
                           int32_t annex, double* result);
}
