// Export of the internal-force lines of a picture into the position document:
// the curve record the dialog library shows and the reinforcement proposal
// reads ("bAbsolut", "type", "dataLength", "unit", "title", "data", "default").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZustandsLinie;

// One line as collected, points (x, value) in the order added (single precision,
// as the calculation handed them over).
struct CurveLine {
    std::vector<float> x, value;
};
// The points of a state line as collected (empty for no line).
CurveLine curve_of(const ZustandsLinie* line);
// A line carries values when it has a point and its larger magnitude is at least 0.01.
bool curve_line_carries_values(const CurveLine& line);
// Sorts and tidies a line that carries values: by x, then value; a point equal
// to its predecessor in x and value (within 0.1 %) dropped; a first or last
// point of value below 0.001 at the x of its neighbour dropped.
void tidy_curve_line(CurveLine& line);
// Writes the curve record of two lines into element: "bAbsolut" = 1 when
// absolute, "type" (2 both lines carry values, 0 one does), "dataLength",
// "unit", "title" (at most 64 characters), "data" (type 2: x, line 2 at x,
// line 1 per point; type 0: x, value) and "default" = 1 when defaultFlag is 1.
// Nothing when neither line carries values.
void write_curve_record(int32_t element, CurveLine line1, CurveLine line2, const std::string& title,
                        const std::string& unit, bool absolute, int32_t defaultFlag);
