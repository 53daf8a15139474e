/*
 * Checks a frame model held in the record database, solves it for its load cases by linear
 * displacement analysis and stores the results there. ravo_calc drives this: ravo_plaus cleans up
 * the records, links the loads and assigns equation numbers and band width, then run_linear
 * assembles the band matrix, eliminates and writes the result records that ravo_ev_lesen looks up.
 * The steps pass data through the chapters and the control record, so the assembly depends on an
 * earlier successful ravo_plaus. Node, member and spring references are physical record numbers.
 */
#include "frame_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "element.h"
#include "record_database.h"

namespace {

// Stiffness that holds a freedom practically fixed. Its negative marks a rigid spring in feder,
// and the same figure serves as the flexibility of a spring with stiffness 0.
constexpr double rigid_spring = 1e15;
constexpr double max_rotation_flexibility = 1e10;
constexpr double min_member_length = 0.001;
constexpr double min_pivot = 1e-150;
constexpr double max_translation = 1e6;
constexpr double max_rotation = 0.78539816339744831;  // pi/4
constexpr int32_t max_load_case = 1001;

// Set by fatal and cleared when ravo_plaus starts. A failed solution does not show up here but in
// the load case and control records.
std::string last_message;

bool fatal(const std::string& text)
{
    last_message = text;
    dbm_warn(text);
    return false;
}

RavoSteuersatz load_control()
{
    RavoSteuersatz s{};
    dbm_get(KAP_RAVO, 1, &s);
    return s;
}

// Replaces whatever order the chapter had by slot order. Element p of the result therefore sits at
// sort position p + 1 until the next sort, which run_linear uses to write load cases back.
template <class Rec>
std::vector<Rec> records_in_order(int32_t chapter)
{
    std::vector<Rec> out;
    dbm_sort(chapter, "pack");
    for (int32_t p = 1; p <= dbm_nsrt(chapter); ++p) {
        Rec r{};
        if (dbm_sget(chapter, p, &r)) out.push_back(r);
    }
    return out;
}

// Turns stiffnesses into flexibilities. Masked-out, negative, NaN or excessive values become
// rigid, with flexibility 0; 200 gives 0.005, and 0 gives the large flexibility of a free hinge,
// capped lower for the rotations j >= 3. Running it again changes nothing, because the rigid mark
// is itself negative.
void prepare_spring_types(const RavoSteuersatz& s)
{
    for (int32_t i = 1; i <= dbm_mrec(KAP_GELE); ++i) {
        RavoGele g{};
        if (!dbm_get(KAP_GELE, i, &g)) continue;
        for (int j = 0; j < 6; ++j) {
            double& f = g.feder[j];
            if (!s.fgmaske[j] || f < 0 || std::isnan(f) || f > rigid_spring) f = -rigid_spring;
            g.nachg[j] = f < 0 ? 0.0 : f > 0 ? 1 / f : rigid_spring;
            if (j >= 3) g.nachg[j] = std::min(g.nachg[j], max_rotation_flexibility);
        }
        dbm_put(KAP_GELE, i, &g);
    }
}

// Links each load record to its node or member after sorting the loads by
// kind, element and load case.
void link_loads()
{
    // "perm" makes the sorted order the physical one. Assembly reads the loads of a node as
    // records ilast to ilast + nlast - 1, so they must be neighbours and their numbers final
    // before the loop stores them.
    dbm_sort(KAP_LAST, "i4:0 i4:4 i4:8 i4:12 r4:24 ");
    dbm_sort(KAP_LAST, "perm");
    for (int32_t i = 1; i <= dbm_mrec(KAP_LAST); ++i) {
        RavoLast l{};
        if (!dbm_get(KAP_LAST, i, &l)) continue;
        const int32_t chapter = l.lart == 1 ? KAP_KNOT : KAP_STAB;
        if (chapter == KAP_KNOT) {
            RavoKnot k{};
            if (!dbm_get(KAP_KNOT, l.ielem, &k)) continue;
            if (k.nlast++ == 0) k.ilast = i;
            dbm_put(KAP_KNOT, l.ielem, &k);
        } else {
            RavoStab st{};
            if (!dbm_get(KAP_STAB, l.ielem, &st)) continue;
            if (st.nlast++ == 0) st.ilast = i;
            dbm_put(KAP_STAB, l.ielem, &st);
        }
    }
}

// Working copies for one solution. stabmatrizen and drehung run parallel to staebe, and rechts
// holds the loads first and, after solve_band, the displacements.
struct WorkState {
    RavoSteuersatz s{};
    int32_t nfg = 0;
    int32_t neq = 0;
    int32_t band = 0;
    int32_t spalten = 0;
    std::vector<int32_t> aktiv;            // active degrees of freedom (0..5)
    std::vector<double> matrix;            // neq x band, upper triangle
    std::vector<double> rechts;            // neq x spalten
    std::vector<int32_t> lastfall_spalte;  // load case number -> column (1-based)
    std::vector<RavoStlb> lastfaelle;      // in sort order
    std::vector<RavoKnot> knoten;          // in sort order
    std::vector<RavoStab> staebe;
    std::vector<StabMatrix> stabmatrizen;
    std::vector<Matrix3> drehung;

