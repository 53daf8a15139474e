#include "design_kernels.h"

#include <cmath>

extern "C" float BEME_FCD(const int32_t* norm, const float* fck, const float* gammaC, const int32_t* reduction,
                          float* fcd)
{
    if (norm == nullptr || fck == nullptr || gammaC == nullptr || reduction == nullptr || fcd == nullptr) return 0.0f;
    const float fk = *fck;
    float gamma = *gammaC;
    const float alpha = (*reduction == 1) ? 0.75f : 0.85f;
    switch (*norm) {
    case kNormEnv1992:
    case kNormDin1045_1:
        // High-strength concrete: the partial factor grows with the strength.
        if (fk >= 54.99f) {
            gamma = 1.5f / (1.1f - 0.002f * fk);
            if (gamma < 1.5f) gamma = 1.5f;
        }
        *fcd = alpha * fk / gamma;
        break;
    case kNormEurocode2:
        *fcd = alpha * fk / gamma;
        break;
    case kNormSia262: {
        float eta = std::pow(30.0f / fk, 0.33333f);
        if (eta > 1.0f) eta = 1.0f;
        *fcd = eta * fk / gamma;
        break;
    }
    default:
        *fcd = fk;
        break;
    }
    return gamma;
}

extern "C" float BEME_ETA1(const int32_t* lightweight, float* density)
{
    if (lightweight == nullptr || density == nullptr) return 1.0f;
    if (*lightweight == 0) return 1.0f;
    if (*density < 0.0f) *density = 1000.0f;
    return 0.4f + 0.6f * *density / 2200.0f;
}
