// Deflections in the serviceability limit state: the largest state-I deflection of
// each span from the analysis and the state-II deflection by the principle of
// virtual work over the curvatures of the cracked beam (creep, shrinkage and tension
// stiffening included); also writes the common heading of the serviceability checks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis.h"
#include "annotations.h"
#include "design_results.h"
#include "design_values.h"
#include "ftnrt.h"
#include "model.h"
#include "model_tables.h"
#include "point_access.h"
#include "report.h"
#include "sections_common.h"
#include "serviceability_checks.h"

namespace {

constexpr float kNoDeflection = 0.00001f;  // m: below it no ratio is shown
constexpr float kSpringFloor = 1.0f;       // kNm/rad: softer end springs add nothing

ServiceMaterials service_materials() { return {STEUERDATEN.ECM, STEUERDATEN.FCTM, STEUERDATEN.ESB}; }

// Text of a deflection in mm (F8.2) or "   -" when that state is not computed,
// padded to the width of its cell.
std::string deflection_text(float f, bool computed, std::size_t width)
{
    return Padded(computed ? ReportNumber(1000.0 * f, 8, 2) : "   -", width);
}

// Ratio text L / |f| (integer part, left-aligned) or " -" below 1e-5 m.
std::string ratio_text(float length, float f)
{
    constexpr std::size_t kWidth = 9;
    if (std::fabs(f) < kNoDeflection) return Padded(" -", kWidth);
    return Padded(std::to_string(static_cast<long long>(length / std::fabs(f))), kWidth);
}

// Where the state-II deflection of span s is taken: at the span's unit load
// (its middle, the free end of a cantilever), m from the span's start.
float unit_load_position(int32_t s)
{
    const int32_t record = LASTDATEN.NLAST + s;
    if (record >= 1 && record <= MAX_LOAD_RECORDS && LASTDATEN.LFELD[record] == s) return LASTDATEN.LA[record];
    return 0.5f * span_length(s);
}

}  // namespace

Curvature BERECHNE_KRUEMMUNG(const BeamSections& sections, int32_t span, int32_t j, float m, float& epsSh, float phi)
{
    epsSh = std::fabs(epsSh);
    const PointSection* p = sections.find(span, j);
    if (p == nullptr || j <= 0) return {};
    return point_curvature(*p, m, epsSh, phi, service_materials());
}

float BERECHNE_MOMENT_1(int32_t u, int32_t span, float x)
{
    const int32_t unitCase = UNIT_LOAD_CASE_BASE + u;
    const int32_t row = unitCase - MAX_REAL_LOAD_CASES;
    if (row < 1 || row > MAX_LOAD_CASES - MAX_REAL_LOAD_CASES || span < 1 || span > MAX_SPANS) return 0.0f;
    const float left = XWERTE.MBRE[row][span];
    const float right = XWERTE.MBLE[row][span + 1];
    return FELDMX(span, unitCase, left, right, span_length(span), x);
}

void BERECHNE_DUBII(const BeamSections& sections, int32_t u, int32_t i, float epsSh, float phi, float& fII, float& fIIg)
{
    fII = 0.0f;
    fIIg = 0.0f;
    char pattern[ARRANGEMENT_LEN];
    std::copy_n(XWERTE.AWMAX[u][i], ARRANGEMENT_LEN, pattern);
    const int32_t n = STEUERDATEN.NSPAN;
    const float gammaG = BEIWERTE.GAMMAGU > 0.0f ? BEIWERTE.GAMMAGU : 1.0f;

    // What does not depend on the combination: positions, unit-load moments and the
    // curvatures under the characteristic permanent actions, once per point.
    struct PointTerms {
        int32_t point;
        float xg, mbar, kappaG;
    };
    std::vector<std::vector<PointTerms>> terms(static_cast<size_t>(n) + 1);
    fIIg = 0.0f;
    for (int32_t s = 1; s <= n; ++s) {
        const int32_t count = span_point_count(s);
        const float xLeft = STEUERDATEN.XKNOT[STEUERDATEN.KNANF[s]];
        for (int32_t j = 1; j <= count; ++j) {
            const int32_t p = point_of_record(s, j);
            const float x = XWERTE.XPKT[s][p];
            float none = 0.0f;
            const float kappaG = BERECHNE_KRUEMMUNG(sections, s, j, KOMBMG(s, p) / gammaG, none, 0.0f).kappa;
            terms[s].push_back({p, xLeft + x, BERECHNE_MOMENT_1(u, s, x), kappaG});
        }
        for (size_t j = 1; j < terms[s].size(); ++j) {
            const PointTerms& a = terms[s][j - 1];
            const PointTerms& b = terms[s][j];
            fIIg += virtual_work_piece(b.xg - a.xg, a.kappaG, b.kappaG, a.mbar, b.mbar);
        }
    }
    // Rotational springs at the two ends of the beam.
    struct EndSpring {
        int32_t span, j;
        float c, x;
    };
    const EndSpring ends[2] = {{1, 1, STEUERDATEN.CMYFEDER[1], 0.0f},
                               {n, span_point_count(n), STEUERDATEN.CMYFEDER[n + 1], STEUERDATEN.FELDL[n]}};
    for (const EndSpring& e : ends) {
        if (e.c <= kSpringFloor || e.j < 1) continue;
        const int32_t p = point_of_record(e.span, e.j);
        fIIg += 0.999f * KOMBMG(e.span, p) / gammaG * BERECHNE_MOMENT_1(u, e.span, e.x) / e.c;
    }

    for (int32_t k = LASTDATEN.KDUBANF; k >= 1 && k <= LASTDATEN.KDUBEND; ++k) {
        float fk = 0.0f;
        for (int32_t s = 1; s <= n; ++s) {
            float ka = 0.0f;
            for (size_t j = 0; j < terms[s].size(); ++j) {
                const PointTerms& t = terms[s][j];
                float e = epsSh;
                const float kappa =
                    BERECHNE_KRUEMMUNG(sections, s, static_cast<int32_t>(j) + 1, KOMBMX(s, t.point, pattern, k), e, phi)
                        .kappa;
                if (j > 0) {
                    const PointTerms& a = terms[s][j - 1];
                    fk += virtual_work_piece(t.xg - a.xg, ka, kappa, a.mbar, t.mbar);
                }
                ka = kappa;
            }
        }
        for (const EndSpring& e : ends) {
            if (e.c <= kSpringFloor || e.j < 1) continue;
            const int32_t p = point_of_record(e.span, e.j);
            fk += 0.999f * KOMBMX(e.span, p, pattern, k) * BERECHNE_MOMENT_1(u, e.span, e.x) / e.c;
        }
        if (std::fabs(fII) <= std::fabs(fk)) fII = fk;
    }
    // Without deflection combinations there is no state-II deflection at all.
    if (LASTDATEN.KDUBANF < 1 || LASTDATEN.KDUBANF > LASTDATEN.KDUBEND) fIIg = 0.0f;
}

