// Crack control without direct calculation: the limiting bar diameter under the
// quasi-permanent moment and the minimum reinforcement for restraint of the web and
// the flanges, at the inner supports and the marked span points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis.h"
#include "design_kernels.h"
#include "design_values.h"
#include "fire_resistance.h"
#include "ftnrt.h"
#include "model.h"
#include "model_tables.h"
#include "point_access.h"
#include "report.h"
#include "sections_common.h"
#include "serviceability_checks.h"

namespace {

constexpr int32_t kQuasiPermanent = 5;
constexpr float kShownArea = 0.01f;           // cm2: smaller areas show the default text
constexpr float kNoCrackWidth = 0.01f;        // mm: below this no crack width was given
constexpr float kStrictestCrackWidth = 0.2f;  // mm: the width the check uses then

// Column of the diameter table for the crack width asked for.
int32_t crack_class()
{
    const float wk = STEUERDATEN.WK;
    return wk < 0.21f ? 2 : (wk < 0.31f ? 3 : 4);
}

float effective_tensile_strength() { return STEUERDATEN.FCTEFF > 0.01f ? STEUERDATEN.FCTEFF : STEUERDATEN.FCTM; }

float quasi_permanent_moment(int32_t span, int32_t point, int32_t kind, bool rounded)
{
    char pattern[ARRANGEMENT_LEN];
    std::fill_n(pattern, ARRANGEMENT_LEN, ' ');
    int32_t c = 0;
    float m = MX_LFK(span, XWERTE.XPKT[span][point], kQuasiPermanent, kind, pattern, c);
    if (rounded) m = MB_AUSGERUNDET1(span, point, m, c, pattern);
    return m;
}

float x_limit()
{
    if ((STEUERDATEN.DRUCKZONE & 1) == 0) return 0.0f;
    return STEUERDATEN.FCK <= 35.0f ? 0.45f : 0.35f;
}

// Area cell: the area as F8.2 padded to ten characters, or the default text.
std::string area_cell(float area, const std::string& defaultText)
{
    if (area > kShownArea) return padded_to(report_number(area, 8, 2), 10);
    return defaultText;
}

std::string translated(std::string_view text)
{
    char out[64];
    SD_LOCTRANLATE(out, sizeof out, "vektra_o_lintrb", text);
    return trimmed_copy(std::string_view(out, sizeof out));
}

std::string crack_kind_text(const char* part, int32_t kind, int32_t hydration)
{
    std::string text = translated(std::string(part) + (kind == 2 ? ": zentrischer Zwang" : ": Biegezwang"));
    if (hydration == 1) text += translated(" infolge Hydratation");
    return padded_to(text, 64);
}

// Minimum areas of the table that the required areas of the points (the
// curve the reinforcement proposal covers) do not reach: the report names
// them, as they are left to the engineer.
struct UncoveredMinimum {
    std::string where;  // "Stütze B" or "Feld 1, x = 2.50 m"
    const char* part;   // "Obergurt", "Untergurt"
    float minimum, required;
};

constexpr float kCoverTolerance = 0.005f;  // cm², the printed rounding

// The required top and bottom areas of a point's record.
bool required_areas(int32_t span, int32_t point, float& top, float& bottom)
{
    PointRecord rec;
    if (span <= 0 || point <= 0 || !read_point(span, IPTR_UM(span, point), rec)) return false;
    const PointSection p = point_section(rec);
    top = p.asOben;
    bottom = p.asUnten;
    return true;
}

void note_uncovered(std::vector<UncoveredMinimum>& notes, const std::string& where, float top, float bottom,
                    float requiredTop, float requiredBottom)
{
    if (top > requiredTop + kCoverTolerance) notes.push_back({where, "Obergurt", top, requiredTop});
    if (bottom > requiredBottom + kCoverTolerance) notes.push_back({where, "Untergurt", bottom, requiredBottom});
}

void write_uncovered(const std::vector<UncoveredMinimum>& notes, bool web)
{
    for (const UncoveredMinimum& n : notes) {
        report_note(n.where + ": Mindestbewehrung " + n.part + " " + ftn::edit_fixed(n.minimum, 0, 2) +
                    " cm² > erforderliche Bewehrung " + (n.part[0] == 'O' ? "oben " : "unten ") +
                    ftn::edit_fixed(n.required, 0, 2) +
                    " cm²: nicht im Bewehrungsvorschlag enthalten, vom Tragwerksplaner zu berücksichtigen");
    }
    if (web)
        report_note(
            "Die Mindestbewehrung des Stegs ist als Stegbewehrung einzulegen; sie ist nicht im "
            "Bewehrungsvorschlag enthalten.");
}

}  // namespace

