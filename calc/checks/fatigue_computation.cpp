// Fatigue computations at one point; see fatigue.h.
#include <algorithm>
#include <cmath>
#include <utility>

#include "fatigue.h"

namespace {
constexpr float kAlphaE = 10.0f;
constexpr float kRaiseFactor = 1.01f;
constexpr float kDegree = 3.14159265f / 180.0f;
}  // namespace

bool fatigue_beta_cc(int32_t t0, float& beta)
{
    beta = 0.0f;
    if (t0 <= 0) return false;
    beta = std::exp(0.2f * (1.0f - std::sqrt(28.0f / static_cast<float>(t0))));
    return true;
}

float fatigue_concrete_strength(float fck, float fcd, float betaCc) { return betaCc * fcd * (1.0f - fck / 250.0f); }

bool fatigue_concrete_fails(float rMax, float rMin, bool alternating)
{
    rMax = std::fabs(rMax);
    rMin = std::fabs(rMin);
    if (alternating) return rMax > 0.5f - rMin;
    return rMax > std::min(0.5f + 0.45f * rMin, 0.9f);
}

FatigueBendingResult fatigue_bending(const FatigueBendingInput& in)
{
    FatigueBendingResult out;
    float as = in.as;
    // A point without reinforcement starts from the area the stress range asks for.
    if (as <= 0.0f && in.deltaSigmaRsk > 0.0f && in.d > 0.0f)
        as = std::fabs(in.mMax - in.mMin) * 100.0f / (0.1f * in.deltaSigmaRsk * 0.9f * in.d);
    out.raised = as > in.as;
    out.fcdFat = fatigue_concrete_strength(in.fck, in.fcd, in.betaCc) * 0.1f;
    float m1 = in.mMax, m2 = in.mMin;
    if (std::fabs(m2) > std::fabs(m1)) std::swap(m1, m2);
    if (m1 * m2 < 0.0f) m2 = 0.0f;  // only the compression of the same edge counts
    for (;;) {
        const float a = kAlphaE * as / in.b;
        const float x = as > 0.0f && in.b > 0.0f ? -a + std::sqrt(a * a + 2.0f * a * in.d) : 0.0f;
        const float z = in.d - x / 3.0f;
        // Steel: the stress range of the cracked section against the admissible one.
        const float range = std::fabs(in.mMax - in.mMin) * 100.0f;  // kNcm
        const float asFat = z > 0.0f ? range / (0.1f * in.deltaSigmaRsk * z) : 0.0f;
        out.steelFails = asFat > as;
        if (x > 0.0001f) {
            out.sigmaMax = m1 * 200.0f / (z * x * in.b);
            out.sigmaMin = m2 * 200.0f / (z * x * in.b);
            out.rMax = out.fcdFat > 0.0f ? std::fabs(out.sigmaMax) / out.fcdFat : 0.0f;
            out.rMin = out.fcdFat > 0.0f ? std::fabs(out.sigmaMin) / out.fcdFat : 0.0f;
            out.concreteFails = fatigue_concrete_fails(out.rMax, out.rMin);
        } else {
            out.concreteFails = false;
        }
        if (!out.steelFails && !out.concreteFails) {
            out.store = true;
            break;
        }
        const float next = as * kRaiseFactor;
        if (next > in.asMax || next <= 0.0f) break;
        as = next;
        out.raised = true;
    }
    out.as = as;
    return out;
}

FatigueShearResult fatigue_shear(FatigueShearInput in)
{
    FatigueShearResult out;
    if (!(in.thetaDeg > 0.0f && in.thetaDeg < 90.0f)) in.thetaDeg = 45.0f;
    const float tanT = std::tan(in.thetaDeg * kDegree);
    const float cotT = 1.0f / tanT;
    if (std::fabs(in.vMin) > std::fabs(in.vMax)) std::swap(in.vMax, in.vMin);
    float asw = in.asw;
    if (asw > 0.001f) {
        const float tanFat = in.thetaDeg < 45.0f ? std::sqrt(tanT) : tanT;
        for (;;) {
            const float ds = std::fabs(in.vMax - in.vMin) / (in.z * 0.01f * asw * (1.0f / tanFat));
            if (ds <= 0.1f * in.deltaSigmaRsk) {
                out.steelFails = false;
                break;
            }
            out.steelFails = true;
            const float next = asw * kRaiseFactor;
            if (next > in.aswMax) break;
            asw = next;
            out.raised = true;
        }
    }
    const float vRd = 0.075f * in.fcd * in.bw * in.z / (cotT + tanT);
    out.value1 = vRd > 0.0f ? std::fabs(in.vMax) / vRd : 0.0f;
    out.value2 = vRd > 0.0f ? std::fabs(in.vMin) / vRd : 0.0f;
    out.fcdFat = fatigue_concrete_strength(in.fck, in.fcd, in.betaCc) * 0.75f * 0.1f;
    const bool alternating = in.vMin * in.vMax < 0.0f;
    if (in.asw <= 0.0f) {
        const float kappa = std::min(1.0f + std::sqrt(200.0f / (10.0f * in.d)), 2.0f);
        const float rho = std::min(in.rhoL, 0.02f);
        const float vRdCt =
            (0.15f / in.gammaC) * kappa * std::cbrt(100.0f * rho * in.fck) * 0.01f * in.bw * 0.01f * in.d * 1000.0f;
        out.r1 = vRdCt > 0.0f ? std::fabs(in.vMax) / vRdCt : 0.0f;
        out.r2 = vRdCt > 0.0f ? std::fabs(in.vMin) / vRdCt : 0.0f;
        out.concreteFails = fatigue_concrete_fails(out.r1, out.r2, alternating);
    } else {
        // value = |V| / VRd,max is the strut stress over 0.75 fcd; over the strut's
        // fatigue strength 0.75 fcd,fat it becomes value * 0.075 fcd / fcd,fat (kN/cm2).
        const float scale = out.fcdFat > 0.0f ? 0.075f * in.fcd / out.fcdFat : 0.0f;
        out.r1 = out.value1 * scale;
        out.r2 = out.value2 * scale;
        out.concreteFails = fatigue_concrete_fails(out.r1, out.r2);
    }
    out.asw = asw;
    return out;
}