    // Only j from i to i + band - 1 is stored, the diagonal first in its row. With band 12, a(3,
    // 5) is element 3 * 12 + 2 = 38.
    double& a(int32_t i, int32_t j) { return matrix[static_cast<size_t>(i) * band + (j - i)]; }
    double& rhs(int32_t i, int32_t c) { return rechts[static_cast<size_t>(i) * spalten + c]; }
    const RavoKnot* node(int32_t nr) const
    {
        for (const RavoKnot& k : knoten)
            if (k.nr == nr) return &k;
        return nullptr;
    }
};

// Adds a 12 x 12 member matrix, rows 0 to 5 for the first end and 6 to 11 for the second, to the
// equations of its two nodes, leaving out inactive freedoms. Second end, freedom 2 against first
// end, freedom 4 reads element 12 * 8 + 4 = 100.
void add_block(WorkState& w, const double* k12, int32_t ieq_a, int32_t ieq_b)
{
    const int32_t n = static_cast<int32_t>(w.aktiv.size());
    const int32_t eq[2] = {ieq_a, ieq_b};
    for (int ea = 0; ea < 2; ++ea)
        for (int eb = 0; eb < 2; ++eb)
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j) {
                    const int32_t row = eq[ea] + i, col = eq[eb] + j;
                    // The matrix is symmetric, so the lower half is skipped. If the first node has
                    // the higher equations, the block with the ends swapped fills the upper half.
                    if (col < row) continue;
                    w.a(row, col) += k12[12 * (6 * ea + w.aktiv[i]) + 6 * eb + w.aktiv[j]];
                }
}

void assemble_supports(WorkState& w)
{
    for (const RavoKnot& k : w.knoten) {
        RavoGele g{};
        if (k.lager <= 0 || !dbm_get(KAP_GELE, k.lager, &g)) continue;
        // Supports are springs on the diagonal, so a fixed freedom keeps its equation and moves
        // only minutely. fabs is needed because rigid springs are stored as negative values.
        for (size_t i = 0; i < w.aktiv.size(); ++i)
            w.a(k.ieq + static_cast<int32_t>(i), k.ieq + static_cast<int32_t>(i)) += std::fabs(g.feder[w.aktiv[i]]);
    }
}

void assemble_node_loads(WorkState& w)
{
    for (const RavoKnot& k : w.knoten)
        for (int32_t i = 0; i < k.nlast; ++i) {
            RavoLast l{};
            if (!dbm_get(KAP_LAST, k.ilast + i, &l) || l.ilf <= 0 || l.ilf > max_load_case) continue;
            // Columns are counted from 1, so 0 means that the load case does not exist.
            const int32_t col = w.lastfall_spalte[l.ilf];
            if (col == 0 || l.ltyp > 6) continue;
            for (size_t j = 0; j < w.aktiv.size(); ++j)
                w.rhs(k.ieq + static_cast<int32_t>(j), col - 1) += l.norm[w.aktiv[j]];
        }
}

