// Section resultants: axial force and both moments of a plane of strains,
// polygons by a boundary integral with Gauss rules, single areas point by
// point; extreme strains and the failure strain states.
#include <cmath>
#include <utility>

#include "section_model.h"

namespace {

// Midpoint rule (index 0) and 3-point Gauss-Legendre rule on [0, 1], held at
// single precision.
constexpr double GAUSSP[4] = {0.5, 0.1127016618847847, 0.5, 0.8872983455657959};
constexpr double GAUSSW[4] = {1.0, 0.2777777910232544, 0.4444444477558136, 0.2777777910232544};

double strain_at(double y, double z)
{
    const SectionModel& m = BEMEMASQUEX;
    return m.EPS0 + m.DEPSDY * y + m.DEPSDZ * z;
}

// One force part dF with its moment dFz about z = 0 at the horizontal position y.
void add_part_moment(double dF, double dFz, double y)
{
    SectionModel& m = BEMEMASQUEX;
    if (dF < 0.0) {
        m.SUMD += dF;
        m.SUMDZ += dFz;
        m.SUMDY -= y * dF;
    } else {
        m.SUMZ += dF;
        m.SUMZZ += dFz;
        m.SUMZY -= y * dF;
    }
}

void add_part(double dF, double zr, double y) { add_part_moment(dF, zr * dF, y); }

// Stress of the working line at a material strain, every range by its own
// constants (the zero strain of a line without tensile strength gives 0).
double stress_of_strain(double eps, double n)
{
    const SectionModel& m = BEMEMASQUEX;
    if (eps < 0.0) {
        if (m.EPSC == 0.0) return -m.FC;
        return -m.FC * (1.0 - std::pow(1.0 - std::fmin(eps / m.EPSC, 1.0), n));
    }
    if (m.FT == 0.0 || eps == 0.0) return 0.0;
    if (m.EPST <= 0.0) return m.FT;
    return m.FT * (1.0 - std::pow(1.0 - std::fmin(eps / m.EPST, 1.0), n));
}

// Integral of the stress from z = 0 up to za at y = ya, and its first moment
// about z = 0, by the Gauss rule on the pieces between the strains at which
// the law changes its range. The inner line may cross the zero-strain line
// (a plane whose zero line runs nearly along z): each piece is integrated
// with the law of its own range.
void inner_line(double ya, double za, double n, int NI, double& F, double& Fz)
{
    const SectionModel& m = BEMEMASQUEX;
    F = Fz = 0.0;
    if (za == 0.0) return;
    const double e0 = strain_at(ya, 0.0) + m.EPSV;
    const double e1 = strain_at(ya, za) + m.EPSV;
    double cuts[5];
    int nc = 0;
    cuts[nc++] = 0.0;
    const double breaks[3] = {m.EPSC, 0.0, m.EPST};
    if (NI != 0 && e1 != e0) {
        double ts[3];
        int nt = 0;
        for (double b : breaks) {
            if ((b - e0) * (b - e1) < 0.0) ts[nt++] = (b - e0) / (e1 - e0);
        }
        for (int i = 1; i < nt; ++i)  // at most three cuts: insertion order
            for (int k = i; k > 0 && ts[k] < ts[k - 1]; --k) std::swap(ts[k], ts[k - 1]);
        for (int i = 0; i < nt; ++i) cuts[nc++] = ts[i];
    }
    cuts[nc++] = 1.0;
    for (int p = 0; p + 1 < nc; ++p) {
        const double t0 = cuts[p] * za, t1 = cuts[p + 1] * za, len = t1 - t0;
        for (int b = NI / 3; b <= NI; ++b) {
            const double zb = t0 + len * GAUSSP[b];
            const double w = GAUSSW[b] * len * stress_of_strain(strain_at(ya, zb) + m.EPSV, n);
            F += w;
            Fz += w * zb;
        }
    }
}

double away_from_zero(double v)
{
    const double mag = std::fmax(std::fabs(v), 1e-9);
    return v < 0.0 ? -mag : mag;  // zero counts as positive
}

}  // namespace

double TAUSCH(double A, double& B)
{
    const double old = B;
    B = A;
    return old;
}

