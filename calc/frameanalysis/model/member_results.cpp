#include "member_results.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "chapters.h"
#include "element.h"
#include "record_database.h"

namespace {

constexpr double min_interval = 1e-5;
constexpr double min_reference = 0.001;
constexpr double beyond_member = 0.01;
constexpr double point_stretch = 0.00001;
constexpr double point_end_gap = 0.000015;
constexpr double empty_value = 0.00001;

RavoSteuersatz control_record()
{
    RavoSteuersatz s{};
    dbm_get(KAP_RAVO, 1, &s);
    return s;
}

// The stored linear result of an element for a load case: the records of
// one element follow each other from its first one.
bool find_result(int32_t element, int32_t nr, int32_t first, int32_t load_case, EvRecord& out)
{
    const int32_t cases = std::max(1, dbm_nrec(KAP_STLB));
    for (int32_t i = std::max(first, 1); i < first + cases && i <= dbm_mrec(KAP_EVLB); ++i)
        if (dbm_get(KAP_EVLB, i, &out) && out.element == element && out.nr == nr && out.lastfall == load_case)
            return true;
    return false;
}

struct Load {
    int32_t ltyp;
    double xa, xe;
    double werte[6];
};

struct Segment {
    RavoQuer quer;
    RavoMate mate;
    double xe;
};

// Member rotation angles as the model preparation computes them.
void member_angles(const RavoSteuersatz& s, const RavoKnot& a, const RavoKnot& b, double about_axis, double winkel[3],
                   double& length)
{
    const double dx = b.x - a.x, dy = s.styp == 1 ? 0.0 : b.y - a.y, dz = s.styp == 2 ? 0.0 : b.z - a.z;
    length = std::sqrt(dx * dx + dy * dy + dz * dz);
    winkel[0] = about_axis;
    if (s.styp == 1) {
        winkel[1] = -std::atan2(dz, dx);
        winkel[2] = 0;
    } else {
        winkel[1] = length > 0 ? -std::asin(dz / length) : 0.0;
        winkel[2] = std::hypot(dx, dy) < 0.0005 ? 0.0 : std::atan2(dy, dx);
    }
}

}  // namespace

