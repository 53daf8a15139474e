// Loads per span and load case: cutting the input loads at the spans, self-weight, unit
// loads, the prepared-load file and the nodal-load and settlement records of the solver.
#include <algorithm>
#include <cmath>
#include <string>

#include "ftnrt.h"
#include "input_checks.h"
#include "messages.h"
#include "model.h"
#include "model_internal.h"
#include "numeric_helpers.h"
#include "solver_records.h"

namespace {

float node_x(int32_t k) { return STEUERDATEN.XKNOT[k]; }
float span_start(int32_t s) { return node_x(STEUERDATEN.KNANF[s]); }
float span_end(int32_t s) { return node_x(STEUERDATEN.KNEND[s]); }
float beam_end() { return span_end(STEUERDATEN.NSPAN); }

std::string load_name(int32_t l)
{
    if (l == 0) return "Eigengewicht";
    if (l > LASTDATEN.NLAST) return "Einheitslast";
    return load_label(l, text_of(LASTDATEN.LTEXT[l]));
}

// The load whose entries are being placed, named by the stops of the slot limits.
int32_t g_current_load = 0;

// Limit of the slots of span s for entry j of a load type, naming the load.
void check_slots(int32_t s, int32_t type, int32_t j)
{
    const bool point = type == 5;
    if (j <= (point ? kMaxPointForces : kMaxLineSlots)) return;
    MELDSTOP_RES(12, std::string(point ? "zuviele Einzellasten   auf Stab " : "zuviele Streckenlasten auf Stab ") +
                         two_digits(s) + ", " + load_name(g_current_load));
}

// One linear line load (or temperature entry) from xa to xe, distributed over the spans.
void distribute_line(int32_t l, int32_t type, float xa, float xe, float left, float right, char kind, int32_t action)
{
    if (left == 0.0f && right == 0.0f) return;
    Lastdaten& L = LASTDATEN;
    for (int32_t s = 1; s <= STEUERDATEN.NSPAN; ++s) {
        float a, e, qa, qe;
        if (!line_load_on_span(s, xa, xe, left, right, a, e, qa, qe)) continue;
        // The two values of a temperature load are the temperatures of the two faces,
        // which hold along the whole load (the solver forms its curvature from their
        // difference); they are no law along the beam to be cut at the supports.
        if (type == 6) {
            qa = left;
            qe = right;
        }
        const int32_t j = L.NSTRLAST[s] + 1;
        int32_t act = action;
        const int32_t lc = SUCHE_LF(kind, s, act);
        check_slots(s, type, j);
        L.NSTRLAST[s] = j;
        float* slot = type == 6 ? L.TEMPLAST[j][s] : L.STRLAST[j][s];
        slot[kSlotXa] = a;
        slot[kSlotXe] = e;
        slot[kSlotQa] = qa;
        slot[kSlotQe] = qe;
        (type == 6 ? L.temperatureLoadCase[j][s] : L.lineLoadCase[j][s]) = lc;
    }
    (void)l;
}

// Normalised length of a line load or segment starting at x: -2000 (and 0 for line loads)
// up to the end of the beam, -1000 (and -1) up to the end of the span `span`.
float normalised_length(float length, float x, int32_t span, bool lineLoad)
{
    float result = length;
    if (CIRCA(length, -2000.0f) || (lineLoad && CIRCA(length, 0.0f)))
        result = beam_end() - x;
    else if (CIRCA(length, -1000.0f) || (lineLoad && CIRCA(length, -1.0f)))
        result = span_end(span) - x;
    else
        return length;
    return result <= 0.0001f ? 0.0f : result;
}

// Span that takes a point at global x: the own span when it holds x, else the first span
// that does; the last span's end widened by `widen`. 0 when none.
int32_t point_span(int32_t own, float x, float widen)
{
    const int32_t n = STEUERDATEN.NSPAN;
    if (own >= 1 && own <= n && span_start(own) <= x && x <= span_end(own)) return own;
    for (int32_t s = 1; s <= n; ++s)
        if (span_start(s) <= x && x <= span_end(s) + (s == n ? widen : 0.0f)) return s;
    return 0;
}

void add_point_force(int32_t s, float x, float p, int32_t lc)
{
    Lastdaten& L = LASTDATEN;
    const int32_t j = L.NEINZLAST[s] + 1;
    check_slots(s, 5, j);
    L.NEINZLAST[s] = j;
    L.EINZLAST[j][s][kPslotX] = x;
    L.EINZLAST[j][s][kPslotValue] = p;
    L.pointForceLoadCase[j][s] = lc;
}

void add_point_moment(int32_t s, float x, float m, int32_t lc)
{
    Lastdaten& L = LASTDATEN;
    const int32_t j = L.NEINZMOM[s] + 1;
    if (j > kMaxPointMoments)
        MELDSTOP_RES(12, "zuviele Einzelmomente  auf Stab " + two_digits(s) + ", " + load_name(g_current_load));
    L.NEINZMOM[s] = j;
    L.EINZMOM[j][s][kPslotX] = x;
    L.EINZMOM[j][s][kPslotValue] = m;
    L.pointMomentLoadCase[j][s] = lc;
    L.pointMomentAtNode[j][s] = 0;
}

// The permanent part g and the variable part q of one point value of load l at global x,
// each in the load case of its action, on the span that takes x (the last span's end
// widened by `widen`).
void place_point_parts(int32_t l, float x, float widen, float g, float q,
                       void (*add)(int32_t s, float x, float value, int32_t lc))
{
    const Lastdaten& L = LASTDATEN;
    const int32_t s = point_span(L.LFELD[l], x, widen);
    if (s == 0) MELDSTOP(load_name(l) + " liegt auf keinem Feld");
    const float local = x - span_start(s);
    if (g != 0.0f) {
        int32_t e = L.LEINWG[l];
        add(s, local, g, SUCHE_LF('G', s, e));
    }
    if (q != 0.0f) {
        int32_t e = L.LEINWQ[l];
        add(s, local, q, SUCHE_LF('Q', s, e));
    }
}

void point_load(int32_t l)
{
    const Lastdaten& L = LASTDATEN;
    const int32_t own = L.LFELD[l];
    const float x0 = own >= 1 && own <= STEUERDATEN.NSPAN ? span_start(own) : 0.0f;
    const float x = x0 + L.LA[l];
    const bool force = L.LQ1G[l] != 0.0f || L.LQ1Q[l] != 0.0f;
    const bool moment = L.LQ2BG[l] != 0.0f || L.LQ2BQ[l] != 0.0f;
    if (force) place_point_parts(l, x, 0.0001f, L.LQ1G[l], L.LQ1Q[l], add_point_force);
    if (moment) place_point_parts(l, x, 0.0f, L.LQ2BG[l], L.LQ2BQ[l], add_point_moment);
}

void line_load(int32_t l)
{
    Lastdaten& L = LASTDATEN;
    const int32_t type = L.LTYP[l];
    const int32_t own = L.LFELD[l];
    const int32_t n = STEUERDATEN.NSPAN;
    const float x0 = own >= 1 && own <= n ? span_start(own) : 0.0f;
    const float xa = x0 + L.LA[l];
    L.LL[l] = normalised_length(L.LL[l], xa, std::clamp(own, 1, n), true);
    const float xe = xa + L.LL[l];
    float gA, gE, qA, qE;
    if (type == 1) {
        gA = gE = L.LQ1G[l];
        qA = qE = L.LQ1Q[l];
    } else if (type == 2) {
        gA = L.LQ1G[l], gE = L.LQ2G[l];
        qA = L.LQ1Q[l], qE = L.LQ2Q[l];
    } else {  // temperature: second value at the start, first at the end
        gA = L.LQ2G[l], gE = L.LQ1G[l];
        qA = L.LQ2Q[l], qE = L.LQ1Q[l];
    }
    distribute_line(l, type, xa, xe, gA, gE, 'G', L.LEINWG[l]);
    distribute_line(l, type, xa, xe, qA, qE, 'Q', L.LEINWQ[l]);
}

void segment_load(int32_t l)
{
    Lastdaten& L = LASTDATEN;
    const int32_t type = L.LTYP[l];
    const int32_t own = L.LFELD[l];
    const int32_t n = STEUERDATEN.NSPAN;
    const float x1 = (own >= 1 && own <= n ? span_start(own) : 0.0f) + L.LA[l];
    float* lengths[3] = {&L.LAA[l], &L.LBB[l], &L.LCC[l]};
    float start = x1;
    float bounds[4];
    bounds[0] = x1;
    for (int k = 0; k < 3; ++k) {
        float& len = *lengths[k];
        if (CIRCA(len, -1000.0f)) {
            int32_t first = 0, last = 0;
            SUCHE_FELD(start, start + 0.01f, first, last);
            len = normalised_length(len, start, std::clamp(last, 1, n), false);
        } else {
            len = normalised_length(len, start, 1, false);
        }
        start += len;
        bounds[k + 1] = start;
    }
    for (int pass = 0; pass < 2; ++pass) {
        const float v = pass == 0 ? L.LQ1G[l] : L.LQ1Q[l];
        const char kind = pass == 0 ? 'G' : 'Q';
        const int32_t action = pass == 0 ? L.LEINWG[l] : L.LEINWQ[l];
        const float values[3][2] = {{0.0f, v}, {v, v}, {v, 0.0f}};
        for (int k = 0; k < 3; ++k)
            if (bounds[k] - 0.0001f < bounds[k + 1])
                distribute_line(l, type, bounds[k], bounds[k + 1], values[k][0], values[k][1], kind, action);
    }
}

void self_weight()
{
    const ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    for (int32_t s = 1; s <= S.NSPAN; ++s) {
        for (int32_t k = 1; k <= S.NBER; ++k) {
            if (S.BERART[k] != 1 && S.BERART[k] != 2) continue;
            SectionRecord a, b;
            read_section_record(S.BERRA[k] + S.QREC1 - 1, a);
            read_section_record(S.BERRE[k] + S.QREC1 - 1, b);
            const int32_t kind = int32_t(a.pair[kSecKind - 1].value);
            float bw, h, areaA, areaE, inertia, zu, zo;
            QWERTE_EG(a, b, kind, 0.0f, bw, h, areaA, inertia, zu, zo);
            QWERTE_EG(a, b, kind, 1.0f, bw, h, areaE, inertia, zu, zo);
            const float gA = S.WICHTE * areaA * 0.0001f;
            const float gE = S.WICHTE * areaE * 0.0001f;
            float la, le, qa, qe;
            if (!line_load_on_span(s, S.BERXA[k], S.BERXE[k], gA, gE, la, le, qa, qe)) continue;
            const int32_t j = L.NSTRLAST[s] + 1;
            int32_t e = 1;
            const int32_t lc = SUCHE_LF('G', s, e);
            g_current_load = 0;
            check_slots(s, 1, j);
            L.NSTRLAST[s] = j;
            L.STRLAST[j][s][kSlotXa] = la;
            L.STRLAST[j][s][kSlotXe] = le;
            L.STRLAST[j][s][kSlotQa] = qa;
            L.STRLAST[j][s][kSlotQe] = qe;
            L.lineLoadCase[j][s] = lc;
            L.EGFLAG[j][s] = 1;
        }
    }
}

void nodal_record(int32_t support, int32_t lc, float fz, float m)
{
    Ravodir& R = solver_record_directory;
    ++R.NKNL;
    const NodalLoadRecord load{support, lc, 0.0f, fz, m, 0.0f};
    write_model_record(R.MKNL + R.NKNL, record_of(load));
}

// Writes one point entry: a load line inside the span or at a free end, a nodal load at a
// supported end. Returns true when it became a nodal load.
bool write_point_entry(int32_t s, int32_t lc, float x, float v1, float v2, float L)
{
    const ControlData& S = STEUERDATEN;
    const int32_t t = TESTLAST(lc, 2, 2, x, 0.0f, v1, v2, L);
    if (t == 0) return false;
    if (t == -2) x = L - 0.0001f;
    const bool leftFree = S.AUFKENN[S.KNANF[s]] == 0;
    const bool rightFree = S.AUFKENN[S.KNEND[s]] == 0;
    if (t == 1 || (t == -1 && leftFree) || (t == -2 && rightFree)) {
        write_prepared_load_line(prepared_load_line(lc, 2, x, 0.0f, v1, v2));
        return false;
    }
    nodal_record(t == -1 ? s : s + 1, lc, v1, v2);
    return true;
}

void write_span_blocks()
{
    const ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    for (int32_t s = 1; s <= S.NSPAN; ++s) {
        const float len = span_end(s) - span_start(s);
        write_prepared_load_line(ftn::format("(I4)", s));
        for (int32_t j = 1; j <= kMaxLineSlots; ++j) {
            const float* q = L.STRLAST[j][s];
            if (TESTLAST(L.lineLoadCase[j][s], 1, 2, q[kSlotXa], q[kSlotXe] - q[kSlotXa], q[kSlotQa], q[kSlotQe],
                         len) == 1)
                write_prepared_load_line(prepared_load_line(L.lineLoadCase[j][s], 1, q[kSlotXa],
                                                            q[kSlotXe] - q[kSlotXa], q[kSlotQa], q[kSlotQe]));
            const float* t = L.TEMPLAST[j][s];
            if (TESTLAST(L.temperatureLoadCase[j][s], 4, 2, t[kSlotXa], t[kSlotXe] - t[kSlotXa], t[kSlotQa], t[kSlotQe],
                         len) == 1)
                write_prepared_load_line(prepared_load_line(L.temperatureLoadCase[j][s], 4, t[kSlotXa],
                                                            t[kSlotXe] - t[kSlotXa], t[kSlotQa], t[kSlotQe]));
            if (j <= kMaxPointForces)
                write_point_entry(s, L.pointForceLoadCase[j][s], L.EINZLAST[j][s][kPslotX],
                                  L.EINZLAST[j][s][kPslotValue], 0.0f, len);
            if (j <= kMaxPointMoments) {
                L.pointMomentAtNode[j][s] = 0;
                if (write_point_entry(s, L.pointMomentLoadCase[j][s], L.EINZMOM[j][s][kPslotX], 0.0f,
                                      -L.EINZMOM[j][s][kPslotValue], len))
                    L.pointMomentAtNode[j][s] = 1;
            }
        }
        write_prepared_load_line(std::string(30, ' '));
    }
    solver_record_directory.MAUV = solver_record_directory.MKNL + solver_record_directory.NKNL;
}

void settlements(int32_t& count)
{
    const ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    Ravodir& R = solver_record_directory;
    for (int32_t i = 1; i <= L.NLAST; ++i) {
        if (L.LTYP[i] != 7) continue;
        const int32_t k = L.LFELD[i];
        if (k < 1 || k > S.NAUFL) MELDSTOP(load_name(i) + ": Auflager " + std::to_string(k) + " existiert nicht");
        const float s = L.LQ1G[i] * 0.01f;
        int32_t e = L.LEINWG[i] >= 1 ? L.LEINWG[i] : L.LEINWQ[i];
        const int32_t lc = SUCHE_LF('Q', i, e);
        L.loadCaseSettlement[lc] = 1;  // a restraint: the combinations take it only where it is unfavourable
        ++R.NAUV;
        const ImposedDisplacementRecord settlement{k, lc, 0.0f, s, 0.0f, 0.0f, k};
        write_model_record(R.MAUV + R.NAUV, record_of(settlement));
        count = std::max(count, lc);
    }
}

void listing()
{
    const Lastdaten& L = LASTDATEN;
    listing_line("   LAST-POINTER");
    listing_line("  St Last OK   LF Art  Ri");
    listing_line("Stb      ILQ    ILP   ILVM");
    for (int32_t s = 1; s <= STEUERDATEN.NSPAN; ++s) {
        listing_line(ftn::format("(I3,3I7)", s, L.NSTRLAST[s], L.NEINZLAST[s], L.NEINZMOM[s]));
        for (int32_t j = 1; j <= L.NSTRLAST[s]; ++j) {
            const float* q = L.lineLoadCase[j][s] > 0 ? L.STRLAST[j][s] : L.TEMPLAST[j][s];
            const int32_t lc = L.lineLoadCase[j][s] > 0 ? L.lineLoadCase[j][s] : L.temperatureLoadCase[j][s];
            listing_line(ftn::format("('LAST_T ',3I4,4F10.3)", s, j, lc, q[0], q[1], q[2], q[3]));
        }
    }
}

}  // namespace