int32_t ERMITTLE_MIN_DS(int32_t span, int32_t point, int32_t kind, float& mEd, float& sigmaS, int32_t& dsLim)
{
    const Steuerdaten& S = STEUERDATEN;
    if (S.RISSLAST == 0 || span <= 0 || point <= 0) return 0;
    const int32_t j = IPTR_UM(span, point);
    PointRecord rec;
    if (!read_point(span, j, rec)) return 0;
    const PointSection p = point_section(rec);
    const float b = fire_web_width(p.form, p.dims);

    int32_t combination = 1;
    float gammaC = 1.5f, gammaS = 1.15f;
    ERMITTLE_GAMMA(combination, 1, gammaC, gammaS);
    const int32_t selector = check_norm_selector();
    const int32_t noReduction = 0;
    float fcd = 0.0f;
    BEME_FCD(&selector, &S.FCK, &gammaC, &noReduction, &fcd);
    const float fyd = S.FYKB / gammaS;

    mEd = quasi_permanent_moment(span, point, kind, true);

    MBEM_EINGABE in{};
    in.norm = kNormDin1045_1;
    in.mEd = mEd;
    in.betonArt = S.BETONART[0];
    in.fc = bending_kernel_strength(fcd);
    in.fy = S.FYKB;  // the characteristic strength: the stress under service loads
    in.es = S.ESB;
    in.epsYd = S.EPSYDB;
    in.epsSu = S.EPSZULB;
    in.form = p.form;
    std::copy_n(p.dims, 9, in.abmessungen);
    in.maxIter = 20;
    in.d1Unten = p.d1;
    in.d1Oben = p.d2;
    in.xdGrenz = x_limit();
    MBEM_ERGEBNIS out{};
    BEMEMBEMX(&in, &out);
    const float d = out.dStatisch > 0.0f ? out.dStatisch : p.h - p.d1;

    const bool hogging = mEd < 0.0f;
    const float as = hogging ? p.asOben : p.asUnten;
    const float asReq = hogging ? out.asOben : out.asUnten;
    const float epsS = hogging ? out.epsSOben : out.epsSUnten;
    if (as > kShownArea)
        sigmaS = asReq * fyd / as;
    else
        sigmaS = STAHL_SPANNUNG_DIN1045_1(&epsS, &fyd, &S.EPSYDB);
    sigmaS = std::min(std::max(sigmaS, 1.0f), fyd);
    dsLim = static_cast<int32_t>(limiting_diameter(sigmaS, crack_class(), S.FCTM, as, p.h, d, b));
    return 0;
}

int32_t ERMITTLE_MIN_AS(int32_t span, int32_t point, int32_t kind, float& asWeb, float& asTop, float& asBottom)
{
    const Steuerdaten& S = STEUERDATEN;
    asWeb = asTop = asBottom = 0.0f;
    const float ds = static_cast<float>(S.DSGESCH);
    if (S.RISSZWANG == 0 || span <= 0 || point <= 0 || ds <= 0.0f || S.FCTM <= 0.0f) return 0;
    const int32_t j = IPTR_UM(span, point);
    PointRecord rec;
    if (!read_point(span, j, rec)) return 0;
    const PointSection p = point_section(rec);
    float aWeb = 0, aBottom = 0, aTop = 0, bWeb = 0, hWeb = 0, tTop = 0, tBottom = 0;
    QUER_FLAECHEN(&p.form, p.dims, &aWeb, &aBottom, &aTop, &bWeb, &hWeb, &tTop, &tBottom);
    const float m = quasi_permanent_moment(span, point, kind, false);
    const float fct = effective_tensile_strength();
    const float xGlobal = STEUERDATEN.XKNOT[STEUERDATEN.KNANF[span]] + XWERTE.XPKT[span][point];
    const float member = DICKE(xGlobal);

    struct PartSpec {
        int32_t part, kind, hydration;
        bool web;
        float thickness, cover;
        float* result;
    } parts[3] = {
        {1, S.KCI_OG, S.HYDOG, false, tTop, p.d2, &asTop},
        {2, S.KCI_UG, S.HYDUG, false, tBottom, p.d1, &asBottom},
        {3, S.KCI_STEG, S.HYDSTEG, true, std::min(bWeb, hWeb), p.d2, &asWeb},
    };
    for (const PartSpec& ps : parts) {
        float act = 0, ht = 0, xi = 0;
        ZUGFLAECHE_I_DIN1045_1(&p.form, p.dims, &m, &ps.part, &ps.kind, &act, &ht, &xi);
        const float r = DEHNUNGSCHWERACHSE_DIN1045_1(&p.form, &xi, p.dims, &m, &ps.part, &ps.kind);
        RestraintPart part;
        part.web = ps.web;
        part.centric = ps.kind == 2;
        part.hydration = ps.hydration == 1;
        part.act = act;
        part.ht = ht;
        part.r = r;
        part.thickness = ps.thickness;
        part.cover = ps.cover;
        part.memberThickness = member;
        *ps.result = restraint_min_area(part, fct, S.FCTM, S.WK, crack_class(), ds).as;
    }
    return 0;
}

