// Design strength of concrete and the factor eta1 of lightweight concrete.
#include "design_kernels.h"

#include <cmath>

// fcd = alpha fck / gamma_c with alpha 0.85 (0.75 reduced): DIN 1045-1 9.1.6 (2),
// the partial factor of high-strength concrete from C55/67 on raised by
// 1 / (1.1 - fck / 500) (DIN 1045-1 5.3.3 (9)); EN 1992-1-1 3.1.6 (1),
// Eq. (3.15). SIA 262: fcd = eta_fc fck / gamma_c with eta_fc = (30 / fck)^(1/3)
// at most 1 (SIA 262 4.2.1.2).
ConcreteDesignStrength concrete_design_strength(int32_t norm, float fck, float gammaC, int32_t reduction)
{
    ConcreteDesignStrength r{fck, gammaC};
    const float alpha = (reduction == 1) ? 0.75f : 0.85f;
    switch (norm) {
    case kNormEnv1992:
    case kNormDin1045_1:
        // High-strength concrete: the partial factor grows with the strength.
        if (fck >= 54.99f) {
            r.gammaC = 1.5f / (1.1f - 0.002f * fck);
            if (r.gammaC < 1.5f) r.gammaC = 1.5f;
        }
        r.fcd = alpha * fck / r.gammaC;
        break;
    case kNormEurocode2:
        r.fcd = alpha * fck / r.gammaC;
        break;
    case kNormSia262: {
        float eta = std::pow(30.0f / fck, 0.33333f);
        if (eta > 1.0f) eta = 1.0f;
        r.fcd = eta * fck / r.gammaC;
        break;
    }
    default:
        break;
    }
    return r;
}

extern "C" float BEME_FCD(const int32_t* norm, const float* fck, float* gammaC, const int32_t* reduction, float* fcd)
{
    if (norm == nullptr || fck == nullptr || gammaC == nullptr || reduction == nullptr || fcd == nullptr) return 0.0f;
    const ConcreteDesignStrength r = concrete_design_strength(*norm, *fck, *gammaC, *reduction);
    *fcd = r.fcd;
    // The exported contract: the raised factor of high-strength concrete
    // is written back into the caller's argument.
    *gammaC = r.gammaC;
    return r.gammaC;
}

float BEME_FCD(const int32_t* norm, const float* fck, const float* gammaC, const int32_t* reduction, float* fcd)
{
    if (norm == nullptr || fck == nullptr || gammaC == nullptr || reduction == nullptr || fcd == nullptr) return 0.0f;
    const ConcreteDesignStrength r = concrete_design_strength(*norm, *fck, *gammaC, *reduction);
    *fcd = r.fcd;
    return r.gammaC;
}

// eta1 = 0.40 + 0.60 rho / 2200 of lightweight concrete of oven-dry density
// rho (kg/m3) (DIN 1045-1 9.1.7; EN 1992-1-1 11.3.1 (11.1)); 1 for normal concrete.
extern "C" float BEME_ETA1(const int32_t* lightweight, float* density)
{
    if (lightweight == nullptr || density == nullptr) return 1.0f;
    if (*lightweight == 0) return 1.0f;
    if (*density < 0.0f) *density = 1000.0f;
    return 0.4f + 0.6f * *density / 2200.0f;
}
