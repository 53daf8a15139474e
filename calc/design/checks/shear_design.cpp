// Shear design along the beam (ZELMQBEM).
//
// Every point is designed for each combination variant of the ultimate and
// accidental design situations (one trial each) or, when there are too many,
// for the four extreme shear forces; the governing trial goes into the point
// record and the report.
#include "shear_design.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis.h"
#include "design_kernels.h"
#include "design_values.h"
#include "ftnrt.h"
#include "messages.h"
#include "model.h"
#include "numeric_helpers.h"
#include "point_results.h"
#include "report.h"
#include "sections_common.h"

namespace {

// Positions within the text block that ZELMQBEM loads with LIESFORMAT; they must match the order
// of the lines in that block.
enum ShearLine : int {
    kTitle = 1,
    kFallbackNote = 3,
    kMinimumNote = 5,
    kHead1 = 6,
    kHead2 = 7,
    kRow = 9,
    kRowRemark = 10,
    kRemarkStrutAngle = 11,
    kRemarkStrut = 12,
    kRemarkStirrups = 13,
    kRemarkStatus5 = 14,
    kRemarkStatus6 = 15,
    kRemarkSection = 16,
    kSeeWord = 17,
};
constexpr int kShearBlockFirst = 331;
constexpr int kShearBlockLines = 20;
constexpr int kShearFootnoteField = 8;  // the asw cell of a row with a remark
constexpr int kRemarkLength = 72;
// Cotangent used by ShiftLength when a point has no strut angle.
constexpr float kCotThetaLimit = 3.0f;
// Shear reinforcement as stirrups: no input chooses bent bars.
constexpr int32_t kStirrups = 1;

// One design of one point: the combination and forces going in, the kernel result and the stirrup
// area that is compared. A default Trial, all forces and areas zero, stands in when a point has no
// trial.
struct Trial {
    int32_t situation = 1;
    int32_t combination = 0;
    float vEd = 0.0f;
    float tEd = 0.0f;
    QBEM_ERGEBNIS out{};
    float asw = 0.0f;
};

// Geometry of a span that all its points share, with positions measured from the left node. The
// shear limits start at plus and minus 1e30, so without a shear section no point counts as lying
// outside them. A point index of 0 means that there is no such point.
struct SpanFrame {
    float L = 0.0f;
    float xA = 0.0f, xB = 0.0f;
    float xShearLeft = -1.0e30f, xShearRight = 1.0e30f;
    int32_t pShearLeft = 0, pShearRight = 0;
    int32_t pFaceLeft = 0, pFaceRight = 0;
    int32_t leftShape = 0, rightShape = 0;
    float leftDims[9] = {}, rightDims[9] = {};
};

float SpanLength(int32_t span)
{
    return STEUERDATEN.XKNOT[STEUERDATEN.KNEND[span]] - STEUERDATEN.XKNOT[STEUERDATEN.KNANF[span]];
}

float LeftNode(int32_t span) { return STEUERDATEN.XKNOT[STEUERDATEN.KNANF[span]]; }

SpanFrame FrameOfSpan(int32_t span)
{
    const Steuerdaten& S = STEUERDATEN;
    SpanFrame f;
    f.L = SpanLength(span);
    // Heights are sampled 1 cm inside the span, so that at a step in the section the value belongs
    // to this span and not to its neighbour.
    const float hLeft = HOEHE(LeftNode(span) + 0.01f);
    const float hRight = HOEHE(S.XKNOT[S.KNEND[span]] - 0.01f);
    // The edge zone reaches past HBL by 2 % of the height: 0.15 m and a height of 0.50 m give 0.16
    // m. Where AKL or AKR is 0 the limit moves to the node itself.
    f.xA = S.HBL[span] + 0.02f * hLeft;
    f.xB = f.L - S.HBR[span] - 0.02f * hRight;
    if (S.AKL[span] == 0) f.xA = 0.0f;
    if (S.AKR[span] == 0) f.xB = f.L;
    int32_t s1 = 0, p1 = 0;
    GETSTUETZSTELLEN(span, 5, s1, p1);
    if (s1 > 0 && p1 > 0) {
        f.pShearLeft = p1;
        f.xShearLeft = XWERTE.XPKT[span][p1];
    }
    // The right end of the span belongs to support span + 1, but the point index returned is used
    // in the tables of this span.
    GETSTUETZSTELLEN(span + 1, 6, s1, p1);
    if (s1 > 0 && p1 > 0) {
        f.pShearRight = p1;
        f.xShearRight = XWERTE.XPKT[span][p1];
    }
    GETSTUETZSTELLEN(span, 4, s1, p1);
    f.pFaceLeft = (s1 > 0 && p1 > 0) ? p1 : 0;
    GETSTUETZSTELLEN(span + 1, 1, s1, p1);
    f.pFaceRight = (s1 > 0 && p1 > 0) ? p1 : 0;
    const int32_t n = XWERTE.NXPKT[span];
    // Points are not stored in order of x, so the first and last ones are found through IXSORT.
    const float xFirst = n > 0 ? XWERTE.XPKT[span][XWERTE.IXSORT[span][1]] : 0.0f;
    const float xLast = n > 0 ? XWERTE.XPKT[span][XWERTE.IXSORT[span][n]] : f.L;
    float h = 0, area = 0, top = 0;
    int32_t variant = 0;
    QUER_WERT(LeftNode(span) + xFirst + 0.01f, f.leftShape, f.leftDims, h, area, variant, top);
    QUER_WERT(LeftNode(span) + xLast - 0.01f, f.rightShape, f.rightDims, h, area, variant, top);
    return f;
}

// Kernel statuses that mean a failed design.
bool FailedStatus(const QBEM_ERGEBNIS& out)
{
    // Works on the status as well as the error flag. ZELMQBEM lets such a trial win over designs
    // with more stirrups.
    const int32_t s = out.status;
    return s == 2 || s == 4 || s == 5 || s == 6 || s < 0 || out.fehler != 0;
}

int RemarkLine(const QBEM_ERGEBNIS& out)
{
    // An invalid section (which leaves every design value 0) is a failure
    // whatever status the procedure left.
    if (out.fehler == 2) return kRemarkStrutAngle;
    if (out.fehler != 0) return kRemarkSection;
    switch (out.status) {
    case 2:
        return kRemarkStrut;
    case 4:
        return kRemarkStirrups;
    case 5:
        return kRemarkStatus5;
    case 6:
        return kRemarkStatus6;
    default:
        return 0;
    }
}

std::string ThetaText(float theta) { return theta < 0.01f ? std::string(" -  ") : ftn::edit_fixed(theta, 4, 1); }

// Point-load groups of a span: position and design value in a combination.
struct LoadGroup {
    float x = 0.0f;
    float value = 0.0f;
};

// Merges the point loads of a span that stand at the same place into one group each. The outer
// loop finds a new position, and the inner loop then sums every load there with its own factors.
// Only downward loads above the small thresholds count.
std::vector<LoadGroup> PointLoadGroups(int32_t span, int32_t combination, const char* flags, int32_t flagLength)
{
    const Lastdaten& L = LASTDATEN;
    std::vector<LoadGroup> groups;
    for (int32_t k = 1; k <= MAX_POINT_FORCES; ++k) {
        const float x = L.EINZLAST[k][span][PSLOT_X];
        const float P = L.EINZLAST[k][span][PSLOT_VALUE];
        const int32_t lc = L.EINZLASTLF[k][span];
        if (!(P > 0.001f) || lc >= 43 || lc < 1) continue;
        bool known = false;
        for (const LoadGroup& g : groups) known = known || CIRCA(g.x, x) != kFalse;
        // The loads at this position were already summed when its first load was met; a second
        // group would count them twice.
        if (known) continue;
        LoadGroup g;
        g.x = x;
        for (int32_t m = 1; m <= MAX_POINT_FORCES; ++m) {
            const float xm = L.EINZLAST[m][span][PSLOT_X];
            const float Pm = std::max(L.EINZLAST[m][span][PSLOT_VALUE], 0.0f);
            const int32_t lcm = L.EINZLASTLF[m][span];
            if (CIRCA(xm, x) == kFalse || !(Pm > 0.0001f) || lcm < 1 || lcm > MAX_LOAD_CASES) continue;
            float psi = 0.0f, gsup = 1.0f, ginf = 1.0f;
            FINDE_KSI(combination, lcm, psi);
            FINDE_GAMMA(lcm, gsup, ginf);
            // Without flags, or for a case beyond their length, the load counts as unfavourable.
            const char active = (flags != nullptr && lcm <= flagLength) ? flags[lcm - 1] : '1';
            if (active != '1' && active != '0') continue;
            // A flag of 1 takes the upper factor and 0 the lower one. With psi = 1, a load of 40
            // gives 54 at 1.35 and stays 40 at 1.0. Cases with other flags were skipped above.
            g.value += Pm * (active == '1' ? gsup : ginf) * psi;
        }
        groups.push_back(g);
    }
    return groups;
}

// Fills the kernel input from the control data, the point record and the section at the nearer
// support. The forces, safety factors and chord angles are left at zero for DesignTrial to set.
QBEM_EINGABE KernelInput(const UEBERGABESATZ& rec, const SpanFrame& f, bool leftSide, float thetaValue)
{
    const Steuerdaten& S = STEUERDATEN;
    QBEM_EINGABE in{};
    in.norm = CheckNormSelector();
    in.betonArt = S.BETONART[0] == 'L' ? 'L' : 'N';
    if (in.norm == kNormSia262) in.tauCd = S.TAUC;
    in.rhoWMin = MinimumShearRatio(S.FCK);
    in.fck = S.FCK;
    in.fyk = S.FYKS;
    in.gestaffelt = S.STAFFEL;
    const int32_t slab = PointSlabIndicator(rec);
    in.bauteil = slab;
    // A section of kind 1 whose first dimension is at least five times the second is designed as a
    // slab whatever the record says: 1.00 and 0.18 give 0.90 <= 1.00.
    if (rec.sectionKind == 1 && 5.0f * rec.dims[1] <= rec.dims[0]) in.bauteil = 1;
    in.form = rec.sectionKind;
    std::memcpy(in.masse, rec.dims, sizeof in.masse);
    in.formAuflager = leftSide ? f.leftShape : f.rightShape;
    std::memcpy(in.masseAuflager, leftSide ? f.leftDims : f.rightDims, sizeof in.masseAuflager);
    in.randabstand1 = rec.bwd1;
    in.randabstand2 = rec.bwd2;
    in.as1 = rec.asUnten;
    in.as2 = rec.asOben;
    // The full areas stay in as1 and as2; these copies are halved on the sides that the section
    // kind selects. Kind 2 halves only one side, chosen by comparing two dimensions, and kind 4
    // halves both.
    float flangeBottom = rec.asUnten, flangeTop = rec.asOben;
    switch (rec.sectionKind) {
    case 2:
        if (rec.dims[0] < rec.dims[2])
            flangeBottom *= 0.5f;
        else
            flangeTop *= 0.5f;
        break;
    case 3:
        flangeBottom *= 0.5f;
        break;
    case 4:
        flangeBottom *= 0.5f;
        flangeTop *= 0.5f;
        break;
    default:
        break;
    }
    in.asZusatz1 = flangeBottom;
    in.asZusatz2 = flangeTop;
    in.buegel = kStirrups;
    in.alpha = S.SCHUBWINKEL;
    in.theta = thetaValue;
    return in;
}

// The load-case forces of the points of one span, each point's computed on first use
// and kept while the span's points are designed: every trial reads them at its own
// point, at the support faces and at its neighbours.
class SpanForces {
public:
    // The spare entry belongs to point 0 and is what at() returns for an index outside the tables,
    // so a caller always gets a usable reference.
    explicit SpanForces(int32_t span) : span_(span), loads_(span), spare_(span, 0) {}
    PointLoadCaseForces& at(int32_t p)
    {
        if (p < 1 || p > MAX_POINTS) return spare_;
        auto& slot = points_[static_cast<std::size_t>(p)];
        // Each entry has its own heap storage and is not replaced later, so references from at()
        // stay valid while further points are added.
        if (!slot) slot = std::make_unique<PointLoadCaseForces>(span_, p, &loads_);
        return *slot;
    }
    // KOMBMX, KOMBQX and KOMBMTX of point p.
    float moment(int32_t p, const char* text, int32_t c)
    {
        // An index out of range goes to the general KOMBMX routine and not to the spare entry;
        // shear and torsion do the same.
        return p >= 1 && p <= MAX_POINTS ? combination_moment(at(p), text, c) : KOMBMX(span_, p, text, c);
    }
    float shear(int32_t p, const char* text, int32_t c)
    {
        return p >= 1 && p <= MAX_POINTS ? combination_shear(at(p), text, c) : KOMBQX(span_, p, text, c);
    }
    float torsion(int32_t p, const char* text, int32_t c)
    {
        return p >= 1 && p <= MAX_POINTS ? combination_torsion(at(p), text, c) : KOMBMTX(span_, p, text, c);
    }

private:
    int32_t span_;
    // The point entries receive the address of this member, so the object must stay in place while
    // they are in use. It is declared before them and is therefore destroyed after them.
    SpanLoadCases loads_;
    PointLoadCaseForces spare_;
    std::unique_ptr<PointLoadCaseForces> points_[MAX_POINTS + 1];
};

// Designs point p for the combination and arrangement of the trial. The caller sets the
// combination, the torsion and M; the results go back into the trial. j is the rank along the
// span, needed to find the neighbours, and p the table index.
void DesignTrial(Trial& t, int32_t span, int32_t j, int32_t p, float M, const UEBERGABESATZ& rec, const SpanFrame& f,
                 const char* text, float thetaValue, SpanForces& forces)
{
    const Steuerdaten& S = STEUERDATEN;
    const float x = XWERTE.XPKT[span][p];
    float gammaC = 1.5f, gammaS = 1.15f;
    // Works on a copy, so the trial keeps its combination whatever the call does with its
    // argument.
    int32_t c = t.combination;
    ERMITTLE_GAMMA(c, 2, gammaC, gammaS);

    // Shear at the support face and the side of the support section.
    float vFace = 0.0f;
    // Stays false for points between the two shear sections as well, so these are given the right
    // support section and a face shear of 0.
    bool leftSide = false;
    if (x <= f.xShearLeft + 0.001f) {
        leftSide = true;
        if (f.pFaceLeft > 0) vFace = forces.shear(f.pFaceLeft, text, t.combination);
    } else if (x >= f.xShearRight - 0.001f) {
        if (f.pFaceRight > 0) vFace = forces.shear(f.pFaceRight, text, t.combination);
    }

    // Haunches: chord inclinations signed by the change of the moment.
    float psiTop = 0.0f, psiBottom = 0.0f;
    if (S.VARHOEHE == 1) {
        QUER_NEIG(span, p, psiTop, psiBottom);
        const int32_t n = XWERTE.NXPKT[span];
        float dM = 0.0f;
        // Uses the change of the moment's magnitude towards the next point; the last point has
        // none and looks back instead. Magnitudes of 80 here and 100 at the next point give dM =
        // 20.
        if (j < n)
            dM = std::fabs(forces.moment(XWERTE.IXSORT[span][j + 1], text, t.combination)) - std::fabs(M);
        else if (j > 1)
            dM = std::fabs(M) - std::fabs(forces.moment(XWERTE.IXSORT[span][j - 1], text, t.combination));
        auto signedAngle = [dM](float a) {
            // The angle becomes negative when its sign is opposite to that of dM and positive
            // otherwise. With dM = 20, an angle of -5 stays -5 and 5 stays 5; with dM = -20 both
            // change sign.
            const float v = (dM * a < 0.0f) ? -std::fabs(a) : std::fabs(a);
            return std::clamp(v, -18.4f, 18.4f);
        };
        psiTop = signedAngle(psiTop);
        psiBottom = signedAngle(psiBottom);
    }

    float vLoad = 0.0f, distance = 0.0f;
    SUCHE_EINZELLAST(span, j, t.combination, text, ARRANGEMENT_LEN, f.xA, f.xB, vLoad, distance);
    if (S.AUFLNAHE == 0) vLoad = 0.0f;

    float v = forces.shear(p, text, t.combination);
    // Closer to the support than the shear section, the shear at that section replaces the value
    // at the point. With the section at 0.60 m, a point at 0.20 m is designed for the shear at
    // 0.60 m. A point load in the same edge zone rules this out, because the shear then jumps
    // between the two places.
    if (ICHECKOBEINZELLASTVORSCHUBRAND(span, x, f.xA, f.xB, f.xShearLeft, f.xShearRight) == 0) {
        if (x < f.xShearLeft && f.pShearLeft > 0)
            v = std::fabs(forces.shear(f.pShearLeft, text, t.combination));
        else if (x > f.xShearRight && f.pShearRight > 0)
            v = std::fabs(forces.shear(f.pShearRight, text, t.combination));
    }
    // Gives the kernel a small positive shear instead of one that is zero or nearly so.
    if (std::fabs(v) < 0.0001f) v = 0.00001f;

    QBEM_EINGABE in = KernelInput(rec, f, leftSide, thetaValue);
    in.vEd = v;
    in.vEdLast = vLoad;
    in.vEdAuflager = vFace;
    in.aLast = distance;
    in.mEd = M;
    in.tEd = t.tEd;
    in.gammaC = gammaC;
    in.gammaS = gammaS;
    in.psi1 = psiTop;
    in.psi2 = psiBottom;
    t.out = QBEM_ERGEBNIS{};
    BEMEQBEMX(&in, &t.out);
    t.vEd = in.vEd;
    // The minimum reinforcement is already included here, so the comparison of trials in ZELMQBEM
    // works on the area to be provided.
    t.asw = std::max(t.out.aswErf, t.out.aswMin);
}

void WriteHead(bool fallback)
{
    if (STEUERDATEN.PROTSCHUB == 0) return;
    SectionWriteLine(kTitle);
    if (fallback) SectionWriteLine(kFallbackNote);
    SectionWriteLine(kMinimumNote);
    SectionWriteLine(kHead1);
    SectionWriteLine(kHead2);
}

}  // namespace