int32_t assemble_members(WorkState& w, int32_t& ort)
{
    w.stabmatrizen.assign(w.staebe.size(), {});
    w.drehung.assign(w.staebe.size(), {});
    const int32_t n = static_cast<int32_t>(w.aktiv.size());
    for (size_t m = 0; m < w.staebe.size(); ++m) {
        const RavoStab& st = w.staebe[m];
        // Set before the matrix is built, so on failure the caller gets the number of the member
        // at fault, times 10.
        ort = st.nr * 10;
        const Matrix3 r = ravo_drehmatrix(st.winkel[0], st.winkel[1], st.winkel[2]);
        w.drehung[m] = r;
        StabMatrix& sm = w.stabmatrizen[m];
        if (ravo_stab_matrix(st, r, w.spalten, w.lastfall_spalte, sm) != RAVO_OK) return RAVO_FEHLER;
        // Rotates a copy into global axes; store_results still needs the matrix in member axes to
        // compute end forces.
        Matrix12 kg = sm.k;
        ravo_trans_matrix(kg.data(), 12, r, -1);
        // Both lookups rely on ravo_plaus having deleted members without valid end nodes.
        const RavoKnot* ka = w.node(st.ika);
        const RavoKnot* kb = w.node(st.ike);
        add_block(w, kg.data(), ka->ieq, kb->ieq);
        for (int32_t c = 0; c < w.spalten; ++c) {
            StateColumn f = sm.festeinspannung[c];
            ravo_trans_vektor(f.data(), 12, r, -1);
            for (int32_t j = 0; j < n; ++j) {
                // Fixed-end forces act on the member, so they go to the load side with the
                // opposite sign.
                w.rhs(ka->ieq + j, c) -= f[w.aktiv[j]];
                w.rhs(kb->ieq + j, c) -= f[6 + w.aktiv[j]];
            }
        }
    }
    return RAVO_OK;
}

// Gaussian elimination on the symmetric band; status 1, or 3 with the
// failing equation in `gleichung`.
int32_t solve_band(WorkState& w, int32_t& gleichung)
{
    const int32_t neq = w.neq, b = w.band;
    for (int32_t r = 0; r < neq; ++r) {
        const double piv = w.a(r, r);
        // Written as a negated comparison so that a NaN pivot is caught too.
        if (!(piv > min_pivot)) {
            gleichung = r;
            return 3;
        }
        const int32_t last = std::min(neq - 1, r + b - 1);
        for (int32_t i = r + 1; i <= last; ++i) {
            // By symmetry the entry of row i below the pivot equals a(r, i), so the stored upper
            // half is enough. For the matrix 4 2 / 2 3 with loads 8 and 7, t is 0.5, row 1 becomes
            // 2 with load 3, and back substitution gives 1.5 and then (8 - 2 * 1.5) / 4 = 1.25.
            const double t = w.a(r, i) / piv;
            if (std::fabs(t) <= min_pivot) continue;
            for (int32_t j = i; j <= last; ++j) w.a(i, j) -= t * w.a(r, j);
            for (int32_t c = 0; c < w.spalten; ++c) w.rhs(i, c) -= t * w.rhs(r, c);
        }
    }
    // Runs upwards because row i needs the finished values of the rows after it, which replace the
    // loads in rechts.
    for (int32_t i = neq - 1; i >= 0; --i) {
        const int32_t last = std::min(neq - 1, i + b - 1);
        for (int32_t c = 0; c < w.spalten; ++c) {
            double v = w.rhs(i, c);
            for (int32_t k = i + 1; k <= last; ++k) v -= w.a(i, k) * w.rhs(k, c);
            w.rhs(i, c) = v / w.a(i, i);
        }
    }
    // Displacements beyond any plausible size mean the system is kinematic.
    const int32_t n = static_cast<int32_t>(w.aktiv.size());
    for (int32_t i = 0; i < neq; ++i) {
        // Each node owns n consecutive equations, so the remainder gives the freedom.
        const bool rotation = w.aktiv[i % n] >= 3;
        for (int32_t c = 0; c < w.spalten; ++c) {
            const double v = w.rhs(i, c);
            if (!std::isfinite(v) || std::fabs(v) > (rotation ? max_rotation : max_translation)) {
                gleichung = i;
                return 3;
            }
        }
    }
    return 1;
}

