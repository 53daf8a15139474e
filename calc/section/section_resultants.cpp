// Section resultants: axial force and both moments of a plane of strains,
// polygons by a boundary integral with Gauss rules, single areas point by
// point; extreme strains and the failure strain states.
#include <cmath>

#include "section_model.h"

namespace {

// Midpoint rule (index 0) and 3-point Gauss-Legendre rule on [0, 1], held at
// single precision.
constexpr double GAUSSP[4] = {0.5, 0.1127016618847847, 0.5, 0.8872983455657959};
constexpr double GAUSSW[4] = {1.0, 0.2777777910232544, 0.4444444477558136, 0.2777777910232544};

double SectionStrain(double y, double z)
{
    const SectionModel& m = BEMEMASQUEX;
    return m.EPS0 + m.DEPSDY * y + m.DEPSDZ * z;
}

void AddPart(double dF, double zr, double y)
{
    SectionModel& m = BEMEMASQUEX;
    if (dF < 0.0) {
        m.SUMD += dF;
        m.SUMDZ += zr * dF;
        m.SUMDY -= y * dF;
    } else {
        m.SUMZ += dF;
        m.SUMZZ += zr * dF;
        m.SUMZY -= y * dF;
    }
}

double Guarded(double v)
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
            const double e = SectionStrain(m.Y[j], m.Z[j]);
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
        double e1 = SectionStrain(y1, z1) + m.EPSV;
        double e2 = SectionStrain(y2, z2) + m.EPSV;
        if (std::fabs(y1 - y2) < t || (std::fabs(e1) < t && std::fabs(e2) < t)) continue;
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
        while (std::fabs(y1 - y2) > 0.0 && (e1 < 0.0 || m.FT > 0.0)) {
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
            for (int a = NE / 3; a <= NE; ++a) {
                const double ya = y1 + dy * GAUSSP[a];
                const double za = z1 + dz * GAUSSP[a];
                const double ea = SectionStrain(ya, za) + m.EPSV;
                for (int b = NI / 3; b <= NI; ++b) {
                    double L, x, zb = 0.0;
                    if (IANA == 1) {
                        L = ea / m.DEPSDZ;
                        x = ea / d;
                    } else {
                        L = za;
                        zb = za * GAUSSP[b];
                        x = (SectionStrain(ya, zb) + m.EPSV) / d;
                    }
                    double ALF, KA;
                    ALFAKA(ALF, KA, x, n, IANA);
                    const double zr = IANA == 1 ? za - L * KA : zb;
                    const double dF = s * GAUSSW[a] * GAUSSW[b] * ALF * c * L * dy;
                    NG += dF;
                    MYG += zr * dF;
                    MZG -= ya * dF;
                    AddPart(dF, zr, ya);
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
    m.EPST = Guarded(m.EPST);
    m.EPSC = Guarded(m.EPSC);
    const double n = m.SDL[K][6];
    for (int j = I1; j <= I2; ++j) {
        const double e = SectionStrain(m.Y[j], m.Z[j]) + m.EPSV;
        double sig;
        if (m.LTAB[K])
            SPANG(K, e, sig);
        else
            sig = LawStress(e, n);
        const double dF = sig * m.A[j] * AF;
        NG += dF;
        MYG += m.Z[j] * dF;
        MZG -= m.Y[j] * dF;
        AddPart(dF, m.Z[j], m.Y[j]);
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
        m.FT = TensileValue(k, m.EPSV);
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