int32_t member_values_at(int32_t member, int32_t load_case, double x, int32_t output, double out[6])
{
    std::fill(out, out + 6, 0.0);
    RavoStab st{};
    if (member < 1 || !dbm_get(KAP_STAB, member, &st) || st.nr != member || st.laenge <= 0) return 0;
    EvRecord ev{};
    if (!find_result(EV_STAB, member, st.ierg[0], load_case, ev)) return 0;
    const RavoSteuersatz s = control_record();
    const Matrix3 r = ravo_drehmatrix(st.winkel[0], st.winkel[1], st.winkel[2]);
    const double length = st.laenge;
    const double target = std::clamp(x, 0.0, length);

    std::vector<Segment> segments;
    std::vector<Load> loads;
    const double g = std::sqrt(s.grav[0] * s.grav[0] + s.grav[1] * s.grav[1] + s.grav[2] * s.grav[2]);
    double pos = 0;
    for (int32_t w = 0; w < std::clamp(st.nabs, 1, ravo_max_segments); ++w) {
        Segment seg{};
        if (!dbm_get(KAP_QUER, st.iquer[w], &seg.quer) || !dbm_get(KAP_MATE, seg.quer.imat, &seg.mate)) return 0;
        const double xa = pos;
        pos = st.nabs <= 1 ? length : std::min(length, pos + st.labs[w]);
        seg.xe = pos;
        segments.push_back(seg);
        if (s.lfeigen == load_case && load_case > 0 && g > 0) {
            const double q = seg.quer.a * seg.mate.gamma * 0.0001;
            const double v[3] = {q * s.grav[0] / g, q * s.grav[1] / g, q * s.grav[2] / g};
            Load l{13, xa, pos, {}};
            for (int i = 0; i < 3; ++i) l.werte[i] = r[i] * v[0] + r[3 + i] * v[1] + r[6 + i] * v[2];
            loads.push_back(l);
        }
    }
    segments.back().xe = length;
    for (int32_t i = 0; i < st.nlast; ++i) {
        RavoLast l{};
        if (!dbm_get(KAP_LAST, st.ilast + i, &l) || l.ilf != load_case || l.ltyp < 7) continue;
        Load m{l.ltyp, l.xa, l.xe, {}};
        std::memcpy(m.werte, l.norm, sizeof m.werte);
        loads.push_back(m);
    }

    // The state at the start: displacements of the start node and the forces
    // the member carries there.
    std::vector<StateColumn> z(1, StateColumn{});
    for (int j = 0; j < 6; ++j) {
        z[0][j] = ev.block[0][j];
        z[0][6 + j] = ev.block[1][j];
    }
    RavoGele hinge{};
    if (st.gelenka > 0 && dbm_get(KAP_GELE, st.gelenka, &hinge)) ravo_feld_anwenden(ravo_gelenkmatrix(hinge.nachg), z);

    pos = 0;
    size_t seg_index = segments.size();
    Querwerte qw;
    Th2Funktionen fy{}, fz{};
    while (target - pos >= min_interval) {
        size_t next = 0;
        while (next + 1 < segments.size() && segments[next].xe <= pos + 1e-12) ++next;
        double xn = std::min(target, segments[next].xe);
        for (const Load& l : loads) {
            if (l.xa > pos && l.xa < xn) xn = l.xa;
            if (l.xe > pos && l.xe < xn) xn = l.xe;
        }
        if (next != seg_index) {
            seg_index = next;
            qw = ravo_querwerte(s, segments[next].quer, segments[next].mate, false);
        }
        const double d = xn - pos;
        if (d >= min_interval) {
            if (ravo_th2_funktionen(0, d, qw.f[4], true, fy) != RAVO_OK ||
                ravo_th2_funktionen(0, d, qw.f[5], s.styp == 3, fz) != RAVO_OK)
                return 0;
            ravo_feld_anwenden(ravo_feldmatrix(1, d, qw, fy, fz), z);
        }
        const LastIntervall iv{pos, d, 1, &qw, &fy, &fz};
        for (const Load& l : loads) {
            if (!(l.xa < xn && pos < l.xe)) continue;
            if (!(l.ltyp > 12 || l.xe <= xn)) continue;
            if (!(l.ltyp < 13 || d >= min_interval)) continue;
            if (l.ltyp == 7 || l.ltyp == 8)
                ravo_last_sprung(z[0], l.werte, 1);
            else if (l.ltyp >= 9 && l.ltyp <= 12)
                ravo_last_einzel(z[0], l.werte, 1);
            else if (l.ltyp >= 13 && l.ltyp <= 21)
                ravo_last_strecke(z[0], l.werte, 1, iv);
            else if (l.ltyp == 22)
                ravo_last_torsion(z[0], l.werte, 1, iv);
        }
        pos = xn;
    }

    if (output == MEMBER_FORCES_DEFORMED || output == MEMBER_FORCES_LOCAL) {
        std::copy(z[0].begin() + 6, z[0].end(), out);
    } else {
        std::copy(z[0].begin(), z[0].begin() + 6, out);
        if (output == MEMBER_DISPLACEMENTS_GLOBAL) ravo_trans_vektor(out, 6, r, -1);
    }
    return 1;
}

int32_t node_values(int32_t node, int32_t load_case, int32_t block, double out[6])
{
    std::fill(out, out + 6, 0.0);
    RavoKnot k{};
    if (node < 1 || !dbm_get(KAP_KNOT, node, &k) || k.nr != node) return 0;
    if (block == 1 && k.lager <= 0) return 0;
    EvRecord ev{};
    if (!find_result(EV_KNOTEN, node, k.ierg[0], load_case, ev)) return 0;
    std::copy(ev.block[block == 1 ? 1 : 0], ev.block[block == 1 ? 1 : 0] + 6, out);
    return 1;
}