void expand(const WorkState& w, int32_t ieq, int32_t spalte, double out[6])
{
    std::fill(out, out + 6, 0.0);
    for (size_t j = 0; j < w.aktiv.size(); ++j)
        out[w.aktiv[j]] = w.rechts[static_cast<size_t>(ieq + static_cast<int32_t>(j)) * w.spalten + spalte];
}

// Redefining the chapter drops old results, so the puts with record 0 fill it from the start:
// nodes first, then members, each with one record per load case. ierg[0] keeps the first, and case
// c follows at ierg[0] + c. With 3 nodes and 2 cases, the second node starts at record 3 and the
// first member at 7.
void store_results(WorkState& w)
{
    dbm_defchap(KAP_EVLB, 2, sizeof(EvRecord),
                std::max<int32_t>(1, static_cast<int32_t>((w.knoten.size() + w.staebe.size()) * w.lastfaelle.size())),
                1000, "EVLB");
    for (RavoKnot k : w.knoten) {
        RavoGele g{};
        const bool support = k.lager > 0 && dbm_get(KAP_GELE, k.lager, &g);
        for (size_t c = 0; c < w.lastfaelle.size(); ++c) {
            EvRecord ev{};
            ev.art = 1;
            ev.lastfall = w.lastfaelle[c].nr;
            ev.element = EV_KNOTEN;
            ev.nr = k.nr;
            expand(w, k.ieq, static_cast<int32_t>(c), ev.block[0]);
            if (support)
                for (int j = 0; j < 6; ++j) ev.block[1][j] = std::fabs(g.feder[j]) * ev.block[0][j];
            const int32_t rec = dbm_put(KAP_EVLB, 0, &ev);
            if (c == 0) k.ierg[0] = rec;
        }
        // Writes back by nr, so a node's nr must equal its record number; the same holds for
        // members below.
        dbm_put(KAP_KNOT, k.nr, &k);
    }
    for (size_t m = 0; m < w.staebe.size(); ++m) {
        RavoStab st = w.staebe[m];
        const Matrix3& r = w.drehung[m];
        for (size_t c = 0; c < w.lastfaelle.size(); ++c) {
            double u[12];
            expand(w, w.node(st.ika)->ieq, static_cast<int32_t>(c), u);
            expand(w, w.node(st.ike)->ieq, static_cast<int32_t>(c), u + 6);
            // Turns the displacements from global into member axes, the reverse of the rotation in
            // assemble_members, to match sm.k.
            ravo_trans_vektor(u, 12, r, +1);
            const StabMatrix& sm = w.stabmatrizen[m];
            EvRecord ev{};
            ev.art = 1;
            ev.lastfall = w.lastfaelle[c].nr;
            ev.element = EV_STAB;
            ev.nr = st.nr;
            for (int i = 0; i < 12; ++i) {
                double p = sm.festeinspannung[c][i];
                for (int j = 0; j < 12; ++j) p += sm.k[12 * i + j] * u[j];
                // Fixed-end force plus stiffness times displacement, stored with reversed sign:
                // block 1 for the first end and 3 for the second, next to the displacements in 0
                // and 2.
                ev.block[i < 6 ? 1 : 3][i % 6] = -p;
            }
            std::copy(u, u + 6, ev.block[0]);
            std::copy(u + 6, u + 12, ev.block[2]);
            const int32_t rec = dbm_put(KAP_EVLB, 0, &ev);
            if (c == 0) st.ierg[0] = rec;
        }
        dbm_put(KAP_STAB, st.nr, &st);
    }
}

