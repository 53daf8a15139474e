// Deflections in the serviceability limit state: the largest state-I deflection of
// each span from the analysis and the state-II deflection by the principle of
// virtual work over the curvatures of the cracked beam (creep, shrinkage and tension
// stiffening included); also writes the common heading of the serviceability checks.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis.h"
#include "annotations.h"
#include "check_listing.h"
#include "check_verdicts.h"
#include "design_code.h"
#include "design_results.h"
#include "design_values.h"
#include "ftnrt.h"
#include "model.h"
#include "model_tables.h"
#include "point_access.h"
#include "report.h"
#include "sections_common.h"
#include "serviceability_checks.h"
#include "serviceability_codes.h"

namespace {

constexpr float kNoDeflection = 0.00001f;  // m: below it no ratio is shown
constexpr float kSpringFloor = 1.0f;       // kNm/rad: softer rotational springs add nothing
constexpr float kOnAxis = 0.0005f;         // m: a point this near a support's axis lies on it

ServiceMaterials service_materials() { return {STEUERDATEN.ECM, STEUERDATEN.FCTM, STEUERDATEN.ESB}; }

// Text of a deflection in mm (F8.2) or "   -" when that state is not computed,
// padded to the width of its cell.
std::string deflection_text(float f, bool computed, std::size_t width)
{
    return padded_to(computed ? report_number(1000.0 * f, 8, 2) : "   -", width);
}

// The limits of the deflection, as span / limit, from the position's code
// (serviceability_codes.h): the deflection as a whole and its part after the
// fitting-out (the growth over the deflection of the permanent load). A
// cantilever is held to its own length, the stricter reading; the report says so.
// The ratio's denominator with the limit and its verdict, after the template's
// "= l/" ("312, zul. l/250: erfüllt"); a limit not kept is noted for the run's
// verdict.
std::string ratio_with_limit(int32_t span, float length, float f, int limit, const char* what)
{
    constexpr std::size_t kWidth = 32;
    if (std::fabs(f) < kNoDeflection) return padded_to(" -", kWidth);
    const long long ratio = static_cast<long long>(length / std::fabs(f));
    std::string text = std::to_string(ratio);
    if (limit <= 0) return padded_to(text, kWidth);
    // f <= l/limit (DIN 1045-1:2008-08, 11.3.1; EN 1992-1-1:2004, 7.4.1 (4), (5); SIA 260:2003,
    // table 3), compared on the deflection rather than the rounded ratio.
    const bool met = std::fabs(f) * static_cast<float>(limit) <= length;
    text += ", zul. l/" + std::to_string(limit) + ": ";
    if (!met)
        note_failed_check("Durchbiegung, Feld " + std::to_string(span) + ": " + what + " = l/" + std::to_string(ratio) +
                          " > zul. l/" + std::to_string(limit));
    return padded_to(ftn::utf8_to_cp1252(text + std::string(met ? kMet : kNotMet)), kWidth);
}

// The length l of the ratios: each span's length; a cantilever's is its own
// length from the support to the free end, which the report names.
void write_reference_lengths()
{
    for (int32_t s = 1; s <= STEUERDATEN.NSPAN; ++s) {
        if (!is_cantilever(s)) continue;
        report_note("Feld " + std::to_string(s) + " (Kragarm): Bezugslänge l = Kraglänge " +
                    verdict_number(span_length(s), 2) + " m");
    }
}

// Where the state-II deflection of span s is taken: at the span's unit load
// (its middle, the free end of a cantilever), m from the span's start.
float unit_load_position(int32_t s)
{
    const int32_t record = LASTDATEN.NLAST + s;
    if (record >= 1 && record <= kMaxLoadRecords && LASTDATEN.LFELD[record] == s) return LASTDATEN.LA[record];
    return 0.5f * span_length(s);
}

// The developer's listing of the state-II deflection of a span.
void list_deflection_head(int32_t u, int32_t stored, const char* pattern)
{
    if (!listing_on()) return;
    listing_line(ftn::format("(A,I2)", "DURCHBIEGUNGEN - ZUSTAND II   / I=", u));
    listing_line(ftn::format("(A,I3,A,A)", "iKomb = ", stored, " KOMB =", std::string(pattern, 22)));
}

void list_combination_head(int32_t k)
{
    if (!listing_on()) return;
    listing_line(ftn::format("(A,I3)", "  KombNr LFK ", k));
    listing_line("  I  J         X        AS        MM        M1   1000+KM  1000*KSM    1000*K       MMG   1000*KG");
}

// One point of a combination: position, tension reinforcement, moment, unit-load
// moment, the curvatures from moment, shrinkage and both (1/m times 1000), the
// permanent moment and its curvature.
void list_deflection_point(int32_t span, int32_t j, float x, const Curvature& c, float m, float mbar, float mg,
                           float kappaG)
{
    if (!listing_on()) return;
    listing_line(
        ftn::format("(2I3)", span, j) +
        listing_numbers({x, c.as, m, mbar, 1000.0 * c.kappaM, 1000.0 * c.kappaS, 1000.0 * c.kappa, mg, 1000.0 * kappaG},
                        10, 3));
}

void list_deflections(const char* caption, float fk, float fIIg)
{
    listing_line(caption + listing_numbers({1000.0 * fk, 1000.0 * fIIg}, 10, 3));
}

// The largest deflection of span s by magnitude over both envelopes of the
// deflection combinations, in the points' stored order; the first of equal
// magnitudes wins, the largest envelope before the smallest at the same point.
struct GoverningDeflection {
    int32_t point = 1;
    float w = 0.0f;  // signed, m (downward positive)
    DeflectionEnvelope envelope = DeflectionEnvelope::Largest;
};

GoverningDeflection governing_deflection(int32_t s)
{
    GoverningDeflection g;
    float largest = -99999.9f;
    for (int32_t i = 1; i <= XWERTE.NXPKT[s] && i <= kMaxPoints; ++i) {
        for (const DeflectionEnvelope e : {DeflectionEnvelope::Largest, DeflectionEnvelope::Smallest}) {
            const float w = e == DeflectionEnvelope::Largest ? XWERTE.WMAX[s][i] : XWERTE.WMIN[s][i];
            if (std::fabs(w) > largest) {
                largest = std::fabs(w);
                g = {i, w, e};
            }
        }
    }
    if (largest < 0.0f) g.w = XWERTE.WMAX[s][1];
    return g;
}

// The envelope of the larger magnitude at point `point` of span s, the largest first.
GoverningDeflection envelope_at(int32_t s, int32_t point)
{
    GoverningDeflection g;
    g.point = point;
    const float largest = XWERTE.WMAX[s][point], smallest = XWERTE.WMIN[s][point];
    g.envelope = std::fabs(smallest) > std::fabs(largest) ? DeflectionEnvelope::Smallest : DeflectionEnvelope::Largest;
    g.w = g.envelope == DeflectionEnvelope::Largest ? largest : smallest;
    return g;
}

// Whether the start (end) of span s stands on a support, not free.
bool supported_start(int32_t s) { return STEUERDATEN.AUFKENN[STEUERDATEN.KNANF[s]] != 0; }
bool supported_end(int32_t s) { return STEUERDATEN.AUFKENN[STEUERDATEN.KNEND[s]] != 0; }

// A point on the axis of a support of span s, where the beam moves with the support.
bool on_support_axis(int32_t s, float x)
{
    return (supported_start(s) && x <= kOnAxis) || (supported_end(s) && x >= span_length(s) - kOnAxis);
}

// The state-I deflection that gives the state-II deflection at place a of span s its
// arrangement: at the point of the span nearest to a that carries a deflection of its
// own (not the point added at the largest span moment, which has none, nor a point on
// a support's axis, which moves with the support under every arrangement) the envelope
// of the larger magnitude, the largest first. The arrangement of the span's governing
// state-I point may load other spans (a spring support's largest compression) and
// leave this place far below its own largest deflection.
GoverningDeflection deflection_at(int32_t s, float a)
{
    int32_t point = 0, anyPoint = 1;
    float nearest = 1.0e30f, nearestAny = 1.0e30f;
    for (int32_t i = 1; i <= XWERTE.NXPKT[s] && i <= kMaxPoints; ++i) {
        if (static_cast<unsigned char>(EXTREMWERTE.XKENN[s][i][kXkennSpanMaximum]) >= '1') continue;
        const float distance = std::fabs(XWERTE.XPKT[s][i] - a);
        if (distance < nearestAny) {
            nearestAny = distance;
            anyPoint = i;
        }
        if (on_support_axis(s, XWERTE.XPKT[s][i]) || distance >= nearest) continue;
        nearest = distance;
        point = i;
    }
    return envelope_at(s, point > 0 ? point : anyPoint);
}

// A support of the beam with the calculation point that lies on it.
struct SupportPoint {
    int32_t node = 0, span = 0, point = 0;
};

// The supports whose displacement (a settlement, a spring) moves the beam: every
// node that carries a support, with the point of an adjacent span at its axis.
std::vector<SupportPoint> displaced_supports()
{
    std::vector<SupportPoint> out;
    const ControlData& S = STEUERDATEN;
    for (int32_t s = 1; s <= S.NSPAN && s <= kMaxSpans; ++s) {
        const int32_t count = span_point_count(s);
        if (count < 1) continue;
        const int32_t first = point_of_record(s, 1), last = point_of_record(s, count);
        const SupportPoint ends[2] = {{S.KNANF[s], s, first}, {S.KNEND[s], s, last}};
        const float at[2] = {0.0f, span_length(s)};
        for (int side = 0; side < 2; ++side) {
            const SupportPoint& p = ends[side];
            if (p.node < 1 || p.node > kMaxSupports || S.AUFKENN[p.node] == 0) continue;
            if (std::fabs(XWERTE.XPKT[s][p.point] - at[side]) > kOnAxis) continue;
            const bool seen =
                std::any_of(out.begin(), out.end(), [&](const SupportPoint& o) { return o.node == p.node; });
            if (!seen) out.push_back(p);
        }
    }
    return out;
}

// The end moments of every span under the unit load of span u standing at a (ends[s - 1]
// for span s): from the frame the analysis solved, the load moved there; at the unit
// load's own place, where no solved frame is kept, the stored unit-load case.
bool unit_end_moments(int32_t u, float a, std::vector<SpanEndMoments>& ends)
{
    if (unit_load_end_moments(u, a, ends)) return true;
    const int32_t row = kUnitLoadCaseBase + u - kMaxRealLoadCases;
    if (a != unit_load_position(u) || row < 1 || row > kMaxLoadCases - kMaxRealLoadCases) return false;
    ends.assign(static_cast<size_t>(STEUERDATEN.NSPAN), SpanEndMoments{});
    for (int32_t s = 1; s <= STEUERDATEN.NSPAN && s <= kMaxSpans; ++s)
        ends[static_cast<size_t>(s - 1)] = {XWERTE.MBRE[row][s], XWERTE.MBLE[row][s + 1]};
    return true;
}

// The unit load's moment at x (m from the start of span s) with the load at a in span u:
// the line between the span's end moments and, in span u, the simple span's triangle
// of the load.
float BERECHNE_MOMENT_1(const std::vector<SpanEndMoments>& ends, int32_t u, float a, int32_t s, float x)
{
    if (s < 1 || s > static_cast<int32_t>(ends.size())) return 0.0f;
    const float length = span_length(s);
    if (!(length > 0.0f)) return 0.0f;
    const SpanEndMoments& e = ends[static_cast<size_t>(s - 1)];
    float m = e.left + (e.right - e.left) * x / length;
    if (s == u) m += x <= a ? x * (length - a) / length : a * (length - x) / length;
    return m;
}

// Support reaction (upward on the beam, kN) at node k of the unit load of span u at a:
// the end shears of the spans meeting there, each from its end moments and, in span u,
// the load's own share.
float unit_load_reaction(const std::vector<SpanEndMoments>& ends, int32_t u, float a, int32_t k)
{
    float r = 0.0f;
    for (int32_t s = 1; s <= static_cast<int32_t>(ends.size()); ++s) {
        const float length = span_length(s);
        if (length <= 0.0f) continue;
        const SpanEndMoments& e = ends[static_cast<size_t>(s - 1)];
        const float chord = (e.right - e.left) / length;
        if (STEUERDATEN.KNANF[s] == k) r += (s == u ? (length - a) / length : 0.0f) + chord;
        if (STEUERDATEN.KNEND[s] == k) r += (s == u ? a / length : 0.0f) - chord;
    }
    return r;
}

// A support with a rotational spring (kNm/rad) and the spans on either side of it
// (0 where the beam ends).
struct SpringSupport {
    float c = 0.0f;
    int32_t left = 0, right = 0;
};

// Every support whose rotational spring takes a moment: the two ends of the beam
// and the inner supports (the root of a cantilever on a restrained support among
// them). Springs of 1 kNm/rad or less add nothing.
std::vector<SpringSupport> spring_supports()
{
    std::vector<SpringSupport> out;
    const int32_t n = STEUERDATEN.NSPAN;
    for (int32_t left = 0; left <= n && left <= kMaxSpans; ++left) {
        const int32_t right = left < n ? left + 1 : 0;
        const int32_t node = left > 0 ? STEUERDATEN.KNEND[left] : STEUERDATEN.KNANF[right];
        if (node < 1 || node > kMaxSupports) continue;
        const float c = STEUERDATEN.CMYFEDER[node];
        if (c > kSpringFloor) out.push_back({c, left, right});
    }
    return out;
}

// The moment a support's spring takes: the jump of the beam's moment over it, the
// moment at the last point of the span on its left less that at the first point of
// the span on its right (at an end of the beam its end moment, up to the sign, which
// the product of the real and the unit-load moment does not see).
template <class Moment>
float spring_moment(const SpringSupport& spring, Moment moment)
{
    float m = 0.0f;
    if (spring.left > 0) {
        const int32_t last = span_point_count(spring.left);
        if (last >= 1) m += moment(spring.left, point_of_record(spring.left, last));
    }
    if (spring.right > 0 && span_point_count(spring.right) >= 1)
        m -= moment(spring.right, point_of_record(spring.right, 1));
    return m;
}

// The work of a spring's rotation M / c on the unit load's spring moment: the
// factor 0.999 is 0.333 * 3 of the closed form M 0.333 Mbar (3 E I / c) / (E I).
float spring_work(float m, float mbar, float c) { return 0.999f * m * mbar / c; }

}  // namespace

