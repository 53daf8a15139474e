// Creep factors k_def of timber by service class, one table per timber design
// code; the frame model scales deformations of long-lasting loads with them.
#pragma once

#include <cstdint>

class C1BemessungEC5 {
public:
    // Product kind 4 (plywood), 5..7 (particle and fibre boards), other
    // (solid and glued timber). The load-duration class is not used.
    static double Calc_kDef(int32_t serviceClass, int32_t kled, int32_t productKind);
};

class C1BemessungDIN1052_1 {
public:
    static double Calc_kDef(int32_t serviceClass, int32_t kled, int32_t productKind);
};

class C1BemessungSCHolz {
public:
    static double Calc_kDef(int32_t serviceClass, int32_t kled);
};
