// Plane of strains for given forces: modified Newton method with a
// difference Jacobian, Cramer's rule, a divergence guard with one damped
// restart, and the bending stiffness of the solution.
#include <cmath>
#include <cstdio>
#include <string>

#include "section_model.h"

double DETERM(int K, const double AMAT[5][5])
{
    auto at = [&](int row, int col) { return AMAT[col == K ? 4 : col][row]; };
    static const int order[3][3] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
    double det = 0.0;
    for (const auto& o : order) {
        const int a = o[0], b = o[1], c = o[2];
        det += at(1, a) * (at(2, b) * at(3, c) - at(3, b) * at(2, c));
    }
    return det;
}

namespace {

void set_plane(const double p[4])
{
    BEMEMASQUEX.EPS0 = p[1];
    BEMEMASQUEX.DEPSDY = p[2];
    BEMEMASQUEX.DEPSDZ = p[3];
}

// plane_forces of the module plane in the row order N, Mz, My.
void plane_forces(int IOUT, double F[4])
{
    double n, my, mz;
    SPAREQ(IOUT, 2, 0.0, 99.0, n, my, mz);
    F[1] = n;
    F[2] = mz;
    F[3] = my;
}

}  // namespace

void DEHNZU(int IOUT, int ISCH, double& N, double& MY, double& MZ, double EPS0S, double KYS, double KZS, double& DMDK,
            int& failed)
{
    SectionModel& m = BEMEMASQUEX;
    double AMAT[5][5] = {};
    AMAT[0][1] = N;
    AMAT[0][2] = MZ;
    AMAT[0][3] = MY;

    // The forces must lie within the capacity of the section.
    double gamma = 0.0;
    failed = 0;
    SICHER(IOUT, 0.0, 99.0, N, MY, MZ, gamma, failed);
    if (gamma < 1.0 && failed == 0) {
        failed = 1;
        list_line(IOUT, "         ** Grenzdehnungen werden ueberschritten, Sicherheitsnachweis : **");
        AUSERG(IOUT, ISCH, 3, 2, N, MY, MZ, DMDK, gamma, 0.0);
        return;
    }
    failed = 0;

    double damp = 1.0;
    bool restarted = false;
    double p[4] = {0, EPS0S, KYS, KZS};
    double F[4] = {};
    int iter = 0;
    double det = 0.0;
    bool ok = false;
    for (bool newPass = true; newPass;) {
        newPass = false;
        iter = 0;
        int reuse = 1;
        bool recompute = true;
        double detPrev = 0.0;
        p[1] = EPS0S;
        p[2] = KYS;
        p[3] = KZS;
        for (;;) {
            set_plane(p);
            plane_forces(IOUT, F);
            if (m.EPS1B < 2.0 * m.EPSBU || m.EPS2S > 2.0 * m.EPSSU) {
                if (!restarted) {
                    restarted = true;
                    newPass = true;
                }
                break;
            }
            double resnorm = 0.0;
            for (int i = 1; i <= 3; ++i) {
                AMAT[4][i] = AMAT[0][i] - F[i];
                const double r = AMAT[4][i] / std::fmax(std::fabs(AMAT[0][i]), 1.0);
                resnorm += r * r;
            }
            resnorm = std::sqrt(resnorm);
            if (recompute || reuse >= 3) {
                for (int j = 1; j <= 3; ++j) {
                    double hj = std::fmax(static_cast<double>(0.01f) * std::fabs(p[j]), 0.01);
                    if (p[j] < 0.0) hj = -hj;
                    double q[4] = {0, p[1], p[2], p[3]};
                    q[j] += hj;
                    set_plane(q);
                    double Fh[4];
                    plane_forces(IOUT, Fh);
                    for (int i = 1; i <= 3; ++i) AMAT[j][i] = (Fh[i] - F[i]) / hj;
                }
                set_plane(p);
                det = DETERM(0, AMAT);
                det = (static_cast<float>(det) < 0.0f ? -1.0 : 1.0) * std::fmax(std::fabs(det), 1e-9);
                ++iter;
                reuse = 1;
                if (iter >= 2) recompute = !(det / detPrev > 0.5);
            } else {
                ++reuse;
            }
            detPrev = det;
            if (iter >= 25) break;
            if (restarted) damp = 1.0 - std::pow(0.5, iter);
            double dp[4] = {};
            for (int j = 1; j <= 3; ++j) {
                dp[j] = DETERM(j, AMAT) / det * damp;
                p[j] += dp[j];
            }
            const double YM = m.YMAX, ZM = m.ZMAX;
            const double deps[3] = {dp[1] + YM * dp[2] + ZM * dp[3], dp[1] - YM * dp[2] + ZM * dp[3],
                                    dp[1] + YM * dp[2] - ZM * dp[3]};
            const bool small = std::fabs(deps[0]) < kTol4 && std::fabs(deps[1]) < kTol4 && std::fabs(deps[2]) < kTol4;
            if (small || resnorm < kTol4) {
                ok = true;
                break;
            }
        }
    }

    if (!ok) {
        failed = 1;
        N = F[1];
        MZ = F[2];
        MY = F[3];
        char line[96];
        std::snprintf(line, sizeof line, "         * Iteration des Dehnungszustandes nach%3d Schritten abgebrochen *",
                      iter);
        list_line(IOUT, "");
        list_line(IOUT, line);
        list_line(IOUT, "         " + std::string(65, '*'));
        return;
    }

    set_plane(p);
    plane_forces(IOUT, F);
    N = F[1];
    MZ = F[2];
    MY = F[3];
    const double M = std::sqrt(MY * MY + MZ * MZ);
    AMAT[4][1] = 0.0;
    if (std::fabs(MY) < kTol4 && std::fabs(MZ) < kTol4) {
        AMAT[4][2] = 0.0;
        AMAT[4][3] = 1.0;
    } else {
        AMAT[4][2] = MZ / M;
        AMAT[4][3] = MY / M;
    }
    const double d2 = DETERM(2, AMAT), d3 = DETERM(3, AMAT);
    const double dky = d2 / det, dkz = d3 / det;
    DMDK = (d2 == 0.0 && d3 == 0.0) ? 0.0 : 1.0 / std::sqrt(dky * dky + dkz * dkz);
}