void run_linear()
{
    WorkState w;
    w.s = load_control();
    w.s.fehllin = 0;
    w.s.res84 = 0;
    // Any non-zero mask entry counts here, while ravo_plaus counts entries equal to 1. The mask
    // must hold only 0 and 1, or equation numbers and matrix size disagree.
    for (int j = 0; j < 6; ++j)
        if (w.s.fgmaske[j]) w.aktiv.push_back(j);
    w.nfg = static_cast<int32_t>(w.aktiv.size());
    w.knoten = records_in_order<RavoKnot>(KAP_KNOT);
    w.staebe = records_in_order<RavoStab>(KAP_STAB);
    w.lastfaelle = records_in_order<RavoStlb>(KAP_STLB);
    w.lastfall_spalte.assign(max_load_case + 1, 0);
    for (size_t i = 0; i < w.lastfaelle.size(); ++i) {
        RavoStlb& lf = w.lastfaelle[i];
        if (lf.nr >= 1 && lf.nr <= max_load_case) w.lastfall_spalte[lf.nr] = static_cast<int32_t>(i) + 1;
        // Every case is marked as calculated up front; a failure below overwrites the mark of the
        // first one.
        lf.zustand = LF_BERECHNET;
        std::fill(lf.summen, lf.summen + 6, 0.0);
        dbm_sput(KAP_STLB, static_cast<int32_t>(i) + 1, &lf);
    }
    w.spalten = static_cast<int32_t>(w.lastfaelle.size());
    w.neq = w.nfg * static_cast<int32_t>(w.knoten.size());
    w.band = std::max(w.s.nband, 1);
    w.matrix.assign(static_cast<size_t>(w.neq) * w.band, 0.0);
    w.rechts.assign(static_cast<size_t>(w.neq) * std::max(w.spalten, 1), 0.0);

    int32_t ort = 0;
    int32_t status = 1;
    assemble_supports(w);
    assemble_node_loads(w);
    if (assemble_members(w, ort) != RAVO_OK) {
        status = 5;
    } else {
        int32_t gleichung = 0;
        status = solve_band(w, gleichung);
        if (status != 1) ort = ravo_gleichung_ort(gleichung);
    }
    if (status == 1) {
        store_results(w);
    } else if (!w.lastfaelle.empty()) {
        // A failed solution marks the first load case; never a success.
        RavoStlb& lf = w.lastfaelle.front();
        lf.zustand = LF_SINGULAER;
        lf.ort = ort;
        dbm_sput(KAP_STLB, 1, &lf);
        // Kept at 1 or more, because 0 in fehllin stands for no failure.
        w.s.fehllin = std::max(lf.nr, 1);
    } else {
        w.s.fehllin = 1;
    }
    w.s.res108 = 0;
    dbm_put(KAP_RAVO, 1, &w.s);
}

}  // namespace

const std::string& ravo_letzte_meldung() { return last_message; }

