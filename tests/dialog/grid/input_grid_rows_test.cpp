// A grid of more rows than 16 bits count: every cell keeps a record of its
// own (a cell key of row × 65536 + column made row 65536 the same cell as
// row 0, so the kinds and formats of the first rows came back in the rows
// past 65535).
#include "input_grid.h"

#include <gtest/gtest.h>

TEST(InputGridRows, CellsBeyondRow65535KeepTheirOwnKindsAndValues)
{
    constexpr int kRows = 65536 + 8;
    CInputGrid grid;
    grid.set_client_size(500, 300);
    grid.Setup(1, 3, 1, 0);
    grid.SetRowCount(kRows);
    // Row 1 takes numbers in cm shown in m, row 65537 a check box; row 2 a
    // number with its own format, row 65538 stays plain text.
    grid.SetCellType(1, 1, kKindDouble);
    grid.SetCellNumberFormat(1, 1, "%lf", "%.2lf m", 100.0);
    grid.SetCellType(65537, 1, kKindCheck);
    grid.SetCellType(2, 2, kKindDouble);
    grid.SetCellNumberFormat(2, 2, "%lf", "%.3lf", 1.0);

    EXPECT_EQ(grid.GetCellKind(1, 1), kKindDouble);
    EXPECT_EQ(grid.GetCellKind(65537, 1), kKindCheck);
    EXPECT_EQ(grid.GetCellKind(65538, 2), kKindText);
    grid.SetCellDouble(1, 1, 2.5);
    EXPECT_EQ(grid.GetItemText(1, 1), "250.00 m");
    grid.SetItemText(65538, 2, "7");
    EXPECT_EQ(grid.GetCellText(65538, 2), "7");
    EXPECT_EQ(grid.GetItemText(2, 2), "");

    // The last row, and a record removed with the rows above it.
    grid.SetCellType(kRows - 1, 0, kKindInt);
    grid.SetCellInt(kRows - 1, 0, 12);
    EXPECT_EQ(grid.GetCellInt(kRows - 1, 0), 12);
    grid.SetRowCount(3);
    grid.SetRowCount(kRows);
    EXPECT_EQ(grid.GetCellKind(kRows - 1, 0), kKindText);
    EXPECT_EQ(grid.GetCellKind(1, 1), kKindDouble);
}