void ZELMRISS()
{
    const Steuerdaten& S = STEUERDATEN;
    if (S.PROTRISSENACHWEIS == 0 || (S.RISSLAST == 0 && S.RISSZWANG == 0)) return;
    LIESFORMAT(391, 15);
    const std::string defaultCell = section_block_text(14, 10);
    const bool loads = S.RISSLAST != 0;
    section_write_line(1);
    if (!write_check_code(DesignCheck::CrackControl)) return;
    section_write_line(2, {effective_tensile_strength()});
    section_write_line(3, {S.DSGESCH});
    // Without a crack width the check works with the strictest one: the report
    // says so instead of showing 0.0 mm.
    const bool widthGiven = S.WK > kNoCrackWidth;
    section_write_line(5, {widthGiven ? S.WK : kStrictestCrackWidth});
    if (!widthGiven) {
        char width[16];
        std::snprintf(width, sizeof width, "%.1f", double(kStrictestCrackWidth));
        report_note(std::string("Rissbreite nicht angegeben: wk = ") + width + " mm angenommen");
    }
    section_write_line(4, {crack_kind_text("Steg", S.KCI_STEG, S.HYDSTEG)});
    section_write_line(4, {crack_kind_text("Obergurt", S.KCI_OG, S.HYDOG)});
    section_write_line(4, {crack_kind_text("Untergurt", S.KCI_UG, S.HYDUG)});
    for (int line : {6, 7, 8}) section_write_line(line);

    // Without the crack width from loads the columns of the diameter stay blank.
    auto moment_cell = [&](float v) { return loads ? report_number(v, 9, 2) : std::string(9, ' '); };
    auto stress_cell = [&](float v) { return loads ? report_number(v, 8, 2) : std::string(8, ' '); };
    auto diameter_cell = [&](int32_t v, int width) {
        return loads ? ftn::edit_integer(v, width) : std::string(static_cast<size_t>(width), ' ');
    };

    const int32_t n = S.NSPAN;
    constexpr float kNoRequirement = 1.0e9f;
    std::vector<UncoveredMinimum> uncovered;
    bool web = false;
    for (int32_t k = 1; k <= n + 1; ++k) {
        if ((k == 1 || k == n + 1) && S.CMYFEDER[k] < 0.01f) continue;
        float mEd = 999.0f, sigma = 0.0f;
        int32_t dsLim = 999;
        float areas[3] = {-99999.9f, -99999.9f, -99999.9f};
        float requiredTop = kNoRequirement, requiredBottom = kNoRequirement;
        bool any = false;
        for (int32_t m = 1; m <= 4; ++m) {
            int32_t span = 0, point = 0;
            GETSTUETZSTELLEN(k, m, span, point);
            if (point <= 0 || span <= 0) continue;
            any = true;
            float pm = 0.0f, ps = 0.0f;
            int32_t pd = 0;
            ERMITTLE_MIN_DS(span, point, 2, pm, ps, pd);
            if (pd < dsLim || (pd == dsLim && pm < mEd)) {
                mEd = pm;
                sigma = ps;
                dsLim = pd;
            }
            float a[3];
            ERMITTLE_MIN_AS(span, point, 2, a[0], a[1], a[2]);
            for (int i = 0; i < 3; ++i) areas[i] = std::max(areas[i], a[i]);
            float top = 0.0f, bottom = 0.0f;
            if (required_areas(span, point, top, bottom)) {
                requiredTop = std::min(requiredTop, top);
                requiredBottom = std::min(requiredBottom, bottom);
            }
        }
        if (!any) continue;  // a support without points has nothing to show
        const char letter[2] = {AUFLNAME(k), 0};
        if (requiredTop < kNoRequirement) {
            note_uncovered(uncovered, std::string("Stütze ") + letter, areas[1], areas[2], requiredTop, requiredBottom);
        }
        web = web || areas[0] > kCoverTolerance;
        // The Stütze row: letter, moment, stress, diameter (I2), three areas.
        section_write_line(
            9, {letter, moment_cell(mEd), stress_cell(sigma), diameter_cell(dsLim, 3), area_cell(areas[0], defaultCell),
                area_cell(areas[1], defaultCell), area_cell(areas[2], defaultCell)});
    }
    for (int32_t s = 1; s <= n; ++s) {
        for (int32_t i = 1; i <= XWERTE.NXPKT[s] && i <= MAX_POINTS; ++i) {
            if (static_cast<unsigned char>(EXTREMWERTE.XKENN[s][i][5]) < '1') continue;
            float mEd = 0.0f, sigma = 0.0f, a[3] = {};
            int32_t dsLim = 0;
            ERMITTLE_MIN_DS(s, i, 1, mEd, sigma, dsLim);
            ERMITTLE_MIN_AS(s, i, 1, a[0], a[1], a[2]);
            float top = 0.0f, bottom = 0.0f;
            if (required_areas(s, i, top, bottom)) {
                note_uncovered(uncovered,
                               "Feld " + std::to_string(s) + ", x = " + ftn::edit_fixed(XWERTE.XPKT[s][i], 0, 2) + " m",
                               a[1], a[2], top, bottom);
            }
            web = web || a[0] > kCoverTolerance;
            section_write_line(
                10, {s, moment_cell(mEd), stress_cell(sigma), diameter_cell(dsLim, 2), area_cell(a[0], defaultCell),
                     area_cell(a[1], defaultCell), area_cell(a[2], defaultCell)});
        }
    }
    RTF_ENDTABLE();
    write_uncovered(uncovered, web);
}
