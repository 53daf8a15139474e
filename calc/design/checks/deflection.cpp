// Deflections in the serviceability limit state: the largest state-I deflection of
// each span from the analysis and the state-II deflection by the principle of
// virtual work over the curvatures of the cracked beam (creep, shrinkage and tension
// stiffening included); also writes the common heading of the serviceability checks.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis.h"
#include "annotations.h"
#include "design_results.h"
#include "ftnrt.h"
#include "model.h"
#include "model_tables.h"
#include "point_access.h"
#include "report.h"
#include "sections_common.h"
#include "serviceability_checks.h"

// Holds the largest deflection magnitudes over the beam in mm. ZELMDUBI resets both values and
// then raises them span by span.
Durchbiegungen DURCHBIEGUNG;

namespace {

constexpr float kNoDeflection = 0.00001f;  // m: below it no ratio is shown
constexpr float kSpringFloor = 1.0f;       // kNm/rad: softer end springs add nothing

ServiceMaterials service_materials()
{
  return {STEUERDATEN.ECM, STEUERDATEN.FCTM, STEUERDATEN.ESB};
}

// Text of a deflection in mm (F8.2) or "   -" when that state is not computed.
std::string deflection_text(float f, bool computed)
{
  return computed ? ftn::edit_fixed(1000.0 * f, 8, 2) : Padded("   -", 8);
}

// Ratio text L / |f| (integer part, left-aligned) or " -" below 1e-5 m.
std::string ratio_text(float length, float f)
{
  // The limit also keeps the division away from zero. The quotient is cut, not rounded: 5 m over
  // 0.03 m gives 166.67 and prints 166.
  if (std::fabs(f) < kNoDeflection) return Padded(" -", 8);
  return Padded(std::to_string(static_cast<long long>(length / std::fabs(f))), 8);
}

}  // namespace

// Overwrites epsSh with its magnitude, so a caller that needs its own value must pass a copy. A
// point without a stored section gives a default Curvature instead of an error. The index j is the
// record number along the span, not the table index p.
Curvature BERECHNE_KRUEMMUNG(const BeamSections& sections, int32_t span, int32_t j, float m, float& epsSh, float phi)
{
  epsSh = std::fabs(epsSh);
  const PointSection* p = sections.find(span, j);
  if (p == nullptr || j <= 0) return {};
  return point_curvature(*p, m, epsSh, phi, service_materials());
}

float BERECHNE_MOMENT_1(int32_t u, int32_t span, float x)
{
  // The end-moment tables hold the unit cases in rows counted from the end of the real load cases,
  // whereas FELDMX takes the full case number. Both are derived from u here, and a row or span out
  // of range gives a moment of 0.
  const int32_t unitCase = UNIT_LOAD_CASE_BASE + u;
  const int32_t row = unitCase - MAX_REAL_LOAD_CASES;
  if (row < 1 || row > MAX_LOAD_CASES - MAX_REAL_LOAD_CASES || span < 1 || span > MAX_SPANS) return 0.0f;
  // The span lies to the right of its left support and to the left of support span + 1, hence the
  // two different tables.
  const float left = XWERTE.MBRE[row][span];
  const float right = XWERTE.MBLE[row][span + 1];
  return FELDMX(span, unitCase, left, right, span_length(span), x);
}

