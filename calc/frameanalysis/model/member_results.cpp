#include "member_results.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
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

namespace {

// What a member evaluation needs of the database, prepared once per member
// and analysis: the member record, its rotation, its segments with their
// section values, and all its loads.
struct PreparedSegment {
    double xa, xe;
    double self_weight;  // kN/m along the weight direction
    Querwerte werte;
    bool whole = false;  // second-order functions and transfer matrix over the whole segment known
    Th2Funktionen fy{}, fz{};
    Matrix12 transfer{};
};
struct PreparedLoad {
    int32_t ilf;
    Load load;
};
struct PreparedMember {
    RavoStab st{};
    Matrix3 r{};
    RavoSteuersatz s{};
    std::vector<PreparedSegment> segments;
    std::vector<PreparedLoad> loads;
};

std::unordered_map<int32_t, PreparedMember> prepared_members;

const PreparedMember* prepare(int32_t member)
{
    if (const auto hit = prepared_members.find(member); hit != prepared_members.end()) return &hit->second;
    PreparedMember p;
    if (member < 1 || !dbm_get(KAP_STAB, member, &p.st) || p.st.nr != member || p.st.laenge <= 0) return nullptr;
    p.s = control_record();
    p.r = ravo_drehmatrix(p.st.winkel[0], p.st.winkel[1], p.st.winkel[2]);
    const double length = p.st.laenge;
    double pos = 0;
    for (int32_t w = 0; w < std::clamp(p.st.nabs, 1, ravo_max_segments); ++w) {
        Segment seg{};
        if (!dbm_get(KAP_QUER, p.st.iquer[w], &seg.quer) || !dbm_get(KAP_MATE, seg.quer.imat, &seg.mate))
            return nullptr;
        const double xa = pos;
        pos = p.st.nabs <= 1 ? length : std::min(length, pos + p.st.labs[w]);
        p.segments.push_back(
            {xa, pos, seg.quer.a * seg.mate.gamma * 0.0001, ravo_querwerte(p.s, seg.quer, seg.mate, false)});
    }
    p.segments.back().xe = length;
    for (PreparedSegment& seg : p.segments) {
        const double d = seg.xe - seg.xa;
        seg.whole = d >= min_interval && ravo_th2_funktionen(0, d, seg.werte.f[4], true, seg.fy) == RAVO_OK &&
                    ravo_th2_funktionen(0, d, seg.werte.f[5], p.s.styp == 3, seg.fz) == RAVO_OK;
        if (seg.whole) seg.transfer = ravo_feldmatrix(1, d, seg.werte, seg.fy, seg.fz);
    }
    for (int32_t i = 0; i < p.st.nlast; ++i) {
        RavoLast l{};
        if (!dbm_get(KAP_LAST, p.st.ilast + i, &l) || l.ltyp < 7) continue;
        PreparedLoad m{l.ilf, {l.ltyp, l.xa, l.xe, {}}};
        std::memcpy(m.load.werte, l.norm, sizeof m.load.werte);
        p.loads.push_back(m);
    }
    return &prepared_members.emplace(member, std::move(p)).first->second;
}

}  // namespace

void member_results_reset() { prepared_members.clear(); }

int32_t member_state_at(int32_t member, int32_t load_case, double x, bool global_displacements, double out[12])
{
    std::fill(out, out + 12, 0.0);
    const PreparedMember* p = prepare(member);
    if (!p) return 0;
    EvRecord ev{};
    if (!find_result(EV_STAB, member, p->st.ierg[0], load_case, ev)) return 0;
    const RavoSteuersatz& s = p->s;
    const double length = p->st.laenge;
    const double target = std::clamp(x, 0.0, length);

    std::vector<Load> loads;
    const double g = std::sqrt(s.grav[0] * s.grav[0] + s.grav[1] * s.grav[1] + s.grav[2] * s.grav[2]);
    if (s.lfeigen == load_case && load_case > 0 && g > 0)
        for (const PreparedSegment& seg : p->segments) {
            const double v[3] = {seg.self_weight * s.grav[0] / g, seg.self_weight * s.grav[1] / g,
                                 seg.self_weight * s.grav[2] / g};
            Load l{13, seg.xa, seg.xe, {}};
            for (int i = 0; i < 3; ++i) l.werte[i] = p->r[i] * v[0] + p->r[3 + i] * v[1] + p->r[6 + i] * v[2];
            loads.push_back(l);
        }
    for (const PreparedLoad& l : p->loads)
        if (l.ilf == load_case) loads.push_back(l.load);

    // The state at the start: displacements of the start node and the forces
    // the member carries there.
    std::vector<StateColumn> z(1, StateColumn{});
    for (int j = 0; j < 6; ++j) {
        z[0][j] = ev.block[0][j];
        z[0][6 + j] = ev.block[1][j];
    }
    RavoGele hinge{};
    if (p->st.gelenka > 0 && dbm_get(KAP_GELE, p->st.gelenka, &hinge))
        ravo_feld_anwenden(ravo_gelenkmatrix(hinge.nachg), z);

    double pos = 0;
    Th2Funktionen fy{}, fz{};
    size_t next = 0;
    while (target - pos >= min_interval) {
        while (next + 1 < p->segments.size() && p->segments[next].xe <= pos + 1e-12) ++next;
        const Querwerte& qw = p->segments[next].werte;
        double xn = std::min(target, p->segments[next].xe);
        for (const Load& l : loads) {
            if (l.xa > pos && l.xa < xn) xn = l.xa;
            if (l.xe > pos && l.xe < xn) xn = l.xe;
        }
        const double d = xn - pos;
        const PreparedSegment& seg = p->segments[next];
        if (seg.whole && pos == seg.xa && xn == seg.xe) {
            fy = seg.fy, fz = seg.fz;
            ravo_feld_anwenden(seg.transfer, z);
        } else if (d >= min_interval) {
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
    std::copy(z[0].begin(), z[0].end(), out);
    if (global_displacements) ravo_trans_vektor(out, 6, p->r, -1);
    return 1;
}

int32_t member_values_at(int32_t member, int32_t load_case, double x, int32_t output, double out[6])
{
    double state[12];
    const int32_t found = member_state_at(member, load_case, x, output == MEMBER_DISPLACEMENTS_GLOBAL, state);
    const bool forces = output == MEMBER_FORCES_DEFORMED || output == MEMBER_FORCES_LOCAL;
    std::copy(state + (forces ? 6 : 0), state + (forces ? 12 : 6), out);
    return found;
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
