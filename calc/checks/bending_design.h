// Bending design along the beam: required longitudinal reinforcement at
// every calculation point, the reinforcement rules (ductility, assembly,
// carried and restraint reinforcement) and the bending section of the report.
#pragma once

#include <cstdint>

#include "design_kernels.h"

void ZELMMBEM();

// Bar choice of the chosen-bars column: no input fills it, so the column
// stays blank unless a caller switches it on (stabwahl 1, diameters in mm).
struct BarChoice {
    int32_t stabwahl = 0;
    int32_t dsUnten = 0;
    int32_t dsOben = 0;
};
// Filled and read by design (bending design, calc/checks).
extern BarChoice bar_choice;

// Chosen-bars text of seven characters for an area; side 1 bottom, 2 top.
void GEWAEHLT_AS(float as, int32_t side, char* text, int32_t length);

// Areas of one design: the kernel's result mapped to the top and bottom of
// the beam. The kernel already reports its areas by edge (bottom, top)
// whatever the sign of the moment, so the design for a negative moment
// stores its top area as the top area too.
struct DesignAreas {
    float top = 0.0f;
    float bottom = 0.0f;
};
DesignAreas map_design_areas(const MBEM_ERGEBNIS& result);

// Kernel status as the bending design counts it: every status above 3 is 1.
int32_t bending_status(const MBEM_ERGEBNIS& result);

// Minimum reinforcement for ductile behaviour: fctm W / (z fyk) with the lever
// arm z = 0.9 d (cm², with W in cm³, d in cm, strengths in N/mm²). 0 when the
// effective depth is not positive: a lever arm of 0 never divides.
float ductility_area(float fctm, float sectionModulus, float effectiveDepth, float fyk);
