// Characteristic support reactions per action with their extremes, the
// design extremes and the bearing pressures, and the restraint moments of
// the rotational restraints.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "report_templates.h"
#include "sections_common.h"

namespace {

bool is_generated_action(int32_t slot)
{
    const Lastdaten& L = LASTDATEN;
    return slot > 0 && (slot == L.WINDMAX || slot == L.WINDMIN || slot == L.SCHNEEMAX || slot == L.SCHNEEMIN);
}

std::string action_description(int32_t slot) { return padded_to(std::string_view(LASTDATEN.EWTEXT[slot], 20), 20); }

// Label of the maximum (or only) row and of the minimum row of slot i.
std::string reaction_label(int32_t i, bool minimumRow)
{
    if (i == 21) return minimumRow ? "min (design)" : "max (design)";
    if (i == 19) return " max (charakt) ";
    if (i == 20) return " min (charakt) ";
    if (i == 18) return " g";
    if (is_generated_action(i)) return action_description(i);
    const std::string number = ftn::edit_integer(i, 2);
    switch (action_kind(i)) {
    case 'G':
    case 'g':
        if (action_holds_settlement(i)) return number + (minimumRow ? " G min" : " G max");
        return number + " G  ";
    case 'Q':
    case 'q':
        return number + (minimumRow ? " Q min" : " Q max");
    case 'A':
    case 'a':
        return number + (minimumRow ? " A min" : " A max");
    default:
        return number;
    }
}

std::string moment_label(int32_t i)
{
    if (is_generated_action(i)) return action_description(i);
    return action_row_label(i, 20);
}

// Bearing pressure text of support s (MN/m²), "   -    " where none applies.
std::string pressure_text(int32_t s)
{
    const Steuerdaten& S = STEUERDATEN;
    const int32_t n = span_count();
    const float a = LASTDATEN.EINW_AUFZ[19][s];
    const float half = s <= n ? S.HBL[s] : S.HBR[n];
    const float b = 200.0f * half;
    int32_t kind = 0, variant = 0;
    float dims[9] = {}, h = 0, area = 0, top = 0;
    QUER_WERT(support_x(s), kind, dims, h, area, variant, top);
    float t = 0.0f;
    switch (kind) {
    case 1:
        t = dims[0];
        break;
    case 2:
        t = dims[2] < dims[0] ? dims[2] : 0.0f;
        break;
    case 5:
        t = dims[2] + dims[3];
        break;
    default:
        t = 0.0f;
        break;
    }
    // A bearing width of 0 has no pressure to show, like a section without a web face.
    if (a < 0.0f || t <= 0.0f || b <= 0.0f) return "   -    ";
    return report_number(10.0f * a / (b * t), 8, 3);
}

void reaction_block(const int32_t list[31], int32_t b, int32_t nc, int cells, const std::string pressure[31])
{
    const Steuerdaten& S = STEUERDATEN;
    const int32_t i0 = S.PROTAUFLEINW != 0 ? 1 : 18;
    for (int32_t i = i0; i <= 22; ++i) {
        if (i >= 18 && i <= 20 && S.PROTAUFLEXTR == 0) continue;
        if (i == 21 && S.PROTAUFLDESIGN == 0) continue;
        if (i <= 20 && !action_slot_in_use(i)) continue;
        std::string texts[7];
        if (i == 22) {
            for (int m = 0; m < 7; ++m) texts[m] = b + m <= nc ? pressure[b + m] : std::string(8, ' ');
            write_table_cells(6, cells, {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]});
            continue;
        }
        float maxima[7], minima[7];
        for (int m = 0; m < 7; ++m) {
            maxima[m] = minima[m] = 0.0f;
            AUFLMAXMINPROEINW(list[b + m], i, 1, maxima[m], minima[m]);
        }
        // A generated action is one load state and has one row: its reaction
        // of either sign (an uplift lies in the minimum, not in the maximum).
        if (is_generated_action(i))
            for (int m = 0; m < 7; ++m) maxima[m] += minima[m];
        for (int m = 0; m < 7; ++m) texts[m] = b + m <= nc ? report_number(maxima[m], 8, 2) : std::string(8, ' ');
        write_table_cells(5, cells,
                          {padded_to(reaction_label(i, false), 17), texts[0], texts[1], texts[2], texts[3], texts[4],
                           texts[5], texts[6]});
        const char kind = action_kind(i);
        const bool twoRows =
            i == 21 || kind == 'Q' || kind == 'q' || kind == 'A' || kind == 'a' || action_holds_settlement(i);
        if (i <= 21 && !is_generated_action(i) && twoRows) {
            for (int m = 0; m < 7; ++m) texts[m] = b + m <= nc ? report_number(minima[m], 8, 2) : std::string(8, ' ');
            write_table_cells(5, cells,
                              {padded_to(reaction_label(i, true), 17), texts[0], texts[1], texts[2], texts[3], texts[4],
                               texts[5], texts[6]});
        }
    }
}