// Upper bound for the number of trials at a point. A combination with n load cases has 2^n on-off
// patterns, so combinations with 3 and 4 cases give 8 + 16 = 24 and a bound of 3 * 24 + 6 = 78.
// Returns -1 when the number is too large to count, which sends ZELMQBEM to the extreme forces.
int64_t ShearTrialCapacity()
{
    const Lastdaten& L = LASTDATEN;
    int64_t sum = 0;
    for (int32_t k = 1; k <= L.NKOMB && k <= MAX_COMBINATIONS; ++k) {
        if (L.KOMBART[k] >= 3) continue;
        const int32_t n = L.NKOMBLF[k];
        if (n < 0) continue;
        // Checked before the shift, which would overflow for large n. Together with the limit on
        // the sum it keeps 3 * sum + 6 within 64 bits.
        if (n > 60) return -1;
        sum += int64_t{1} << n;
        if (sum > (int64_t{1} << 60)) return -1;
    }
    return 3 * sum + 6;
}

// Shift of half the lever arm times the cotangent of the strut angle. For z = 0.40 m, 45 degrees
// give about 0.20 m, and a missing angle gives 0.5 * 0.40 * 3 = 0.60 m. The negated comparisons
// also catch values that are not numbers.
float ShiftLength(float z, float thetaDegrees)
{
    if (!(z > 0.0f)) return 0.0f;
    if (!(thetaDegrees >= 0.01f)) return 0.5f * z * kCotThetaLimit;
    const float theta = thetaDegrees * 3.14f / 180.0f;
    return std::max(0.5f * z / std::tan(theta), 0.0f);
}

