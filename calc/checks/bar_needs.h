// What the checks of web openings, flange shear and construction joints ask
// the reinforcement proposal to lay, and what it laid for them.
//
// Before the proposal each check writes its need as a table of reals under
// "result\Bewehrung" ("dataLength" rows, "columns", binary "data"):
// - "Aussparungen", per designed opening: its number, x at its start and end
//   (m), the chords' heights above and below it and the web's width (cm), the
//   chords' stirrups above and below (cm2/m), the bars at the upper chord's
//   lower edge and at its top face, the lower chord's top edge and its bottom
//   face (cm2), the hanger bars at the left and the right edge (cm2), the
//   length beside each edge they lie in and the length next to the edge that
//   holds hangerNear of them (cm; method 0, else 0), the design method.
// - "Flanschschub", per interval: flange (1 top, 2 bottom), xa, xe (m), asf
//   (cm2/m), the flange's width (cm, 0 unknown).
// - "Schubfuge", per point: x (m), the reinforcement crossing the joint at the
//   joint's angle and what vertical stirrups alone must give (cm2/m).
// The proposal writes what it laid as "result\Bewehrung\Zulagen", one "zulage"
// each ("art" aussparung / flansch / fuge, "nr", "teil", "text", "erf",
// "vorh", "erfuellt").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Replaces the table `name` under "result\Bewehrung" by the rows given
// (`columns` reals each); no rows: the table is only removed.
void write_bar_need_table(std::string_view name, int32_t columns, const std::vector<float>& data);

// One item the proposal laid for a check.
struct LaidAddedBars {
    bool found = false;
    std::string text;  // code page 1252, as the report prints it
    float required = 0.0f, provided = 0.0f;
    bool met = false;
};
// The item of kind `kind` ("aussparung", "flansch", "fuge"), number and part;
// found false when the proposal laid none (or made no proposal).
LaidAddedBars laid_added_bars(std::string_view kind, int32_t number, std::string_view part);
// True when the run's proposal wrote its list of added bars.
bool added_bars_proposed();
