// Steel profiles: a profile made from a calculated section object and a steel
// grade, with its dimensions, section values and plastic values.
//   dimensions D: 0 root radius, 4 web height between the flanges, 5 web
//     thickness, 7 top flange width, 8 top flange thickness, 9 bottom flange
//     width, 10 bottom flange thickness (cm)
//   section values T: 0 A, 1 Iy, 2 Iz, 3 It, 4 angle of the principal axes,
//     7/8 Wy at the top/bottom, 9/10 Wz at the two edges, 11 and 18 the
//     centroid's and the left edge's y, 12 and 19 the centroid's and the top
//     edge's z (from the bottom)
//   plastic values P (with the design strength f, kN/cm²): 0 Npl, 1 Mpl,y,
//     2 Mpl,z (kNcm), 4 Vpl,z, 5 Vpl,y (kN)
#pragma once

#include <cstdint>

extern "C" {
// A profile handle (from 1), 0 when the object holds no calculated section or
// the grade is unknown (S235, S275, S355, S460 and the older St 37 / St 52).
int32_t PRF_iStart(int32_t sectionObject, const char* grade, int32_t kind, double p1, double p2, double p3, int32_t,
                   int32_t, const char*);
// Profile code: 1 doubly symmetric I-section; 0 for an unknown profile.
int32_t PRF_iGetProfTypQiv(int32_t profile);
// Each fills its array (6, 11 and 20 values) and answers 1, or 0 and zeros
// for an unknown profile.
int32_t PRF_iGetPlasticValues(int32_t profile, double strength, double* P);
int32_t PRF_iGetDimensions(int32_t profile, double* D);
int32_t PRF_iGetTqsValues(int32_t profile, double* T);
// Yield strength of the profile's grade (kN/cm²), 0 for an unknown profile.
double prf_d_get_fy(int32_t profile);
}
