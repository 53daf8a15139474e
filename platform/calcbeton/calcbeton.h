// Gross section values of the concrete section shapes: each shape is turned
// into its outline (or taken in closed form for the circle) and integrated.
//
// Shapes (values[1..9] are the dimensions in cm; values[0] is not used):
//   1, 11  rectangle            b = x1, h = x2
//   2      T-beam with haunch   upper width x1, upper depth x2, lower width x3,
//                               lower depth x4, haunch height x5
//   3      bracket chord        web x1 over height x2, left overhang x4 x x5,
//                               right overhang x6 x x7 at the bottom (x3 not used)
//   4      I-section            top flange x1 x x2, top haunch x3, web x4 over
//                               x5, bottom flange x6 x x7, bottom haunch x8
//   5      trapezoid            top widths x1 (left), x2 (right), bottom widths
//                               x3 (left), x4 (right), height x5
//   6      hexagon              side x1 (flat-to-flat height sqrt(3) x1)
//   7      circle               diameter x1
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Outputs: 1 height, 2 centroid below the upper edge, 3 centroid above the
// lower edge, 4 Iy about the centroid, 5 area, 6 Iz, 7 width, 8 Wy (the
// smaller of the two edge moduli), 9 Wz. Returns 1, or 0 for an unknown shape,
// dimensions that are not positive numbers, or a section without area (the
// outputs are then 0).
int32_t CalcBEMEQUERX(int32_t type, int32_t, int32_t, const double* values, double* height, double* zsTop,
                      double* zsBottom, double* iy, double* area, double* iz, double* width, double* wy, double* wz);

#ifdef __cplusplus
}
#endif