// Returns 1 when the point and some downward point load lie beyond the same shear section. With
// the left section at 0.60 m and a load at 0.40 m, points at 0.20 m and at 0.50 m both give 1. The
// load counts whatever its load case, and a point exactly on the section gives 0.
int32_t ICHECKOBEINZELLASTVORSCHUBRAND(int32_t span, float x, float /*xA*/, float /*xB*/, float xShearLeft,
                                       float xShearRight)
{
    if (!(x <= xShearLeft || x >= xShearRight)) return 0;
    const Lastdaten& L = LASTDATEN;
    for (int32_t k = 1; k <= MAX_POINT_FORCES; ++k) {
        const float P = std::max(L.EINZLAST[k][span][PSLOT_VALUE], 0.0f);
        if (!(P > 0.001f)) continue;
        const float a = L.EINZLAST[k][span][PSLOT_X];
        if (a < xShearLeft && x < xShearLeft) return 1;
        if (a > xShearRight && x > xShearRight) return 1;
    }
    return 0;
}

// Finds the point load next to a point in an edge zone, on the side towards midspan, and returns
// its share of the support shear and its distance from the support edge. j is the rank along the
// span. Both outputs are 0 for points between xA and xB and for invalid arguments.
void SUCHE_EINZELLAST(int32_t span, int32_t j, int32_t combination, const char* flags, int32_t flagLength, float xA,
                      float xB, float& vLoad, float& distance)
{
    const Steuerdaten& S = STEUERDATEN;
    vLoad = distance = 0.0f;
    if (span < 1 || span > S.NSPAN || j < 1 || j > XWERTE.NXPKT[span]) return;
    const float x = XWERTE.XPKT[span][XWERTE.IXSORT[span][j]];
    if (!(x <= xA || x >= xB) || combination < 1 || combination > MAX_COMBINATIONS) return;
    const float L = SpanLength(span);
    const std::vector<LoadGroup> groups = PointLoadGroups(span, combination, flags, flagLength);
    // The start values lie outside any real span, so the range tests further down recognise a side
    // where no load was found.
    float aLeft = 9999.9f, fLeft = 0.0f, aRight = -9999.9f, fRight = 0.0f;
    for (const LoadGroup& g : groups) {
        if (g.x < xA && g.x > x) {
            if (CIRCA(g.x, aLeft) != kFalse)
                fLeft += g.value;
            else if (g.x < aLeft) {
                aLeft = g.x;
                fLeft = g.value;
            }
        }
        if (g.x > xB && g.x < x) {
            if (CIRCA(g.x, aRight) != kFalse)
                fRight += g.value;
            else if (g.x > aRight) {
                aRight = g.x;
                fRight = g.value;
            }
        }
    }
    float vLeft = 0.0f, dLeft = 0.0f, vRight = 0.0f, dRight = 0.0f;
    if (std::fabs(aLeft) <= L && aLeft > x && L > 0.0f) {
        // Support share as on a simple beam: with L = 5 m, a load of 100 at 0.50 m gives 4.5 * 100
        // / 5 = 90 on the left. The distance is reduced by HBL, so 0.15 m leaves 0.35 m.
        vLeft = (L - aLeft) * fLeft / L;
        dLeft = aLeft - S.HBL[span];
    }
    if (aRight > -9999.0f && aRight < x && L > 0.0f) {
        vRight = aRight * fRight / L;
        dRight = (L - aRight) - S.HBR[span];
    }
    if (S.AKL[span] == 3) vLeft = 0.0f;
    if (S.AKR[span] == 3) vRight = 0.0f;
    // Only one side is returned, the one with the larger share; on a tie it is the left.
    if (std::fabs(vRight) > std::fabs(vLeft)) {
        vLoad = vRight;
        distance = dRight;
    } else {
        vLoad = vLeft;
        distance = dLeft;
    }
}

