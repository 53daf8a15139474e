// Maximum longitudinal reinforcement of a beam (see maximum_reinforcement.h).
#include "maximum_reinforcement.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "check_verdicts.h"
#include "design_code.h"
#include "kvrdom.h"
#include "model_tables.h"
#include "point_results.h"
#include "sections_common.h"
#include "session.h"

namespace {

// The point of a span where a total of longitudinal reinforcement is the largest
// share of the gross concrete area.
struct LargestTotal {
    float share = -1.0f, total = 0.0f, area = 0.0f, x = 0.0f;
};

// A total above the checked one by less than this is the same area (cm2).
constexpr float kSameArea = 0.005f;

// The largest required share of each span the bending design's check saw.
std::array<float, kMaxSpans + 1> checked_share{};

void report_maximum_line(const DesignCode& code, int32_t span, const char* what, const LargestTotal& t, bool report)
{
    if (!(t.share >= 0.0f)) return;
    const float limit = code.maximumReinforcementShare * t.area;
    const bool met = t.total <= limit + kSameArea;
    const std::string where = "Feld " + std::to_string(span) + ", x = " + verdict_number(t.x, 2) + " m";
    if (report)
        report_note(where + ", " + what + ": " + verdict_number(t.total, 2) + (met ? " cm² <= " : " cm² > ") +
                    verdict_number(limit, 2) + " cm²: " + std::string(met ? kMet : kNotMet) + ".");
    if (!met)
        note_failed_check("Höchstbewehrung (" + std::string(what) + "), " + where + ": As1 + As2 = " +
                          verdict_number(t.total, 2) + " cm² > " + verdict_number(limit, 2) + " cm²");
}

constexpr double kAtPoint = 0.001;  // m: a bar ending this near a point does not lie there

// A mark of the proposal's bar list: its extents (m) and its bars' area (cm2).
struct LaidMark {
    double xa = 0.0, xe = 0.0;
    float area = 0.0f;
};

// The longitudinal bars of both faces the proposal laid, laps and curtailed ends
// as cut ("result\Bewehrung\Stabliste"; none without a list).
std::vector<LaidMark> laid_marks()
{
    std::vector<LaidMark> marks;
    const int32_t result = ID_FINDFIRSTCHILD(SITZUNG.rootElement, "result");
    const int32_t bars = result > 0 ? ID_FINDFIRSTCHILD(result, "Bewehrung") : 0;
    const int32_t list = bars > 0 ? ID_FINDFIRSTCHILD(bars, "Stabliste") : 0;
    for (int32_t bar = list > 0 ? ID_FINDFIRSTCHILD(list, "stab") : 0; bar > 0; bar = ID_FINDNEXTCHILD(bar, "stab")) {
        const std::string face = trimmed_copy(SD_GETSTRING(bar, "lage"));
        if (face != "oben" && face != "unten") continue;
        const double ds = ID_GETINT(bar, "ds");
        const double area = ID_GETINT(bar, "anzahl") * std::numbers::pi * ds * ds / 400.0;
        marks.push_back({DD_GETDOUBLE(bar, "xa"), DD_GETDOUBLE(bar, "xe"), static_cast<float>(area)});
    }
    return marks;
}

// The area of the marks that lie at x (cm2), the bars of a lap's overlap counted
// on both sides.
float laid_at(const std::vector<LaidMark>& marks, double x)
{
    float total = 0.0f;
    for (const LaidMark& m : marks)
        if (m.xa + kAtPoint < x && x < m.xe - kAtPoint) total += m.area;
    return total;
}

// The largest share over the span's points of the top and bottom areas the
// record holds (`given` false) or of its assembly areas (`given` true); with
// `laid`, at least the bars laid at the point.
LargestTotal largest_total(int32_t span, bool given, const std::vector<LaidMark>* laid = nullptr)
{
    LargestTotal t;
    const double start = STEUERDATEN.XKNOT[STEUERDATEN.KNANF[span]];
    for (int32_t j = 1; j <= point_record_count(span); ++j) {
        UEBERGABESATZ rec;
        read_point_record(span, j, rec);
        if (!(rec.area > 0.0f)) continue;
        float total =
            given ? std::fabs(rec.bwas1) + std::fabs(rec.bwas2) : std::fabs(rec.asOben) + std::fabs(rec.asUnten);
        if (laid != nullptr) total = std::max(total, laid_at(*laid, start + rec.x));
        const float share = total / rec.area;
        if (share > t.share) t = LargestTotal{share, total, rec.area, rec.x};
    }
    return t;
}

}  // namespace

// DIN 1045-1:2008-08, 13.1.1 (4); EN 1992-1-1:2004+AC:2010, 9.2.1.1 (3).
void check_maximum_reinforcement(bool report)
{
    const DesignCode code = position_design_code();
    if (report) {
        report_note("Höchstbewehrung As1 + As2 <= " + verdict_number(code.maximumReinforcementShare, 2) +
                    " Ac, größter Wert je Feld, nach");
        report_note(code_reference(code, DesignCheck::MaximumReinforcement) + ":");
    }
    checked_share.fill(-1.0f);
    for (int32_t span = 1; span <= STEUERDATEN.NSPAN && span <= kMaxSpans; ++span) {
        const LargestTotal required = largest_total(span, false);
        const LargestTotal given = largest_total(span, true);
        checked_share[static_cast<std::size_t>(span)] = required.share;
        report_maximum_line(code, span, "erforderlich", required, report);
        if (given.total > 0.0f) report_maximum_line(code, span, "vorgegeben", given, report);
    }
}

// The same rule (DIN 1045-1:2008-08, 13.1.1 (4); EN 1992-1-1:2004+AC:2010, 9.2.1.1 (3)) for
// what the later checks raised and the proposal laid. Where the code's rule holds at
// laps too (DIN 1045-1 13.1.1 (4): "auch im Bereich von Übergreifungsstößen"; the German
// annex, NDP 9.2.1.1 (3)), the bars of the proposal's bar list count as cut, both
// sides of a lap: the provided curves hold each entry over its laid region only.
void check_final_maximum_reinforcement()
{
    const DesignCode code = position_design_code();
    const std::vector<LaidMark> marks = code.maximumReinforcementAtLaps ? laid_marks() : std::vector<LaidMark>{};
    bool headed = false;
    for (int32_t span = 1; span <= STEUERDATEN.NSPAN && span <= kMaxSpans; ++span) {
        const LargestTotal laid = largest_total(span, false, marks.empty() ? nullptr : &marks);
        if (!(laid.share >= 0.0f)) continue;
        if ((laid.share - checked_share[static_cast<std::size_t>(span)]) * laid.area <= kSameArea) continue;
        if (!headed) {
            // What is checked, then the rule on a line of its own, so that no word
            // of it is left alone on a line by the breaks of the notes.
            report_note(
                "Höchstbewehrung der endgültigen Bewehrung (mit den Erhöhungen der weiteren Nachweise und "
                "dem Bewehrungsvorschlag):");
            report_note("As1 + As2 <= " + verdict_number(code.maximumReinforcementShare, 2) + " Ac, nach");
            report_note(code_reference(code, DesignCheck::MaximumReinforcement) + ":");
            headed = true;
        }
        report_maximum_line(code, span, "endgültig", laid, true);
    }
}
