// Roof geometry: conversions across the roof, the load width of the beam and the wind zones.
#include "c1dach.h"

#include <algorithm>
#include <cmath>

#include "c1exception.h"
#include "statics_helpers.h"

namespace {
const HausGeometrie kKeinHaus{};
const KlimaParameter kKeineParameter{};

bool is_to_end(double x) { return IsGleichRel(x, kBisEnde) != 0; }
}  // namespace

const HausGeometrie& C1Dach::house() const { return haus ? *haus : kKeinHaus; }
const KlimaParameter& C1Dach::climate_parameters() const { return parameter ? *parameter : kKeineParameter; }

double C1Dach::TransformX(int32_t bauteil, double x, int32_t zuSchraeg) const
{
    if (!CheckBauteil(bauteil)) throw C1Exception("C1Dach::TransformX; Parameter iBauteil ungültig");
    if (bauteil > 2) return x;
    const HausGeometrie& h = house();
    const double c = std::cos(h.al * kGradDach);
    if (zuSchraeg == 1) {
        if (is_to_end(x)) return (h.lko + h.lku + h.b) / c;
        return (h.lku + x) / c;
    }
    if (is_to_end(x)) return h.b;
    return x * c - h.lku;
}

double C1Dach::CalcE(int32_t bauteil, double xVon, double xBis, std::vector<Lastbreite>* liste) const
{
    if (!CheckBauteil(bauteil)) throw C1Exception("C1Dach::CalcE; Parameter iBauteil ungültig");
    const HausGeometrie& h = house();
    const double e = h.e;
    if (liste && liste->empty()) liste->push_back({xVon, xBis, e / 2, e / 2, e / 2, e / 2});
    const double W = h.lku + h.lko + h.b;
    if (h.ya < -0.01 || h.ya > W + 0.01) throw C1Exception("C1Dach::CalcE; Abstand Träger von Traufe ungültig");
    if (liste) {
        for (Lastbreite& r : *liste) {
            r.bla = std::min(r.bla, h.ya);
            r.ble = std::min(r.ble, h.ya);
            r.bra = std::min(r.bra, W - h.ya);
            r.bre = std::min(r.bre, W - h.ya);
        }
    }
    return e;
}

void C1Dach::CalcZonenBreiten(int32_t richtung, int32_t klasse, double& E, double& start, double& breite) const
{
    const HausGeometrie& h = house();
    // Wind on a gable: 3 on the gable at the beam's start, 4 on the far gable (the same bands,
    // counted from the other end of the house).
    const bool giebel = richtung == 3 || richtung == 4;
    const double d = giebel ? h.b : h.l;
    E = std::min(d, 2.0 * climate_parameters().windBauH);
    const double m = giebel ? E * 0.1 : E * 0.25;
    const double o = giebel ? std::min(E / 2, d) : d - m;
    start = 0.0;
    breite = 0.0;
    if (klasse == 1) {
        breite = m;
    } else if (klasse == 2) {
        start = m;
        breite = o - m;
    } else if (klasse == 3) {
        // The last band runs to the far gable: along the house for wind on the gable too (its
        // zone I reaches over the rest of the house length).
        start = o;
        breite = (giebel ? h.l : d) - o;
    }
    if (richtung == 4) start = std::max(h.l - start - breite, 0.0);
    if (h.xa > 0.01) {
        const double s = start - h.xa;
        const double ende = s + breite;
        start = std::max(s, 0.0);
        breite = ende - start;
        if (ende <= 0.0) start = breite = 0.0;
    }
    if (breite > 0.1) breite = std::min(breite, m_TraegerLaenge - start);
}

void C1Dach::CalcWindZone(int32_t bauteil, int32_t, int32_t richtung, int32_t klasse, int32_t,
                          std::vector<Zone>& liste) const
{
    if (bauteil < 1 || bauteil > 2) throw C1Exception("C1Dach::CalcWindZone; parameter iBauteil");
    double E = 0, start = 0, breite = 0;
    CalcZonenBreiten(richtung, klasse, E, start, breite);
    const HausGeometrie& h = house();
    const double xs = -h.lku, xe = h.lko + h.b, l = h.l;
    const size_t first = liste.size();
    auto add = [&liste](char letter, int32_t nr, double von, double bis, double tiefe) {
        Zone z;
        z.Bereich = letter;
        z.iNr = nr;
        z.xVon = von;
        z.xBis = bis;
        z.tiefe = tiefe;
        liste.push_back(z);
    };
    if (h.al >= 5.0) {
        if (richtung == 1) {
            if (klasse == 2)
                add('G', klasse, xs, xs + 0.1 * E, l - E / 2);
            else
                add('F', klasse, xs, xs + 0.1 * E, E / 4);
            add('H', klasse, xs + 0.1 * E, xe, l);
        } else if (richtung == 2) {
            if (klasse == 2)
                add('G', klasse, xe - 0.1 * E, xe, l - E / 2);
            else
                add('F', klasse, xe - 0.1 * E, xe, E / 4);
            add('H', klasse, xs, xe - 0.1 * E, l);
        } else if (richtung == 3 || richtung == 4) {
            if (klasse == 1) {
                add('F', 1, xs, xs + E / 4, E / 10);
                add('G', klasse, xs + E / 4, xe - E / 4, E / 10);
                add('F', 2, xe - E / 4, xe, E / 10);
            } else if (klasse == 2) {
                add('H', klasse, xs, xe, 0.4 * E);
            } else if (klasse == 3) {
                add('I', klasse, xs, xe, l - E / 2);
            }
        }
    } else {
        if (richtung == 1) {
            if (klasse == 2)
                add('G', klasse, xs, xs + 0.1 * E, l - E / 2);
            else
                add('F', klasse, xs, xs + 0.1 * E, E / 4);
            add('H', klasse, xs + 0.1 * E, xs + 0.5 * E, l);
            add('I', klasse, xs + 0.5 * E, xe, l);
        } else if (richtung == 2) {
            if (klasse == 2)
                add('G', klasse, xe - 0.1 * E, xe, l - E / 2);
            else
                add('F', klasse, xe - 0.1 * E, xe, E / 4);
            add('H', klasse, xe - 0.5 * E, xe - 0.1 * E, l);
            add('I', klasse, xs, xe - 0.5 * E, l);
        }
    }
    for (size_t i = first; i < liste.size(); ++i) liste[i].xBis = std::min(liste[i].xBis, xe);
}