int32_t ZELMLAST()
{
    const ControlData& S = STEUERDATEN;
    Lastdaten& L = LASTDATEN;
    const int32_t n = S.NSPAN;
    const int32_t N = L.NLAST;

    // 1. reset
    for (int32_t s = 0; s <= kMaxSpans; ++s) L.NSTRLAST[s] = L.NEINZLAST[s] = L.NEINZMOM[s] = 0;
    L.NLF = 0;
    L.permanentActionNamed = L.variableActionNamed = 0;
    L.highestActionNumber = 0;
    L.EWALT[0] = -1;
    int32_t m = 0;

    // 2. action numbers of the input loads
    for (int32_t l = 1; l <= N; ++l) {
        const int32_t g = L.LEINWG[l], q = L.LEINWQ[l];
        if (g >= 18 || q >= 18) action_number_too_high();
        if (q == 1) action_one_only_permanent();
        m = std::max({m, g, q});
        if (g >= 1 && L.LTYP[l] != 6) {
            L.EINWVORG[g] = 1;
            L.permanentActionNamed = 1;
        }
        if (q >= 1 && L.LTYP[l] != 7) {
            L.EINWVORG[q] = 1;
            L.variableActionNamed = 1;
        }
    }

    // 3. climate actions
    const int32_t climate[4] = {L.WINDMAX, L.WINDMIN, L.SCHNEEMAX, L.SCHNEEMIN};
    for (int32_t e : climate)
        if (e > 0) {
            L.EINWVORG[e] = 1;
            L.variableActionNamed = 1;
            m = std::max(m, e);
        }
    for (int32_t e : climate)
        if (e > 0) {
            int32_t act = e;
            SUCHE_LF('Q', 1, act);
        }

    // 4. no action named anywhere
    if (m == 0)
        for (int32_t l = 1; l <= N; ++l) {
            L.LEINWG[l] = 1;
            L.LEINWQ[l] = 2;
        }

    // 5. self-weight
    if (L.EIGENGEW != 0) self_weight();

    // 6. input loads
    for (int32_t l = 1; l <= N; ++l) {
        if (L.LKOMP[l] == 1) continue;
        g_current_load = l;
        switch (L.LTYP[l]) {
        case 1:
        case 2:
        case 6:
            line_load(l);
            break;
        case 3:
        case 4:
            segment_load(l);
            break;
        case 5:
            point_load(l);
            break;
        default:
            break;  // settlements below
        }
    }

    // 7. unit loads
    for (int32_t s = 1; s <= n; ++s) {
        const int32_t r = N + s;
        const float len = span_end(s) - span_start(s);
        float x = len / 2.0f;
        if (KRAGARM(s)) x = s == 1 && S.AUFKENN[1] == 0 ? 0.001f : len - 0.001f;
        L.LFELD[r] = int16_t(s);
        L.LTYP[r] = 5;
        L.LKOMP[r] = 0;
        L.LA[r] = x;
        L.LQ1G[r] = 0.0f;
        L.LQ1Q[r] = 1.0f;
        L.LEINWG[r] = L.LEINWQ[r] = 0;
        g_current_load = r;
        add_point_force(s, x, 1.0f, kUnitLoadCaseBase + s);
    }

    // 8. prepared-load file and nodal loads
    write_span_blocks();

    // 9. settlements; the count covers every load case handed out
    int32_t count = std::max(solver_record_directory.NOL, L.NLF);
    settlements(count);

    // 10. closing
    solver_record_directory.MNEU = solver_record_directory.MAUV + solver_record_directory.NAUV;
    solver_record_directory.NOL = count;
    L.NLF = count;

    // 11. listing
    listing();
    return 0;
}

void reset_load_preparation() { g_current_load = 0; }