void restraint_moment_rows(const int32_t list[31], int32_t b, int cells)
{
    const Steuerdaten& S = STEUERDATEN;
    const int32_t i0 = S.PROTAUFLEINW != 0 ? 1 : 18;
    const int32_t i1 = S.PROTAUFLEXTR != 0 ? 20 : 17;
    for (int32_t i = i0; i <= i1; ++i) {
        if (!action_slot_in_use(i)) continue;
        float v[7];
        for (int m = 0; m < 7; ++m) v[m] = LASTDATEN.EINW_AUFM[i][list[b + m]];
        write_table_cells(5, cells, {padded_to(moment_label(i), 16), v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
}

}  // namespace

void AUFLAUSG()
{
    const Steuerdaten& S = STEUERDATEN;
    if (S.PROTAUFLDESIGN == 0 && S.PROTAUFLEXTR == 0 && S.PROTAUFLEINW == 0) return;
    const int32_t n = span_count();
    int32_t list[31];
    build_support_column_list(list);
    std::string pressure[31];
    for (int32_t m = 1; m <= 30; ++m) {
        const int32_t s = list[m];
        pressure[m] = s <= n + 1 && support_type(s) != 0 ? pressure_text(s) : std::string(8, ' ');
    }
    const int32_t nc = support_reaction_columns();

    LIESFORMAT(kSupportReactionTemplate);
    support_reaction_tables(list, nc, 1, [&](int32_t b, int cells) { reaction_block(list, b, nc, cells, pressure); });
    if (beam_has_settlement())
        report_note(
            "Stützensenkungen wirken als Zwang nur ungünstig (Teilsicherheitsbeiwert 1,0, günstig 0): "
            "enthalten in den Zeilen max/min ihrer Einwirkung, max/min (charakt) und (design), nicht in g");

    bool restrained = false;
    for (int32_t s = 1; s <= n + 1; ++s) restrained = restrained || (S.CMYCODE[s] >= 1 && S.CMYCODE[s] <= 4);
    if (!restrained) return;
    LIESFORMAT(kRestraintMomentTemplate);
    int32_t nm = n;
    if (is_cantilever(1)) --nm;
    if (n > 1 && is_cantilever(n)) --nm;
    if (n == 1 && is_cantilever(1)) nm = 0;
    // The columns are the real supports (NM + 1 of them); a further block of
    // seven for the supports left over.
    const int32_t supports = nm + 1;
    section_blank_call();
    section_write_line(1);
    section_write_line(2);
    write_table_cells(3, support_block_cells(supports, 1));
    restraint_moment_rows(list, 1, support_block_cells(supports, 1));
    RTF_ENDTABLE();
    if (nm > 6) {
        RTF_NEWPARAGRAPH(1);
        section_blank_call();
        write_table_cells(8, support_block_cells(supports, 8));
        restraint_moment_rows(list, 8, support_block_cells(supports, 8));
    }
    RTF_ENDTABLE();
    if (nm > 13) {
        RTF_NEWPARAGRAPH(1);
        section_blank_call();
        write_table_cells(9, support_block_cells(supports, 15));
        restraint_moment_rows(list, 15, support_block_cells(supports, 15));
    }
    RTF_ENDTABLE();
}