// Corrects the records in place and returns false with a message at the first fault it cannot
// mend. Corrections written up to then remain. The order matters: springs, sections and nodes come
// before the members that refer to them, and loads are linked only once unusable members are gone.
bool ravo_plaus()
{
    last_message.clear();
    RavoSteuersatz s = load_control();
    if (s.styp == 1) s.grav[1] = 0;
    if (s.styp == 2) s.grav[0] = s.grav[1] = 0;
    prepare_spring_types(s);

    if (dbm_nrec(KAP_QUER) == 0) return fatal("Es ist kein Querschnitt definiert!");
    for (int32_t i = 1; i <= dbm_mrec(KAP_QUER); ++i) {
        RavoQuer q{};
        if (!dbm_get(KAP_QUER, i, &q)) continue;
        q.nverh %= 10;
        dbm_put(KAP_QUER, i, &q);
        // A null buffer makes this a pure existence test.
        if (!dbm_get(KAP_MATE, q.imat, nullptr)) {
            char text[96];
            std::snprintf(text, sizeof text, "Nicht definiertes Material %i in Querschnitt %i!", q.imat, q.nr);
            return fatal(text);
        }
    }
    if (dbm_nrec(KAP_MATE) == 0) return fatal("Es ist kein Material definiert!");

    int32_t lager = 0;
    for (int32_t i = 1; i <= dbm_mrec(KAP_KNOT); ++i) {
        RavoKnot k{};
        if (!dbm_get(KAP_KNOT, i, &k)) continue;
        if (k.lager > 0 && !dbm_get(KAP_GELE, k.lager, nullptr)) k.lager = 0;
        k.ieq = -1;
        // link_loads counts these up, so without the reset a repeated check would add to the old
        // totals.
        k.nlast = k.ilast = 0;
        if (s.styp == 1) k.y = 0;
        if (s.styp == 2) k.z = 0;
        lager += k.lager;
        dbm_put(KAP_KNOT, i, &k);
    }
    if (dbm_nrec(KAP_KNOT) == 0) return fatal("Es ist kein Knoten definiert!");
    if (lager == 0) return fatal("Es ist kein Auflager definiert!");

    for (int32_t i = 1; i <= dbm_mrec(KAP_STAB); ++i) {
        RavoStab st{};
        if (!dbm_get(KAP_STAB, i, &st)) continue;
        RavoKnot a{}, b{};
        const bool nodes = st.ika != st.ike && dbm_get(KAP_KNOT, st.ika, &a) && dbm_get(KAP_KNOT, st.ike, &b);
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        st.laenge = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!nodes || st.laenge < min_member_length) {
            // A member with missing or identical end nodes, or practically no length, is removed
            // rather than reported. Deleting leaves the other record numbers intact, so the loop
            // can go on.
            dbm_del(KAP_STAB, i);
            continue;
        }
        if (st.gelenka > 0 && !dbm_get(KAP_GELE, st.gelenka, nullptr)) st.gelenka = 0;
        if (st.gelenke > 0 && !dbm_get(KAP_GELE, st.gelenke, nullptr)) st.gelenke = 0;
        if (s.styp == 1) {
            st.winkel[1] = -std::atan2(dz, dx);
            st.winkel[2] = 0;
        } else {
            st.winkel[1] = -std::asin(dz / st.laenge);
            // A practically vertical member has no usable direction in plan, so the angle is set
            // to 0 instead of following rounding noise.
            st.winkel[2] = std::hypot(dx, dy) < 0.0005 ? 0.0 : std::atan2(dy, dx);
        }
        // Fits the section segments to the member length, with x as the length used up. The last
        // segment takes the rest: length 5, labs {2, 9} and sections {1, 2, 0} give segments of 2
        // and 3 and nabs 2. Segments after the end is reached are ignored.
        double x = 0;
        for (int32_t w = 0; w < ravo_max_segments; ++w) {
            st.nabs = w + 1;
            if (w + 1 == ravo_max_segments || st.iquer[w + 1] == 0) st.labs[w] = static_cast<float>(st.laenge);
            st.labs[w] = static_cast<float>(std::min<double>(st.labs[w], st.laenge - x));
            x += st.labs[w];
            if (!dbm_get(KAP_QUER, st.iquer[w], nullptr)) {
                char text[96];
                std::snprintf(text, sizeof text, "Nicht definierter Querschnitt %i in Stab %i!", st.iquer[w], st.nr);
                return fatal(text);
            }
            if (st.laenge - x < min_member_length) break;
        }
        st.nlast = st.ilast = 0;
        dbm_put(KAP_STAB, i, &st);
    }
    if (dbm_nrec(KAP_STAB) == 0) return fatal("Es ist kein Stab definiert!");
    for (int c : {KAP_GELE, KAP_QUER, KAP_MATE, KAP_KNOT, KAP_STAB}) dbm_sort(c, "pack");
    link_loads();

    // Equation numbers in node order and the band width they give.
    const int32_t nfg = std::count(s.fgmaske, s.fgmaske + 6, 1);
    const std::vector<RavoKnot> knoten = records_in_order<RavoKnot>(KAP_KNOT);
    std::vector<int32_t> position(dbm_mrec(KAP_KNOT) + 1, -1);
    for (size_t p = 0; p < knoten.size(); ++p) {
        RavoKnot k = knoten[p];
        k.ieq = static_cast<int32_t>(p) * nfg;
        position[k.nr] = static_cast<int32_t>(p);
        dbm_put(KAP_KNOT, k.nr, &k);
    }
    s.nband = 0;
    std::vector<bool> reached(knoten.size(), false);
    for (const RavoStab& st : records_in_order<RavoStab>(KAP_STAB)) {
        const int32_t pa = position[st.ika], pb = position[st.ike];
        // The distance between node positions sets the band: with 3 freedoms, nodes at positions 2
        // and 5 need (3 + 1) * 3 = 12.
        s.nband = std::max(s.nband, (std::abs(pa - pb) + 1) * nfg);
        reached[pa] = reached[pb] = true;
    }
    // Saved before the last test, so the band width is stored even when a node without any member
    // makes the check fail.
    dbm_put(KAP_RAVO, 1, &s);
    if (std::find(reached.begin(), reached.end(), false) != reached.end())
        return fatal("Das System ist nicht zusammenhängend!\nIn der 3D-Ansicht sind die betroffenen Knoten markiert.");
    return true;
}

