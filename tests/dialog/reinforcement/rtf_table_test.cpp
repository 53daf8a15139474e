// The table writer: the calls it makes and the texts of its cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "rtf_table.h"
#include "system.h"

namespace {

struct Recorder : RtfTableSink {
    std::vector<std::string> calls;
    void DefineTable(int columns, const double* widths) override
    {
        std::string t = "define " + std::to_string(columns);
        for (int i = 0; i < columns; ++i) t += " " + format_text("%.2f", widths[i]);
        calls.push_back(t);
    }
    void BeginRow(int header) override { calls.push_back("row " + std::to_string(header)); }
    void CellText(const std::string& text) override { calls.push_back("cell " + text); }
    void EndTable() override { calls.push_back("end"); }
};

TEST(RtfTable, NumberCellsAndFormatCodes)
{
    CRtfTable t;
    t.Init(1, 4, 8.0);
    t.AddNumberCell(0, 0, 1e-13, "cm", 0, 2, 12);
    t.AddNumberCell(0, 1, 2.5, "", 0, 2, 7);
    t.AddTextCell(0, 2, "x", 32);
    t.AddNumberCell(0, 3, 12345, "", 1, 2, 0);
    Recorder r;
    t.Write(r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"define 4 2.00 2.00 2.00 2.00", "row 0", "cell \\qr \\b 0.00 cm",
                                                 "cell \\qc 2.50", "cell x",
                                                 "cell 1.23\xb7"
                                                 "10{\\super 4}",
                                                 "end"}));
    EXPECT_EQ(static_cast<CRtfNumberCell*>(t.cell_at(0, 0))->m_value, 0.0);
    CRtfNumberCell small(0.005, "", 1, 2, 0), plain(0.05, "", 1, 2, 0);
    Recorder s;
    small.Write(s);
    plain.Write(s);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"cell 5.00\xb7"
                                                 "10{\\super -3}",
                                                 "cell 0.05"}));
}

TEST(RtfTable, EmptyPlacesAndZeroWidths)
{
    CRtfTable t;
    t.Init(3, 2, 4.0);
    t.AddTextCell(0, 1, "a", 32);
    t.SetCellFlags(2, 0, 4);  // empty place: nothing to change
    t.SetRowFlags(0, 0);
    Recorder r;
    t.Write(r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"define 2 2.00 2.00", "cell ", "row 0", "cell a", "cell ", "cell ",
                                                 "cell ", "cell ", "end"}));
    t.SetColumnWidth(0, 0);
    t.SetColumnWidth(1, 0);
    Recorder none;
    t.Write(none);
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace

// Texts of every length come out whole: short ones from the room at hand,
// longer ones formatted again into room of their own, the edge between them
// included.
TEST(RtfTable, FormattedTextsOfEveryLength)
{
    for (const int length : {0, 1, 254, 255, 256, 257, 1000}) {
        const std::string filler(static_cast<std::size_t>(length), 'x');
        EXPECT_EQ(format_text("%s", filler.c_str()), filler);
        EXPECT_EQ(format_text("%s|%.2lf|%ld", filler.c_str(), 2.345, -7L), filler + "|2.35|-7") << length;
    }
}