// Runs in two passes over the point records. The first designs every point, picks the governing
// trial and stores it; the second needs the stored strut angle to work out the shift of the
// tensile force line.
void ZELMQBEM()
{
    Steuerdaten& S = STEUERDATEN;
    const int64_t capacity = ShearTrialCapacity();
    // A capacity of -1 counts as too many, so both cases fall back to the four extreme forces.
    const bool full = capacity >= 0 && capacity <= kShearFullEnumerationLimit;
    std::vector<Trial> trials;
    trials.reserve(full ? static_cast<std::size_t>(capacity) : 4);

    LIESFORMAT(kShearBlockFirst, kShearBlockLines);
    WriteHead(!full);
    // The check note takes only the first shear remark, and one that is already there is kept.
    bool shearNoted = !CheckNoteIsBlank(kNoteShear);
    // The combinations of the two design situations, read once for all points.
    const CombinationTable situations[2] = {CombinationTable::of_situation(1), CombinationTable::of_situation(2)};

    for (int32_t span = 1; span <= S.NSPAN && span <= MAX_SPANS; ++span) {
        const SpanFrame f = FrameOfSpan(span);
        // Built once per span, so that all trials and points of the span share the load-case
        // forces already computed.
        SpanForces spanForces(span);
        bool spanRowWritten = false;
        for (int32_t j = 1; j <= PointRecordCount(span); ++j) {
            // Records are numbered along the span by j, while the tables use the unsorted index p.
            // Mixing up the two would combine the forces of one point with the record of another.
            const int32_t p = XWERTE.IXSORT[span][j];
            const float x = XWERTE.XPKT[span][p];
            float d2 = 0, d1 = 0, as2 = 0, as1 = 0, spare1 = 0, spare2 = 0, regionTheta = 0;
            int32_t region = 0, thetaMode = 0;
            BEWE_IJ(span, p, d2, d1, as2, as1, region, spare1, spare2, thetaMode, regionTheta);
            UEBERGABESATZ rec;
            ReadPointRecord(span, j, rec);
            // Mode 1 passes -1, mode 2 the angle of the region and every other mode 0.
            const float thetaValue = thetaMode == 1 ? -1.0f : (thetaMode == 2 ? regionTheta : 0.0f);
            char kenn[XKENN_LEN];
            std::memcpy(kenn, EXTREMWERTE.XKENN[span][p], sizeof kenn);

            trials.clear();
            if (full) {
                PointLoadCaseForces& forces = spanForces.at(p);
                for (int64_t n = 1;; ++n) {
                    Trial t;
                    float M = 0, V = 0, extra = 0, T = 0;
                    char text[ARRANGEMENT_LEN];
                    std::memset(text, '0', sizeof text);
                    if (next_point_arrangement(n, span, p, 0, 2, M, V, extra, T, t.combination, text, forces) != 0)
                        break;
                    // Stops if the enumeration delivers more trials than ShearTrialCapacity
                    // allowed for.
                    if (static_cast<int64_t>(trials.size()) >= capacity)
                        MELDSTOP("zuviel Kombinationen beim Schubnachweis");
                    t.situation = LASTDATEN.KOMBART[t.combination] == 2 ? 2 : 1;
                    t.tEd = T;
                    DesignTrial(t, span, j, p, M, rec, f, text, thetaValue, spanForces);
                    trials.push_back(t);
                }
            } else {
                for (int32_t situation = 1; situation <= 2; ++situation) {
                    // The largest and the smallest shear of the situation, found together.
                    SituationExtreme extremes[2];
                    if (p >= 1 && p <= MAX_POINTS)
                        shear_extremes(situations[situation - 1], spanForces.at(p), extremes[0], extremes[1]);
                    else
                        shear_extremes(span, x, situation, extremes[0], extremes[1]);
                    for (const SituationExtreme& e : extremes) {
                        Trial t;
                        t.situation = situation;
                        t.combination = e.combination;
                        char text[ARRANGEMENT_LEN];
                        std::memcpy(text, e.text, sizeof text);
                        const float M = spanForces.moment(p, text, t.combination);
                        t.tEd = spanForces.torsion(p, text, t.combination);
                        DesignTrial(t, span, j, p, M, rec, f, text, thetaValue, spanForces);
                        trials.push_back(t);
                    }
                }
            }

            // Governing trial: the largest stirrups, a failure before everything.
            int best = -1;
            // The low start value lets the first trial win even when it needs no stirrups.
            float bestAsw = -999.0f, bestV = 0.0f, largestAslT = 0.0f;
            bool failed = false;
            for (int i = 0; i < static_cast<int>(trials.size()); ++i) {
                const Trial& t = trials[static_cast<std::size_t>(i)];
                if (!failed && t.asw > bestAsw) {
                    best = i;
                } else if (CIRCA(t.asw, bestAsw) != kFalse && std::fabs(t.vEd) >= bestV) {
                    best = i;
                }
                if (FailedStatus(t.out)) {
                    // The first failure wins whatever its area, and later ones only with at least
                    // as much. For areas 4.2, 6.0, a failure with 0 and then 8.0, the failed trial
                    // governs.
                    if (!failed || t.asw >= trials[static_cast<std::size_t>(best)].asw) best = i;
                    failed = true;
                }
                if (best == i) {
                    bestAsw = t.asw;
                    bestV = std::fabs(t.vEd);
                }
                // The torsion reinforcement is collected over all trials, since its largest value
                // need not come from the governing one.
                largestAslT = std::max(largestAslT, t.out.aslTorsion);
            }
            Trial governing = best >= 0 ? trials[static_cast<std::size_t>(best)] : Trial{};

            bool shown = kenn[2] == '1' || (kenn[5] >= '1' && LASTDATEN.TORSLAST == 1);
            // Points in an edge zone with a point load get a row of their own if their mark asks
            // for it, as the shear there is not replaced.
            if (ICHECKOBEINZELLASTVORSCHUBRAND(span, x, f.xA, f.xB, f.xShearLeft, f.xShearRight) == 1 && kenn[8] == '2')
                shown = true;
            if (S.PROTSCHUB != 0 && shown) {
                // The span number appears only in the first row printed for the span.
                const std::string spanText = spanRowWritten ? std::string("  ") : ftn::edit_integer(span, 2);
                const int remark = RemarkLine(governing.out);
                const float tEd = governing.tEd;
                if (remark > 0) {
                    // With a remark, the stirrup cell refers to a footnote instead of showing an
                    // area. The footnote is set before the row is written.
                    const std::string text = SectionBlockText(remark, kRemarkLength);
                    SetRowFootnote(kShearFootnoteField, text);
                    if (!shearNoted) {
                        SetCheckNote(kNoteShear, Trimmed(text));
                        shearNoted = true;
                    }
                    SectionWriteLine(kRowRemark, {spanText, x, governing.vEd, tEd, governing.combination,
                                                  governing.out.vRdCt, governing.out.vRdMax, std::string("siehe "),
                                                  governing.out.aslTorsion, governing.out.versatzmass,
                                                  governing.out.sLaengsMax, ThetaText(governing.out.theta)});
                } else {
                    SectionWriteLine(
                        kRow, {spanText, x, governing.vEd, tEd, governing.combination, governing.out.vRdCt,
                               governing.out.vRdMax, governing.asw, governing.out.aslTorsion, governing.out.versatzmass,
                               governing.out.sLaengsMax, ThetaText(governing.out.theta)});
                }
                spanRowWritten = true;
            } else if (RemarkLine(governing.out) > 0 && !shearNoted) {
                SetCheckNote(kNoteShear, Trimmed(SectionBlockText(RemarkLine(governing.out), kRemarkLength)));
                shearNoted = true;
            }

            rec.vEd = governing.vEd;
            rec.aswMin = governing.out.aswMin;
            rec.asw = governing.asw;
            rec.theta = governing.out.theta;
            rec.unused60 = 0.0f;
            rec.unused68 = 0;
            // Half of the longitudinal torsion steel goes to each face. It is added to the stored
            // areas after the trials have used them, so a second run on the same records would add
            // it again.
            rec.asOben += 0.5f * largestAslT;
            rec.asUnten += 0.5f * largestAslT;
            // Replaces lever-arm factors that are missing or close to zero by 1 before the record
            // is stored.
            if (rec.kzMax <= 0.001f) rec.kzMax = 1.0f;
            if (rec.kzMin <= 0.001f) rec.kzMin = 1.0f;
            WritePointRecord(span, j, rec);
        }
    }
    RTF_ENDTABLE();

    // Shift of the tensile force line from the governing strut angle.
    for (int32_t span = 1; span <= S.NSPAN && span <= MAX_SPANS; ++span)
        for (int32_t j = 1; j <= PointRecordCount(span); ++j) {
            UEBERGABESATZ rec;
            // The record is read again because the strut angle was stored by the first pass.
            ReadPointRecord(span, j, rec);
            const float h = DICKE_D(rec.sectionKind, rec.dims);
            // The effective depth is the height less the edge distance of the face, and 0.9 of it
            // serves as lever arm. A height of 0.50 m and a distance of 0.05 m give 0.405 m, hence
            // a shift of about 0.20 m at 45 degrees.
            rec.versatzOben = ShiftLength(0.9f * (h - rec.bwd2), rec.theta);
            rec.versatzUnten = ShiftLength(0.9f * (h - rec.bwd1), rec.theta);
            WritePointRecord(span, j, rec);
        }
}
