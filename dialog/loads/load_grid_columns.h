// The columns of a load grid, one load record (`CLoadRecord`) a row: the
// beam's load page (dialog/beam) and the loads a takeover generates
// (`CLULoadsGrid`) show the same seventeen.
#pragma once

struct LoadGridColumns {
    // Px, Py, Pz, Mx, My, Mz (or the lengths and values of a kind).
    static constexpr int kValues = 6;
    enum Column : int {
        kColHeader = 0,
        kColAction,
        kColLoadCases,
        kColText,
        kColKind,
        kColNode,
        kColOffset,
        kColLength,
        kColEy,
        kColEz,
        kColDirection,
        kColValue0,
        kColumns = kColValue0 + kValues
    };
};