// Places the unit load of case u and integrates curvature times unit moment over all spans,
// because in a continuous beam the other spans contribute too. fII keeps the sign of the
// combination with the largest magnitude. Both results stay 0 if KDUBANF is below 1 or the range
// is empty.
void BERECHNE_DUBII(const BeamSections& sections, int32_t u, int32_t i, float epsSh, float phi, float& fII,
                    float& fIIg)
{
  fII = 0.0f;
  fIIg = 0.0f;
  char pattern[ARRANGEMENT_LEN];
  std::copy_n(XWERTE.AWMAX[u][i], ARRANGEMENT_LEN, pattern);
  const int32_t n = STEUERDATEN.NSPAN;
  // Divides the partial factor back out of the KOMBMG moments; a factor that is not positive
  // counts as 1.
  const float gammaG = BEIWERTE.GAMMAGU > 0.0f ? BEIWERTE.GAMMAGU : 1.0f;
  for (int32_t k = LASTDATEN.KDUBANF; k >= 1 && k <= LASTDATEN.KDUBEND; ++k) {
    float fk = 0.0f;
    // The permanent part takes no combination number, so each pass computes the same value again.
    // Without this reset it would add up over the combinations.
    fIIg = 0.0f;
    for (int32_t s = 1; s <= n; ++s) {
      const int32_t count = span_point_count(s);
      const float xLeft = STEUERDATEN.XKNOT[STEUERDATEN.KNANF[s]];
      float xa = 0, ka = 0, kga = 0, ma = 0;
      for (int32_t j = 1; j <= count; ++j) {
        const int32_t p = point_of_record(s, j);
        const float x = XWERTE.XPKT[s][p];
        const float m = KOMBMX(s, p, pattern, k);
        const float mg = KOMBMG(s, p) / gammaG;
        // Fresh copies for each point, since BERECHNE_KRUEMMUNG writes to its strain argument. The
        // permanent curvature is taken with zero shrinkage and zero creep.
        float e = epsSh, none = 0.0f;
        const float kappa = BERECHNE_KRUEMMUNG(sections, s, j, m, e, phi).kappa;
        const float kappaG = BERECHNE_KRUEMMUNG(sections, s, j, mg, none, 0.0f).kappa;
        const float mbar = BERECHNE_MOMENT_1(u, s, x);
        const float xg = xLeft + x;
        // A piece needs two neighbouring points, so the first point of a span only sets the start
        // values.
        if (j > 1) {
          fk += virtual_work_piece(xg - xa, ka, kappa, ma, mbar);
          fIIg += virtual_work_piece(xg - xa, kga, kappaG, ma, mbar);
        }
        xa = xg;
        ka = kappa;
        kga = kappaG;
        ma = mbar;
      }
    }
    // Rotational springs at the two ends of the beam.
    const int32_t ends[2][2] = {{1, 1}, {n, span_point_count(n)}};
    const int32_t springs[2] = {1, n + 1};
    for (int e = 0; e < 2; ++e) {
      const float c = STEUERDATEN.CMYFEDER[springs[e]];
      const int32_t s = ends[e][0], j = ends[e][1];
      if (c <= kSpringFloor || j < 1) continue;
      const int32_t p = point_of_record(s, j);
      const float x = e == 0 ? 0.0f : STEUERDATEN.FELDL[s];
      const float m = KOMBMX(s, p, pattern, k);
      const float mg = KOMBMG(s, p) / gammaG;
      const float mbar = BERECHNE_MOMENT_1(u, s, x);
      // A spring turns by m / c, and that rotation does work on the unit moment. With m = 50, mbar
      // = 0.5 and c = 10000 this adds about 0.0025 m.
      fk += 0.999f * m * mbar / c;
      fIIg += 0.999f * mg * mbar / c;
    }
    if (std::fabs(fII) <= std::fabs(fk)) fII = fk;
  }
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
  // This return comes after the common heading, which the crack and stress checks can request even
  // when no deflection is wanted.
  if (S.ZUSTII == 0 && S.PROTVERFORMUNG == 0 && S.ZUSTI == 0) return;
  const bool report = S.PROTVERFORMUNG == 1;
  if (report) {
    LIESFORMAT(373, 20);
    SectionWriteLine(1);
    SectionWriteLine(S.VERFKOMB == 0 ? 8 : 9);
    for (int line : {2, 3, 4}) SectionWriteLine(line);
    RTF_ENDTABLE();
    SectionWriteLine(5);
    SectionWriteLine(6);
  }
  BeamSections sections;
  if (S.ZUSTII > 0) sections.load();
  DURCHBIEGUNG.zustandI = 0.0f;
  DURCHBIEGUNG.zustandII = 0.0f;
  for (int32_t s = 1; s <= S.NSPAN; ++s) {
    const float length = span_length(s);
    int32_t governing = 1;
    // The negative start value lets the first point win even where every deflection is zero.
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
      // The unit load stands at the point of the largest state-I deflection; state II is evaluated
      // there and not searched for a maximum of its own.
      BERECHNE_DUBII(sections, s, governing, epsSh, phi, fII, fIIg);
      fDelta = std::fabs(fII - fIIg);
    }
    const bool stateI = S.ZUSTI > 0, stateII = S.ZUSTII > 0;
    if (report) {
      SectionWriteLine(7, {s, XWERTE.XPKT[s][governing], deflection_text(fI, stateI), deflection_text(fII, stateII),
                           ratio_text(length, fII), deflection_text(fIIg, stateII),
                           deflection_text(fDelta, stateII), ratio_text(length, fDelta)});
    }
    DURCHBIEGUNG.zustandI = std::max(std::fabs(DURCHBIEGUNG.zustandI), 1000.0f * std::fabs(fI));
    DURCHBIEGUNG.zustandII = std::max(std::fabs(DURCHBIEGUNG.zustandII), 1000.0f * std::fabs(fII));
  }
  if (report) RTF_ENDTABLE();
  return;
}