int32_t normalise_loads()
{
    const RavoSteuersatz s = control_record();
    dbm_sort(KAP_LAST, "i4:0 i4:4 i4:8 i4:12 r4:24 ");
    dbm_sort(KAP_LAST, "perm");
    for (int32_t i = 1; i <= dbm_mrec(KAP_LAST); ++i) {
        RavoLast l{};
        if (!dbm_get(KAP_LAST, i, &l)) continue;
        if (l.lbezug == 0) l.lbezug = 8;
        std::fill(l.norm, l.norm + 6, 0.0);
        bool keep = true;
        if (l.lart == 1) {
            RavoKnot k{};
            RavoGele g{};
            keep = dbm_get(KAP_KNOT, l.ielem, &k) != 0 && l.ltyp >= 1 && l.ltyp <= 6;
            if (keep && l.ltyp <= 2) keep = k.lager > 0 && dbm_get(KAP_GELE, k.lager, &g) != 0;
            if (keep) {
                l.xa = l.xe = 0;
                const int first = l.ltyp % 2 == 1 ? 0 : 3;
                for (int j = 0; j < 3; ++j) {
                    l.norm[first + j] = l.wert[j];
                    if (l.ltyp <= 2) l.norm[first + j] *= std::fabs(g.feder[first + j]);
                }
            }
        } else {
            RavoStab st{};
            RavoKnot a{}, b{};
            keep = dbm_get(KAP_STAB, l.ielem, &st) && dbm_get(KAP_KNOT, st.ika, &a) && dbm_get(KAP_KNOT, st.ike, &b) &&
                   l.ltyp >= 7 && l.ltyp <= 25;
            double winkel[3] = {}, length = 0;
            if (keep) member_angles(s, a, b, st.winkel[0], winkel, length);
            const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y), dz = std::fabs(b.z - a.z);
            const double references[9] = {
                1.0, dx, dy, dz, std::hypot(dy, dz), std::hypot(dz, dx), std::hypot(dx, dy), length, 1.0};
            const double h = references[std::clamp(l.lbezug, 0, 8)];
            const double u = h >= min_reference ? length * l.a / h : 0.0;
            const Matrix3 r = ravo_drehmatrix(winkel[0], winkel[1], winkel[2]);
            if (keep && l.ltyp <= 12) {
                keep = h >= min_reference && u <= length + beyond_member;
                if (keep) {
                    l.xa = std::clamp(u, 0.0, length - point_end_gap);
                    l.xe = l.xa + point_stretch;
                    const int first = l.ltyp % 2 == 1 ? 0 : 3;
                    for (int j = 0; j < 3; ++j) l.norm[first + j] = l.wert[j];
                    if (l.ltyp >= 11) ravo_trans_vektor(l.norm, 6, r, +1);
                }
            } else if (keep) {
                keep = h >= min_reference && length >= u + beyond_member;
                if (keep) {
                    double wanted = length * l.b / h;
                    if (wanted < min_reference) wanted = length - u;
                    const double stretch = std::min(length - u, wanted);
                    l.xa = u;
                    l.xe = u + stretch;
                    l.a = u * h / length;
                    l.b = stretch * h / length;
                    if (l.ltyp == 25) {
                        std::copy(l.wert, l.wert + 3, l.norm);
                    } else {
                        double p1 = l.wert[0], p2 = l.wert[0] + stretch * (l.wert[1] - l.wert[0]) / wanted;
                        l.wert[1] = p2;
                        double slope = (p2 - p1) / (l.xe - l.xa);
                        const int kind = l.ltyp <= 21 ? (l.ltyp - 13) / 3 : 0;  // 0 member, 1 global, 2 projected
                        const int component = l.ltyp <= 21 ? (l.ltyp - 13) % 3 : l.ltyp - 22;
                        if (kind == 2) {
                            const double e = references[4 + component] / length;
                            p1 *= e;
                            slope *= e;
                        }
                        l.norm[component] = p1 - slope * l.xa;
                        l.norm[3 + component] = slope;
                        if (kind >= 1) ravo_trans_vektor(l.norm, 6, r, +1);
                    }
                }
            }
        }
        if (keep) {
            // Components the system type cannot carry.
            const bool plane = s.styp == 1 || s.styp == 2;
            const bool moment_kind = l.lart == 1 ? l.ltyp % 2 == 0 : (l.ltyp <= 12 && l.ltyp % 2 == 0);
            const bool distributed_moment = l.lart == 2 && l.ltyp >= 22 && l.ltyp <= 24;
            if (l.lart == 2 && l.ltyp >= 13 && l.ltyp != 25 && !distributed_moment) {
                if (plane) l.norm[1] = l.norm[4] = 0;
                if (s.styp == 2) l.norm[0] = l.norm[3] = 0;
            } else if (distributed_moment) {
                if (plane) l.norm[2] = l.norm[5] = 0;
                if (s.styp == 1) l.norm[0] = l.norm[3] = 0;
            } else if (l.ltyp != 25 && moment_kind) {
                if (plane) l.norm[5] = 0;
                if (s.styp == 1) l.norm[3] = 0;
            } else if (l.ltyp != 25) {
                if (plane) l.norm[1] = 0;
                if (s.styp == 2) l.norm[0] = 0;
            }
            keep = std::any_of(l.norm, l.norm + 6, [](double v) { return std::fabs(v) > empty_value; });
        }
        if (keep)
            dbm_put(KAP_LAST, i, &l);
        else
            dbm_del(KAP_LAST, i);
    }
    dbm_sort(KAP_LAST, "pack");
    dbm_sort(KAP_LAST, "perm");
    return dbm_nrec(KAP_LAST);
}