Curvature BERECHNE_KRUEMMUNG(const BeamSections& sections, int32_t span, int32_t j, float m, float& epsSh, float phi,
                             float beta)
{
    epsSh = std::fabs(epsSh);
    const PointSection* p = sections.find(span, j);
    if (p == nullptr || j <= 0) return {};
    const Curvature c = point_curvature(*p, m, epsSh, phi, service_materials(), beta);
    if (listing_on())
        listing_line("Dubi:" +
                     listing_numbers(
                         {m, c.w, c.inertiaI, c.kappaI, c.x, c.kappaII, c.mcr, c.zeta, c.kappaSI, c.kappaSII}, 10, 6));
    return c;
}

namespace {

// A point of the beam as the virtual work walks it, span by span in the records'
// order, with the characteristic permanent moment (formed with the permanent
// curvatures).
struct BeamPoint {
    int32_t point;
    float x, xg;  // m from the span's start, m along the beam
    float mg;
};

// A value at every point of the beam, [s][j] as the points of BeamWork.
using BeamValues = std::vector<std::vector<float>>;

// The virtual work of one state of the beam (its curvatures, the moments its springs
// take, its supports' displacements) as the unit loads of every place ask for it: per
// span the work on the moment line of a unit end moment at its start and at its end,
// which is the unit load's moment in every span but its own, and the curvatures for the
// load's own span.
struct StateWork {
    BeamValues kappa;
    std::vector<float> left, right;  // [s], s from 1
    std::vector<float> springM, displacement;
};

// What the state-II deflections of every span share: the beam's points, the
// rotational springs and the displaced supports, and the work of the permanent loads.
struct BeamWork {
    std::vector<std::vector<BeamPoint>> spans;  // [s], s from 1
    std::vector<SpringSupport> springs;
    std::vector<SupportPoint> supports;
    StateWork permanent;  // the characteristic permanent loads, short-term
    bool permanentFormed = false;
};

// The work of the curvatures kappa on the unit end moments' lines of every span.
void span_line_work(const BeamWork& beam, StateWork& w)
{
    w.left.assign(beam.spans.size(), 0.0f);
    w.right.assign(beam.spans.size(), 0.0f);
    for (size_t s = 1; s < beam.spans.size(); ++s) {
        const std::vector<BeamPoint>& points = beam.spans[s];
        const float length = span_length(static_cast<int32_t>(s));
        if (!(length > 0.0f)) continue;
        for (size_t j = 1; j < points.size(); ++j) {
            const float dx = points[j].xg - points[j - 1].xg;
            const float ta = points[j - 1].x / length, tb = points[j].x / length;
            const float ka = w.kappa[s][j - 1], kb = w.kappa[s][j];
            w.left[s] += virtual_work_piece(dx, ka, kb, 1.0f - ta, 1.0f - tb);
            w.right[s] += virtual_work_piece(dx, ka, kb, ta, tb);
        }
    }
}

float permanent_moment(int32_t s, int32_t p)
{
    const float gammaG = BEIWERTE.GAMMAGU > 0.0f ? BEIWERTE.GAMMAGU : 1.0f;
    return KOMBMG(s, p) / gammaG;
}

BeamWork beam_points()
{
    BeamWork beam;
    const int32_t n = STEUERDATEN.NSPAN;
    beam.spans.resize(static_cast<size_t>(std::max(n, 0)) + 1);
    for (int32_t s = 1; s <= n; ++s) {
        const float xLeft = STEUERDATEN.XKNOT[STEUERDATEN.KNANF[s]];
        for (int32_t j = 1; j <= span_point_count(s); ++j) {
            const int32_t p = point_of_record(s, j);
            const float x = XWERTE.XPKT[s][p];
            beam.spans[static_cast<size_t>(s)].push_back({p, x, xLeft + x, 0.0f});
        }
    }
    beam.springs = spring_supports();
    beam.supports = displaced_supports();
    return beam;
}

// The curvatures of the initial deflection: the permanent loads as a single short-term
// loading, beta = 1.0 (EN 1992-1-1:2004, 7.4.3 (3), Eq. (7.19)). The long-term 0.5
// would crack more of the beam, make fII,g larger and so the growth fII - fII,g held
// to l/500 smaller.
void permanent_curvatures(const BeamSections& sections, BeamWork& beam)
{
    if (beam.permanentFormed) return;
    StateWork& w = beam.permanent;
    w.kappa.assign(beam.spans.size(), {});
    for (int32_t s = 1; s < static_cast<int32_t>(beam.spans.size()); ++s) {
        std::vector<BeamPoint>& points = beam.spans[static_cast<size_t>(s)];
        for (size_t j = 0; j < points.size(); ++j) {
            float none = 0.0f;
            points[j].mg = permanent_moment(s, points[j].point);
            const int32_t record = static_cast<int32_t>(j) + 1;
            w.kappa[static_cast<size_t>(s)].push_back(
                BERECHNE_KRUEMMUNG(sections, s, record, points[j].mg, none, 0.0f, kBetaShortTerm).kappa);
        }
    }
    span_line_work(beam, w);
    for (const SpringSupport& spring : beam.springs) w.springM.push_back(spring_moment(spring, permanent_moment));
    for (const SupportPoint& d : beam.supports) w.displacement.push_back(permanent_displacement(d.span, d.point));
    beam.permanentFormed = true;
}

// A place of span u where the state-II deflection is taken: the unit load stands at a,
// the curvatures take the arrangement of the largest state-I deflection (by magnitude,
// over both envelopes) at the span's point `point`. The unit load's end moments of
// every span, its moment at the points of its own span, its spring moments and its
// reactions at the displaced supports.
struct DeflectionPlace {
    float a = 0.0f;
    GoverningDeflection at;
    std::vector<SpanEndMoments> ends;
    std::vector<float> mbar;  // at the points of span u
    std::vector<float> springMbar, reactions;
    float fII = 0.0f, fIIg = 0.0f;
    size_t arrangement = 0;  // its place in the span's arrangements
    // The unit load between two points of its span: the piece [j - 1, j] (from 1) it
    // splits and its moment at a; 0 where it stands on a point.
    int32_t span = 0;
    size_t piece = 0;
    float mbarAtLoad = 0.0f;
};

const char* place_pattern(const GoverningDeflection& g, int32_t u)
{
    return g.envelope == DeflectionEnvelope::Smallest ? XWERTE.wMinArrangement[u][g.point] : XWERTE.AWMAX[u][g.point];
}

int32_t place_combination(const GoverningDeflection& g, int32_t u)
{
    return g.envelope == DeflectionEnvelope::Smallest ? XWERTE.wMinCombination[u][g.point] : XWERTE.KWMAX[u][g.point];
}

// The place with the unit load at a: its moment line from the solved frame. False where
// the frame gives none.
bool place_with_load_at(const BeamWork& beam, int32_t u, float a, const GoverningDeflection& at, DeflectionPlace& out)
{
    std::vector<SpanEndMoments>& ends = out.ends;
    if (!unit_end_moments(u, a, ends)) return false;
    out.a = a;
    out.at = at;
    out.span = u;
    const std::vector<BeamPoint>& points = beam.spans[static_cast<size_t>(u)];
    for (const BeamPoint& b : points) out.mbar.push_back(BERECHNE_MOMENT_1(ends, u, a, u, b.x));
    for (size_t j = 1; j < points.size(); ++j) {
        if (!(points[j - 1].x < a && a < points[j].x)) continue;
        out.piece = j;
        out.mbarAtLoad = BERECHNE_MOMENT_1(ends, u, a, u, a);
    }
    for (const SpringSupport& spring : beam.springs)
        out.springMbar.push_back(spring_moment(
            spring, [&](int32_t s, int32_t p) { return BERECHNE_MOMENT_1(ends, u, a, s, XWERTE.XPKT[s][p]); }));
    for (const SupportPoint& d : beam.supports) out.reactions.push_back(unit_load_reaction(ends, u, a, d.node));
    return true;
}

// Where the state-II deflection of span u is looked for: the place of the span's unit
// load (its middle, the free end of a cantilever), as before, and the span divided into
// kPlaceDivisions, but its supports' axes (there the beam moves with its support, no sag
// of the span), in their order along the span. The load stands at least 1 mm within
// the span, as the unit load at a free end.
constexpr int kPlaceDivisions = 20;
constexpr float kWithin = 0.001f;  // m

std::vector<DeflectionPlace> deflection_places(const BeamWork& beam, int32_t u)
{
    const float length = span_length(u);
    const float own = unit_load_position(u);
    std::vector<float> at{own};
    for (int i = 0; i <= kPlaceDivisions && length > 2.0f * kWithin; ++i) {
        const float x = length * static_cast<float>(i) / static_cast<float>(kPlaceDivisions);
        if ((i == 0 && supported_start(u)) || (i == kPlaceDivisions && supported_end(u))) continue;
        const float a = std::clamp(x, kWithin, length - kWithin);
        if (std::fabs(a - own) >= 0.5f * kWithin) at.push_back(a);
    }
    std::sort(at.begin(), at.end());
    std::vector<DeflectionPlace> places;
    for (const float a : at) {
        DeflectionPlace place;
        if (place_with_load_at(beam, u, a, deflection_at(u, a), place)) places.push_back(std::move(place));
    }
    return places;
}

// The work of one piece between two points: the curvature and the unit load's moment
// linear between them; where the unit load stands inside the piece its moment bends
// there, and the piece is taken in two parts, the curvature at the load interpolated.
float piece_work(const BeamPoint& a, const BeamPoint& b, float kappaA, float kappaB, float mbarA, float mbarB,
                 const DeflectionPlace* split)
{
    if (split == nullptr) return virtual_work_piece(b.xg - a.xg, kappaA, kappaB, mbarA, mbarB);
    const float t = (split->a - a.x) / (b.x - a.x);
    const float kappaLoad = kappaA + (kappaB - kappaA) * t;
    return virtual_work_piece(split->a - a.x, kappaA, kappaLoad, mbarA, split->mbarAtLoad) +
           virtual_work_piece(b.x - split->a, kappaLoad, kappaB, split->mbarAtLoad, mbarB);
}

// The virtual work at a place of one state of the beam (EN 1992-1-1:2004, 7.4.3 (1),
// (3): the curvature of the cracked beam between its two states, integrated against the
// unit load's moment of the continuous beam; a spring's rotation M / c and a support's
// displacement against the unit load's spring moment and reaction). after(text, sum)
// follows each span, each spring and the supports.
template <class After>
float place_work(const BeamWork& beam, const DeflectionPlace& place, const StateWork& w, After after)
{
    float f = 0.0f;
    for (size_t s = 1; s < beam.spans.size(); ++s) {
        if (static_cast<int32_t>(s) != place.span) {
            if (s > place.ends.size()) continue;
            const SpanEndMoments& e = place.ends[s - 1];
            f += e.left * w.left[s] + e.right * w.right[s];
        } else {
            const std::vector<BeamPoint>& points = beam.spans[s];
            for (size_t j = 1; j < points.size(); ++j)
                f += piece_work(points[j - 1], points[j], w.kappa[s][j - 1], w.kappa[s][j], place.mbar[j - 1],
                                place.mbar[j], j == place.piece ? &place : nullptr);
        }
        after("F2, F2G [mm]", f);
    }
    for (size_t r = 0; r < beam.springs.size(); ++r) {
        f += spring_work(w.springM[r], place.springMbar[r], beam.springs[r].c);
        after("Endeinspannung: F2, F2G [mm]", f);
    }
    float supports = 0.0f;
    for (size_t d = 0; d < beam.supports.size(); ++d) supports += place.reactions[d] * w.displacement[d];
    if (supports != 0.0f) {
        f += supports;
        after("Auflagerverschiebung: F2, F2G [mm]", f);
    }
    return f;
}

// The initial deflection fII,g at a place: the permanent curvatures, the springs'
// rotation and the supports' displacement under the permanent loads.
float initial_deflection(const BeamWork& beam, const DeflectionPlace& place)
{
    return place_work(beam, place, beam.permanent, [](const char*, float) {});
}

// The developer's listing of one combination at a place: its work after each span,
// spring and the supports beside the initial deflection's.
void list_place_work(const BeamWork& beam, const DeflectionPlace& place, const StateWork& w)
{
    std::vector<std::pair<const char*, float>> steps;
    std::vector<float> initial;
    place_work(beam, place, w, [&](const char* text, float f) { steps.push_back({text, f}); });
    place_work(beam, place, beam.permanent, [&](const char*, float f) { initial.push_back(f); });
    for (size_t i = 0; i < steps.size(); ++i)
        list_deflections(steps[i].first, steps[i].second, i < initial.size() ? initial[i] : place.fIIg);
}

// The curvatures of combination k with one arrangement at every point of the beam.
BeamValues combination_curvatures(const BeamSections& sections, const BeamWork& beam, const char* pattern, int32_t k,
                                  float epsSh, float phi, const DeflectionPlace& listed)
{
    const int32_t u = listed.span;
    BeamValues kappa(beam.spans.size());
    const bool listing = listing_on();
    for (size_t s = 1; s < beam.spans.size(); ++s) {
        const int32_t span = static_cast<int32_t>(s);
        for (size_t j = 0; j < beam.spans[s].size(); ++j) {
            const BeamPoint& b = beam.spans[s][j];
            float e = epsSh;
            const int32_t record = static_cast<int32_t>(j) + 1;
            const float m = KOMBMX(span, b.point, pattern, k);
            const Curvature c = BERECHNE_KRUEMMUNG(sections, span, record, m, e, phi);
            if (listing)
                list_deflection_point(span, record, b.xg, c, m, BERECHNE_MOMENT_1(listed.ends, u, listed.a, span, b.x),
                                      b.mg, beam.permanent.kappa[s][j]);
            kappa[s].push_back(c.kappa);
        }
    }
    return kappa;
}

// The deflection combinations with one arrangement, each formed once for the places that
// share it (the listing follows the first of them).
std::vector<StateWork> arrangement_states(const BeamSections& sections, const BeamWork& beam, const char* pattern,
                                          const DeflectionPlace& listed, float epsSh, float phi)
{
    std::vector<StateWork> states;
    for (int32_t k = LASTDATEN.KDUBANF; k >= 1 && k <= LASTDATEN.KDUBEND; ++k) {
        list_combination_head(k);
        StateWork w;
        w.kappa = combination_curvatures(sections, beam, pattern, k, epsSh, phi, listed);
        span_line_work(beam, w);
        for (const SpringSupport& spring : beam.springs)
            w.springM.push_back(spring_moment(spring, [&](int32_t s, int32_t p) { return KOMBMX(s, p, pattern, k); }));
        for (const SupportPoint& d : beam.supports)
            w.displacement.push_back(combined_displacement(d.span, d.point, pattern, k));
        if (listing_on()) list_place_work(beam, listed, w);
        states.push_back(std::move(w));
    }
    return states;
}

// fII at a place: the largest magnitude over the combinations (the later of equal ones).
float largest_of_combinations(const BeamWork& beam, const DeflectionPlace& place, const std::vector<StateWork>& states)
{
    float fII = 0.0f;
    for (const StateWork& w : states) {
        const float fk = place_work(beam, place, w, [](const char*, float) {});
        if (std::fabs(fII) <= std::fabs(fk)) fII = fk;
    }
    return fII;
}

// Between the places of the division the largest lies where the parabola through the
// largest value and its two neighbours has its vertex: a place there, with the
// arrangement of the largest, is evaluated too. False where the largest lies at an end
// of the places or the values do not bend down.
template <class Value>
bool vertex_place(const BeamWork& beam, int32_t u, const std::vector<DeflectionPlace>& places, Value value,
                  DeflectionPlace& out)
{
    size_t b = 0;
    for (size_t i = 1; i < places.size(); ++i)
        if (value(places[i]) > value(places[b])) b = i;
    if (b == 0 || b + 1 >= places.size()) return false;
    const float a0 = places[b - 1].a, a1 = places[b].a, a2 = places[b + 1].a;
    const float d1 = (value(places[b]) - value(places[b - 1])) / (a1 - a0);
    const float d2 = (value(places[b + 1]) - value(places[b])) / (a2 - a1);
    const float bend = (d2 - d1) / (a2 - a0);
    if (!(bend < 0.0f)) return false;
    const float vertex = std::clamp(0.5f * (a0 + a1) - 0.5f * d1 / bend, a0, a2);
    if (std::fabs(vertex - a1) < kWithin || std::fabs(vertex - a0) < kWithin || std::fabs(vertex - a2) < kWithin)
        return false;
    if (!place_with_load_at(beam, u, vertex, places[b].at, out)) return false;
    out.arrangement = places[b].arrangement;
    return true;
}

// The state-II deflection of span u and where it is taken: the place of the largest
// magnitude of fII, with fII,g there; the largest growth fII - fII,g over the places and
// its place (the limits hold for the span's deflection, wherever it is largest:
// EN 1992-1-1:2004, 7.4.1 (4), (5); DIN 1045-1:2008-08, 11.3.1).
struct StateTwoDeflection {
    float place = 0.0f, fII = 0.0f, fIIg = 0.0f;
    float growthPlace = 0.0f, growth = 0.0f;
};

StateTwoDeflection BERECHNE_DUBII(const BeamSections& sections, BeamWork& beam, int32_t u, float epsSh, float phi)
{
    StateTwoDeflection out;
    std::vector<DeflectionPlace> places = deflection_places(beam, u);
    if (places.empty()) return out;
    // The arrangements of the places, in the order they first appear, each with its
    // combinations formed once.
    std::vector<const char*> patterns;
    for (DeflectionPlace& place : places) {
        const char* pattern = place_pattern(place.at, u);
        const auto same = std::find_if(patterns.begin(), patterns.end(), [&](const char* p) {
            return std::equal(pattern, pattern + kArrangementLen, p);
        });
        place.arrangement = static_cast<size_t>(same - patterns.begin());
        if (same == patterns.end()) patterns.push_back(pattern);
    }
    std::vector<std::vector<StateWork>> states(patterns.size());
    for (size_t g = 0; g < patterns.size(); ++g) {
        const auto first =
            std::find_if(places.begin(), places.end(), [g](const DeflectionPlace& p) { return p.arrangement == g; });
        list_deflection_head(u, place_combination(first->at, u), patterns[g]);
        if (g == 0) permanent_curvatures(sections, beam);
        states[g] = arrangement_states(sections, beam, patterns[g], *first, epsSh, phi);
    }
    // Without deflection combinations there is no state-II deflection at all.
    const bool combinations = LASTDATEN.KDUBANF >= 1 && LASTDATEN.KDUBANF <= LASTDATEN.KDUBEND;
    auto evaluate = [&](DeflectionPlace& place) {
        place.fII = largest_of_combinations(beam, place, states[place.arrangement]);
        place.fIIg = combinations ? initial_deflection(beam, place) : 0.0f;
    };
    for (DeflectionPlace& place : places) evaluate(place);
    const auto deflection = [](const DeflectionPlace& p) { return std::fabs(p.fII); };
    const auto growth = [](const DeflectionPlace& p) { return std::fabs(p.fII - p.fIIg); };
    for (const bool ofGrowth : {false, true}) {
        DeflectionPlace vertex;
        const bool found = ofGrowth ? vertex_place(beam, u, places, growth, vertex)
                                    : vertex_place(beam, u, places, deflection, vertex);
        if (!found) continue;
        evaluate(vertex);
        const auto after =
            std::find_if(places.begin(), places.end(), [&](const DeflectionPlace& p) { return p.a > vertex.a; });
        places.insert(after, std::move(vertex));
    }
    const DeflectionPlace* largest = &places.front();
    const DeflectionPlace* largestGrowth = &places.front();
    for (const DeflectionPlace& place : places) {
        if (deflection(place) > deflection(*largest)) largest = &place;
        if (growth(place) > growth(*largestGrowth)) largestGrowth = &place;
    }
    out.place = largest->a;
    out.fII = largest->fII;
    out.fIIg = largest->fIIg;
    out.growthPlace = largestGrowth->a;
    out.growth = growth(*largestGrowth);
    return out;
}

}  // namespace

