// One load of a position ("load" element): an action number, a load type, a
// node and a direction, the begin, length and eccentricities and six
// components (Px, Py, Pz, Mx, My, Mz), each a number or a formula.
#pragma once

#include "formula_value.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A text of comma-separated node numbers and the numbers parsed from it.
struct CNodeList {
    std::string text;
    std::vector<int> nodes;
    // Empties the numbers, then appends the integer of the leading digits of
    // each comma-separated item (blanks skipped, no digits giving 0).
    void Parse();
};

struct CLoadRecord {
    enum : int { kPointLoad = 10, kLineLoad = 13 };

    int lc = 0;
    CNodeList LCGen;
    std::string desc;
    int ltype = 0;
    int node = 0;
    int direction = 0;  // 0 x, 1 y, 2 z
    int bHasDirection = 0;
    CFormulaValue offset, length, ey, ez;
    std::array<CFormulaValue, 6> val;  // val0 .. val5

    void WriteToDoc(int32_t element);
    void ReadFromDoc(int32_t element);
};