// Every text the formatting writes without printf is printf's to the byte:
// whole numbers at their limits, ties of the binary value, negative zero and
// what rounds to it, the largest value written without printf and the first
// beyond, many decimals; patterns with conversions it leaves to printf.
TEST(RtfTable, FormattedTextsAreThoseOfPrintf)
{
    const double values[] = {0.0,
                             -0.0,
                             0.125,
                             2.5,
                             -2.5,
                             1.005,
                             2.675,
                             -0.004,
                             -0.006,
                             0.0045,
                             1e-300,
                             5e-324,
                             999999999999999.9,
                             1e15,
                             -1e15,
                             123456.785,
                             1e300,
                             std::nan(""),
                             HUGE_VAL,
                             -HUGE_VAL};
    const char* const doublePatterns[] = {"%.0f",   "%.1lf", "x = %.2f m", "%.2f - %.2f m", "%.17f", "%.18f", "%.3lf%%",
                                          "a%.10f", "%5.2f", "%f",         "%.2e",          "%+.2f"};
    for (const double value : values)
        for (const char* pattern : doublePatterns) {
            char expected[2048];  // 1e300 twice with 18 decimals
            std::snprintf(expected, sizeof expected, pattern, value, value);
            EXPECT_EQ(format_text(pattern, value, value), expected) << pattern << " " << value;
        }
    const int ints[] = {0, -1, 7, 2147483647, -2147483647 - 1};
    for (const int value : ints)
        for (const char* pattern : {"%d",
                                    "Pos. %d: %d St\xc3\xa4"
                                    "be",
                                    "%5d", "%x"}) {
            char expected[128];
            std::snprintf(expected, sizeof expected, pattern, value, value);
            EXPECT_EQ(format_text(pattern, value, value), expected) << pattern << " " << value;
        }
    for (const long value : {0L, -7L, 9223372036854775807L, -9223372036854775807L - 1L}) {
        char expected[128];
        std::snprintf(expected, sizeof expected, "%ld\xc3\x98%ld", value, value);
        EXPECT_EQ(format_text("%ld\xc3\x98%ld", value, value), expected) << value;
    }
    // A text that is no text goes to printf, which names it (the C library's word).
    const char* nothing = nullptr;
    EXPECT_EQ(format_text("%s|%s|%d", "Aussparung", nothing, 3), "Aussparung|(null)|3");
    EXPECT_EQ(format_text("%s (%s %s)", "", "EN", "9.2.1.3"), " (EN 9.2.1.3)");
    EXPECT_EQ(format_text("100 %%"), "100 %");
    EXPECT_EQ(format_text("%ld%c%ld", 4L, '\xd8', 16L),
              "4\xd8"
              "16");
    EXPECT_EQ(format_text("%c|%c", 'a', 0x1d8), "a|\xd8");
    // Clipped as snprintf clips into room of its size, whatever the room.
    const std::string label = format_text(
        "Pos. %d: %d B\xc3\xbc"
        "gel, l = %.2f m",
        12, 40, 1e40);
    for (const std::size_t room : {1, 2, 9, 10, 64, 160}) {
        char cut[160];
        std::snprintf(cut, room,
                      "Pos. %d: %d B\xc3\xbc"
                      "gel, l = %.2f m",
                      12, 40, 1e40);
        EXPECT_EQ(clipped(label, room), cut) << room;
    }
    EXPECT_EQ(format_text(""), "");
}

// A number cell's digits are printf's "%.*f" to the byte: ties of the binary
// value round as printf rounds them, and values it writes itself (not finite,
// very large, many decimals) go through it.
TEST(RtfTable, NumberCellTextsAreThoseOfPrintf)
{
    const double values[] = {0.125,
                             0.375,
                             2.5,
                             3.5,
                             -2.5,
                             0.005,
                             1.005,
                             2.675,
                             123456.785,
                             -0.0,
                             1e-13,
                             -7e-13,
                             99999999999999.99,
                             1e15,
                             -3e20,
                             1e300,
                             5e-324,
                             std::nan(""),
                             -HUGE_VAL};
    for (const double value : values)
        for (const int decimals : {0, 1, 2, 3, 17, 18})
            for (const std::string unit : {"", "cm\xb2/m"}) {
                CRtfNumberCell cell(value, unit, 0, decimals, 0);
                const double shown = std::fabs(value) < 1e-12 ? 0.0 : value;
                char expected[512];
                std::snprintf(expected, sizeof expected, "%.*f%s%s", decimals, shown, unit.empty() ? "" : " ",
                              unit.c_str());
                EXPECT_EQ(cell.GetText(), expected) << value << " " << decimals;
            }
}