void ZELMDUBI()
{
    Steuerdaten& S = STEUERDATEN;
    const float phi = S.PHI;
    const float epsSh = S.EPSCS;
    if (std::max({S.PROTVERFORMUNG, S.PROTRISSENACHWEIS, S.PROTSPANNUNGSNACHWEIS}) > 0) {
        ANNOTATE_WRITE("GEBR", 1, 0);
        LIESFORMAT(370, 3);
        SectionWriteLine(1);
        SectionWriteLine(2, {phi});
        SectionWriteLine(3, {epsSh});
        RTF_ENDTABLE();
    }
    if (S.ZUSTII == 0 && S.PROTVERFORMUNG == 0 && S.ZUSTI == 0) return;
    const bool report = S.PROTVERFORMUNG == 1;
    if (report && S.ZUSTI <= 0 && S.ZUSTII <= 0) {
        // Switched on without a state to compute: one line says so, no table of dashes.
        largest_deflections.zustandI = largest_deflections.zustandII = 0.0f;
        LIESFORMAT(373, 20);
        SectionWriteLine(1);
        ReportNote("Weder Zustand I noch Zustand II gewählt: keine Durchbiegungen berechnet");
        return;
    }
    if (report) {
        LIESFORMAT(373, 20);
        SectionWriteLine(1);
        WriteCheckCode(DesignCheck::Deflections);
        SectionWriteLine(S.VERFKOMB == 0 ? 8 : 9);
        for (int line : {2, 3, 4}) SectionWriteLine(line);
        RTF_ENDTABLE();
        SectionWriteLine(5);
        SectionWriteLine(6);
    }
    BeamSections sections;
    if (S.ZUSTII > 0) sections.load();
    largest_deflections.zustandI = 0.0f;
    largest_deflections.zustandII = 0.0f;
    for (int32_t s = 1; s <= S.NSPAN; ++s) {
        const float length = span_length(s);
        int32_t governing = 1;
        float largest = -99999.9f;
        for (int32_t i = 1; i <= XWERTE.NXPKT[s] && i <= MAX_POINTS; ++i) {
            if (std::fabs(XWERTE.WMAX[s][i]) > largest) {
                largest = std::fabs(XWERTE.WMAX[s][i]);
                governing = i;
            }
        }
        const float fI = XWERTE.WMAX[s][governing];
        float fII = 0.0f, fIIg = 0.0f, fDelta = 0.0f;
        if (S.ZUSTII > 0) {
            BERECHNE_DUBII(sections, s, governing, epsSh, phi, fII, fIIg);
            fDelta = std::fabs(fII - fIIg);
        }
        const bool stateI = S.ZUSTI > 0, stateII = S.ZUSTII > 0;
        if (report) {
            // The state-II deflection is taken at the span's unit load, which
            // its own column shows beside the point of the state-I maximum.
            const std::string placeII = stateII ? ReportNumber(unit_load_position(s), 7, 3) : Padded("   -", 7);
            SectionWriteLine(
                7, {s, XWERTE.XPKT[s][governing], deflection_text(fI, stateI, 8), placeII,
                    deflection_text(fII, stateII, 8), ratio_text(length, fII), deflection_text(fIIg, stateII, 8),
                    deflection_text(fDelta, stateII, 9), ratio_text(length, fDelta)});
        }
        largest_deflections.zustandI = std::max(std::fabs(largest_deflections.zustandI), 1000.0f * std::fabs(fI));
        largest_deflections.zustandII = std::max(std::fabs(largest_deflections.zustandII), 1000.0f * std::fabs(fII));
    }
    if (report) RTF_ENDTABLE();
    return;
}
