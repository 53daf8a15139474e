#include "calcprofil.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "vsxreg.h"

namespace {

struct Profile {
    VsxSectionValues v;
    double fy = 0;  // kN/cm²
};

std::vector<Profile> g_profiles;

// Yield strengths for thicknesses up to 40 mm (EN 10025-2), kN/cm².
double yield_strength(const char* grade)
{
    struct Grade {
        const char* name;
        double fy;
    };
    static constexpr Grade kGrades[] = {{"S235", 23.5}, {"S275", 27.5},  {"S355", 35.5},
                                        {"S460", 46.0}, {"St 37", 24.0}, {"St 52", 36.0}};
    if (!grade) return 0;
    for (const Grade& g : kGrades)
        if (std::strncmp(grade, g.name, std::strlen(g.name)) == 0) return g.fy;
    return 0;
}

const Profile* find(int32_t handle)
{
    if (handle < 1 || handle > static_cast<int32_t>(g_profiles.size())) return nullptr;
    return &g_profiles[static_cast<size_t>(handle - 1)];
}

}  // namespace

int32_t PRF_iStart(int32_t sectionObject, const char* grade, int32_t, double, double, double, int32_t, int32_t,
                   const char*)
{
    Profile p;
    if (!vsx_pro_get_values(sectionObject, &p.v)) return 0;
    p.fy = yield_strength(grade);
    if (p.fy <= 0) return 0;
    g_profiles.push_back(p);
    return static_cast<int32_t>(g_profiles.size());
}

int32_t PRF_iGetProfTypQiv(int32_t profile) { return find(profile) ? 1 : 0; }

double prf_d_get_fy(int32_t profile)
{
    const Profile* p = find(profile);
    return p ? p->fy : 0.0;
}

int32_t PRF_iGetPlasticValues(int32_t profile, double f, double* P)
{
    for (int k = 0; k < 6; ++k) P[k] = 0;
    const Profile* p = find(profile);
    if (!p || !std::isfinite(f)) return 0;
    const VsxSectionValues& v = p->v;
    P[0] = v.A * f;
    P[1] = v.Wply * f;
    P[2] = v.Wplz * f;
    P[4] = v.Avz * f / std::sqrt(3.0);
    P[5] = 2 * v.b * v.tf * f / std::sqrt(3.0);
    return 1;
}

int32_t PRF_iGetDimensions(int32_t profile, double* D)
{
    for (int k = 0; k < 11; ++k) D[k] = 0;
    const Profile* p = find(profile);
    if (!p) return 0;
    const VsxSectionValues& v = p->v;
    D[0] = v.r;
    D[4] = v.h - 2 * v.tf;
    D[5] = v.tw;
    D[7] = D[9] = v.b;
    D[8] = D[10] = v.tf;
    return 1;
}

int32_t PRF_iGetTqsValues(int32_t profile, double* T)
{
    for (int k = 0; k < 20; ++k) T[k] = 0;
    const Profile* p = find(profile);
    if (!p) return 0;
    const VsxSectionValues& v = p->v;
    T[0] = v.A, T[1] = v.Iy, T[2] = v.Iz, T[3] = v.It, T[4] = 0;
    T[7] = T[8] = v.Wy;
    T[9] = T[10] = v.Wz;
    T[11] = v.b / 2, T[18] = 0;
    T[12] = v.h / 2, T[19] = v.h;
    return 1;
}