// Translates an equation into node number times 10 plus freedom, or 0 if no node owns it. With 3
// freedoms and styp 1, equation 7 gives k = 1 and freedom 3; if node 3 starts at equation 6, the
// result is 33.
int32_t ravo_gleichung_ort(int32_t gleichung)
{
    const RavoSteuersatz s = load_control();
    const int32_t nfg = std::max<int32_t>(1, std::count(s.fgmaske, s.fgmaske + 6, 1));
    const int32_t k = gleichung % nfg;
    const int32_t fg = s.styp == 1 ? 2 * k + 1 : s.styp == 2 ? k + 3 : k + 1;
    for (int32_t i = 1; i <= dbm_mrec(KAP_KNOT); ++i) {
        RavoKnot n{};
        if (dbm_get(KAP_KNOT, i, &n) && n.ieq == gleichung - k) return n.nr * 10 + fg;
    }
    return 0;
}

// Code 10 clears the results and checks the model, code 11 solves it, and other codes do nothing
// and return 0. Only a failed check gives -1; a failed solution also returns 0 and has to be read
// from fehllin in the control record.
int32_t ravo_calc(int32_t code)
{
    if (code == 10) {
        for (int c : {KAP_EVLB, KAP_EVN1, KAP_EVNB, KAP_EVDB, KAP_DYNA}) dbm_clearchap(c);
        RavoSteuersatz s = load_control();
        s.nevn1 = s.nevnb = 0;
        dbm_put(KAP_RAVO, 1, &s);
        return ravo_plaus() ? 0 : -1;
    }
    if (code == 11) {
        const bool results = dbm_nrec(KAP_EVLB) + dbm_nrec(KAP_EVN1) + dbm_nrec(KAP_EVNB) + dbm_nrec(KAP_EVDB) > 0;
        // Existing results imply an earlier check, so its equation numbers and load links are
        // reused.
        if (!results && !ravo_plaus()) return -1;
        dbm_sort(KAP_STLB, "pack");
        dbm_sort(KAP_STNB, "pack");
        run_linear();
    }
    return 0;
}

// Scans the result records in turn and uses out as the read buffer. When it returns false, out may
// hold some other record.
bool ravo_ev_lesen(int32_t element, int32_t nr, int32_t lastfall, EvRecord& out)
{
    for (int32_t i = 1; i <= dbm_mrec(KAP_EVLB); ++i) {
        if (!dbm_get(KAP_EVLB, i, &out)) continue;
        if (out.element == element && out.nr == nr && out.lastfall == lastfall) return true;
    }
    return false;
}