void DEHN12(int /*IOUT*/, double DKZ, int& IANA)
{
    SectionModel& m = BEMEMASQUEX;
    m.EPS1B = 1e9;
    m.EPS2B = -1e9;
    m.EPS2S = -1e9;
    int j = 1;
    for (int g = 1; g <= m.NGR; ++g) {
        const bool concrete = m.LX[m.ISDL[g]];
        for (int k = 0; k < m.NPG[g]; ++k, ++j) {
            const double e = strain_at(m.Y[j], m.Z[j]);
            if (concrete) {
                m.EPS1B = std::fmin(m.EPS1B, e);
                m.EPS2B = std::fmax(m.EPS2B, e);
            } else {
                m.EPS2S = std::fmax(m.EPS2S, e);
            }
        }
    }
    if (DKZ >= 0.0 && DKZ <= 33.0) {
        const int n = static_cast<int>(DKZ);
        double A, B, R;
        if (n <= 4) {
            A = (m.EPSBU - m.EPSBC) * DKZ / 5.0 + m.EPSBC;
            B = (1.0 - DKZ / 5.0) * m.EPSBC;
            R = m.EPS2B;
        } else if (n == 5) {
            A = m.EPSBU;
            B = 0.0;
            R = (6.0 - DKZ) * m.EPS2B + (DKZ - 5.0) * m.EPS2S;
        } else if (n <= 15) {
            A = m.EPSBU;
            B = (DKZ - 6.0) * m.EPSSU / 10.0;
            R = m.EPS2S;
        } else {
            A = (m.EPSSU - m.EPSBU) * (DKZ - 16.0) / 17.0 + m.EPSBU;
            B = m.EPSSU;
            R = m.EPS2S;
        }
        const double s = (A - B) / (m.EPS1B - R);
        m.DEPSDY *= s;
        m.DEPSDZ *= s;
        m.EPS0 = (B * m.EPS1B - A * R) / (m.EPS1B - R);
        m.EPS1B = m.EPS1B * s + m.EPS0;
        m.EPS2B = m.EPS2B * s + m.EPS0;
        m.EPS2S = m.EPS2S * s + m.EPS0;
    }
    IANA = std::fabs(m.EPS0) < 5.0 * std::fabs(m.HQ * m.DEPSDZ) ? 1 : 0;
}

void SPAREF(int /*IOUT*/, double& NG, double& MYG, double& MZG, int K, int I1, int I2, int IANA)
{
    SectionModel& m = BEMEMASQUEX;
    constexpr double t = kTol9;
    if (m.FT <= 0.0 && m.EPSV + m.EPS1B >= 0.0) return;
    const double n = m.SDL[K][6];
    const int NI = (IANA != 1 && std::fabs(m.DEPSDZ) >= t) ? 3 : 0;
    for (int i = I1; i <= I2; ++i) {
        const int j = i < I2 ? i + 1 : I1;
        double y1 = m.Y[i], z1 = m.Z[i], y2 = m.Y[j], z2 = m.Z[j];
        double e1 = strain_at(y1, z1) + m.EPSV;
        double e2 = strain_at(y2, z2) + m.EPSV;
        if (std::fabs(y1 - y2) < t || (IANA == 1 && std::fabs(e1) < t && std::fabs(e2) < t)) continue;
        const int NE = (std::fabs(e1 - e2) < t && (m.DEPSDZ != 0.0 || std::fabs(z1 - z2) < t)) ? 0 : 3;
        double s = -1.0;
        if (e1 > e2) {
            e1 = TAUSCH(e1, e2);
            y1 = TAUSCH(y1, y2);
            z1 = TAUSCH(z1, z2);
            s = 1.0;
        }
        int r = 1;
        double u = m.EPSC, d = m.EPSC, c = -m.FC;
        // From z = 0 the inner line of a stretched edge piece may still reach
        // compressed concrete: such pieces count too.
        while (std::fabs(y1 - y2) > 0.0 && (e1 < 0.0 || m.FT > 0.0 || IANA != 1)) {
            while (r < 3 && e1 >= u) {
                ++r;
                if (r == 2) u = 0.0;
                if (r == 3) {
                    u = d = m.EPST;
                    c = m.FT;
                }
            }
            double ye = y2, ze = z2;
            if (e1 < u && u < e2) {
                ye = y1 + (y2 - y1) * (u - e1) / (e2 - e1);
                ze = z1 + (z2 - z1) * (u - e1) / (e2 - e1);
            }
            const double dy = ye - y1, dz = ze - z1;
            if (IANA == 1) {
                for (int a = NE / 3; a <= NE; ++a) {
                    const double ya = y1 + dy * GAUSSP[a];
                    const double za = z1 + dz * GAUSSP[a];
                    const double ea = strain_at(ya, za) + m.EPSV;
                    // From the zero-strain line to the edge: closed form of the line's mean.
                    const double L = ea / m.DEPSDZ;
                    double ALF, KA;
                    ALFAKA(ALF, KA, ea / d, n, 1);
                    const double zr = za - L * KA;
                    const double dF = s * GAUSSW[a] * ALF * c * L * dy;
                    NG += dF;
                    MYG += zr * dF;
                    MZG -= ya * dF;
                    add_part(dF, zr, ya);
                }
            } else {
                // The inner lines start at z = 0; where the strain there changes
                // its range the piece is divided once more, so that the Gauss
                // rule along the edge meets smooth pieces only.
                double cuts[5] = {0.0};
                int nc = 1;
                const double eb1 = m.EPS0 + m.DEPSDY * y1 + m.EPSV, eb2 = m.EPS0 + m.DEPSDY * ye + m.EPSV;
                if (eb1 != eb2) {
                    for (double b : {m.EPSC, 0.0, m.EPST}) {
                        if ((b - eb1) * (b - eb2) < 0.0) cuts[nc++] = (b - eb1) / (eb2 - eb1);
                    }
                    for (int i = 2; i < nc; ++i)
                        for (int k = i; k > 1 && cuts[k] < cuts[k - 1]; --k) std::swap(cuts[k], cuts[k - 1]);
                }
                cuts[nc++] = 1.0;
                const int ne = nc > 2 ? 3 : NE;
                for (int q = 0; q + 1 < nc; ++q) {
                    const double ys = y1 + dy * cuts[q], zs = z1 + dz * cuts[q];
                    const double dyq = dy * (cuts[q + 1] - cuts[q]), dzq = dz * (cuts[q + 1] - cuts[q]);
                    for (int a = ne / 3; a <= ne; ++a) {
                        const double ya = ys + dyq * GAUSSP[a];
                        const double za = zs + dzq * GAUSSP[a];
                        double F, Fz;
                        inner_line(ya, za, n, NI, F, Fz);
                        const double dF = s * GAUSSW[a] * F * dyq;
                        const double dFz = s * GAUSSW[a] * Fz * dyq;
                        NG += dF;
                        MYG += dFz;
                        MZG -= ya * dF;
                        add_part_moment(dF, dFz, ya);
                    }
                }
            }
            y1 = ye;
            z1 = ze;
            e1 = u;
        }
    }
}

