#include "numeric_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

void SWAP(float& a, float& b)
{
    const float t = a;
    a = b;
    b = t;
}

void SWAPINT(int32_t& i, int32_t& j)
{
    const int32_t t = i;
    i = j;
    j = t;
}

namespace {

// a and b within the ratio band [lo, hi] (or near zero, see CIRCA1).
Logical within_band(double da, double db, double lo, double hi)
{
    if (da == 0.0 && db == 0.0) return kTrue;
    if (da == 0.0 || db == 0.0) {
        const double other = (da == 0.0) ? db : da;
        return (other >= 1.0 - hi && other <= 1.0 - lo) ? kTrue : kFalse;
    }
    const double ratio = da / db;
    return (ratio >= lo && ratio <= hi) ? kTrue : kFalse;
}

}  // namespace

Logical CIRCA1(const float& a, const float& b, const float& t)
{
    const double dt = t;
    return within_band(a, b, std::min(dt, 1.0 / dt), std::max(dt, 1.0 / dt));
}

Logical CIRCA(const float& a, const float& b)
{
    // The band of the tolerance 0.9999, computed once.
    constexpr double t = double(0.9999f);
    static constexpr double lo = std::min(t, 1.0 / t), hi = std::max(t, 1.0 / t);
    return within_band(a, b, lo, hi);
}

Logical CIRCA2(const float& a, const float& b, const float& tol)
{
    return std::fabs(a - b) <= std::fabs(tol) ? kTrue : kFalse;
}

float RUNDEN(const float& x, const int32_t& n)
{
    const int decimals = std::clamp<int32_t>(n, 0, 5);
    if (!std::isfinite(x)) return x;
    // Fixed-point edit with a 20-character field, then read back: the
    // printed value decides, as in the report columns.
    char text[64];
    const int len = std::snprintf(text, sizeof text, "%20.*f", decimals, static_cast<double>(x));
    if (len < 0 || len > 20) return x;  // the field would print as asterisks
    return std::strtof(text, nullptr);
}

float AB_RUNDEN(const float& x, const int32_t& n)
{
    float scale = 1.0f;
    for (int32_t i = 0; i < n; ++i) scale *= 10.0f;
    return std::trunc(x * scale) / scale;
}