void ZELMDUBI()
{
    ControlData& S = STEUERDATEN;
    const float phi = S.PHI;
    const float epsSh = S.EPSCS;
    if (std::max({S.PROTVERFORMUNG, S.PROTRISSENACHWEIS, S.PROTSPANNUNGSNACHWEIS}) > 0) {
        ANNOTATE_WRITE("GEBR", 1, 0);
        LIESFORMAT(370, 3);
        section_write_line(1);
        section_write_line(2, {phi});
        section_write_line(3, {epsSh});
        RTF_ENDTABLE();
    }
    if (S.ZUSTII == 0 && S.PROTVERFORMUNG == 0 && S.ZUSTI == 0) return;
    const bool report = S.PROTVERFORMUNG == 1;
    if (report && S.ZUSTI <= 0 && S.ZUSTII <= 0) {
        // Switched on without a state to compute: one line says so, no table of dashes.
        largest_deflections.zustandI = largest_deflections.zustandII = 0.0f;
        LIESFORMAT(373, 20);
        section_write_line(1);
        report_note("Weder Zustand I noch Zustand II gewählt: keine Durchbiegungen berechnet");
        note_check_not_made(design_check_name(DesignCheck::Deflections), "weder Zustand I noch Zustand II gewählt");
        return;
    }
    if (report) {
        note_check_made(design_check_name(DesignCheck::Deflections));  // for the report's summary
        LIESFORMAT(373, 20);
        section_write_line(1);
        report_note(serviceability_reference(DesignCheck::Deflections));
        section_write_line(S.VERFKOMB == 0 ? 8 : 9);
        for (int line : {2, 3, 4}) section_write_line(line);
        RTF_ENDTABLE();
        section_write_line(5);
        section_write_line(6);
    }
    const ServiceabilityCode& code = serviceability_code();
    BeamSections sections;
    BeamWork beam;
    if (S.ZUSTII > 0) {
        sections.load();
        beam = beam_points();
    }
    largest_deflections.zustandI = 0.0f;
    largest_deflections.zustandII = 0.0f;
    std::vector<std::string> growthPlaces;
    for (int32_t s = 1; s <= S.NSPAN; ++s) {
        const float length = span_length(s);
        const GoverningDeflection g = governing_deflection(s);
        const int32_t governing = g.point;
        const float fI = g.w;
        StateTwoDeflection two;
        if (S.ZUSTII > 0) two = BERECHNE_DUBII(sections, beam, s, epsSh, phi);
        const bool stateI = S.ZUSTI > 0, stateII = S.ZUSTII > 0;
        if (report) {
            // The state-II deflection is shown at its largest over the span, in its own
            // column beside the point of the state-I maximum; the growth after the
            // fitting-out is the largest over the span too, its place named below the
            // table where it lies elsewhere.
            const std::string placeII = stateII ? report_number(two.place, 7, 3) : padded_to("   -", 7);
            section_write_line(7,
                               {s, XWERTE.XPKT[s][governing], deflection_text(fI, stateI, 8), placeII,
                                deflection_text(two.fII, stateII, 8),
                                ratio_with_limit(s, length, two.fII, code.deflectionWhole, "fII"),
                                deflection_text(two.fIIg, stateII, 8), deflection_text(two.growth, stateII, 9),
                                ratio_with_limit(s, length, two.growth, code.deflectionAfterFitting, "fII - fII,g")});
            // The growth's own place, where the row's figures do not tell it.
            const std::string atPlace = deflection_text(std::fabs(two.fII - two.fIIg), stateII, 9);
            if (stateII && atPlace != deflection_text(two.growth, stateII, 9))
                growthPlaces.push_back("Feld " + std::to_string(s) +
                                       ": fII - fII,g am größten bei x = " + verdict_number(two.growthPlace, 3) + " m");
        }
        largest_deflections.zustandI = std::max(std::fabs(largest_deflections.zustandI), 1000.0f * std::fabs(fI));
        largest_deflections.zustandII =
            std::max(std::fabs(largest_deflections.zustandII), 1000.0f * std::fabs(two.fII));
    }
    if (report) {
        RTF_ENDTABLE();
        for (const std::string& line : growthPlaces) report_note(line);
        write_reference_lengths();
    }
    return;
}