void SPAREP(int /*IOUT*/, double& NG, double& MYG, double& MZG, int K, int I1, int I2, double AF)
{
    SectionModel& m = BEMEMASQUEX;
    m.EPST = away_from_zero(m.EPST);
    m.EPSC = away_from_zero(m.EPSC);
    const double n = m.SDL[K][6];
    for (int j = I1; j <= I2; ++j) {
        const double e = strain_at(m.Y[j], m.Z[j]) + m.EPSV;
        double sig;
        if (m.LTAB[K])
            SPANG(K, e, sig);
        else
            sig = law_stress(e, n);
        const double dF = sig * m.A[j] * AF;
        NG += dF;
        MYG += m.Z[j] * dF;
        MZG -= m.Y[j] * dF;
        add_part(dF, m.Z[j], m.Y[j]);
    }
}

void SPAREQ(int IOUT, int /*MODE*/, double /*ALPHA*/, double DKZ, double& N, double& MY, double& MZ)
{
    SectionModel& m = BEMEMASQUEX;
    int IANA = 0;
    DEHN12(IOUT, DKZ, IANA);
    N = MY = MZ = 0.0;
    m.SUMD = m.SUMDZ = m.SUMDY = m.SUMZ = m.SUMZZ = m.SUMZY = 0.0;
    const bool reference = m.BEZUG == 1 || m.BEZUG == 2;
    int I1 = 1;
    for (int g = 1; g <= m.NGR; ++g) {
        const int k = m.ISDL[g];
        const int I2 = I1 + m.NPG[g] - 1;
        m.FC = m.SDL[k][1];
        m.EPSC = m.SDL[k][2];
        m.EPST = m.SDL[k][5];
        m.EPSV = reference ? 0.0 : m.SDL[k][4];
        m.FT = tensile_value(k, m.EPSV);
        double NG = 0.0, MYG = 0.0, MZG = 0.0;
        if (!(m.BEZUG == 1 && !m.LX[k]) && I2 >= I1) {
            if (m.LFL[g])
                SPAREF(IOUT, NG, MYG, MZG, k, I1, I2, IANA);
            else
                SPAREP(IOUT, NG, MYG, MZG, k, I1, I2, m.LBEM[g] ? m.FAKBEM : 1.0);
        }
        N += NG;
        MY += MYG;
        MZ += MZG;
        I1 = I2 + 1;
    }
    if (!reference) {
        if (std::fabs(m.SUMD) < 1.0) m.SUMD = 1.0;
        if (std::fabs(m.SUMZ) < 1.0) m.SUMZ = 1.0;
        const double dz = m.SUMDZ / m.SUMD - m.SUMZZ / m.SUMZ;
        const double dy = m.SUMDY / m.SUMD - m.SUMZY / m.SUMZ;
        m.ZHEBEL = std::sqrt(dz * dz + dy * dy);
        MY -= m.ZSP * N;
        MZ += m.YSP * N;
    }
}

void SPAREG(int IOUT, double ALF, double DKZ, double& N, double& MY, double& MZ)
{
    SectionModel& m = BEMEMASQUEX;
    m.EPS0 = 0.0;
    m.DEPSDY = std::cos(ALF);
    m.DEPSDZ = std::sin(ALF);
    SPAREQ(IOUT, 2, ALF, DKZ, N, MY, MZ);
}
