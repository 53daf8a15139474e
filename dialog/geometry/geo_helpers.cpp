// Numeric and angle helpers of the geometry library, and its global objects.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry.h"

namespace geo {

namespace {

// Rounding adds 0.51, not 0.5, to the scaled fraction: 1.495 rounds to 2.
constexpr double kRoundingOffset = 0.51;
// Decimals beyond which a double carries no further digits.
constexpr int kMaxDecimals = 17;

template <typename T>
void shell_sort(T* values, int n, int ascending)
{
    if (!values || n < 2) return;
    auto out_of_order = [ascending](T earlier, T later) { return ascending ? earlier > later : earlier < later; };
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; ++i)
            for (int j = i - gap; j >= 0 && out_of_order(values[j], values[j + gap]); j -= gap)
                std::swap(values[j], values[j + gap]);
}

}  // namespace

double RoundTo(double x, int16_t n)
{
    if (!std::isfinite(x)) return x;
    const int decimals = std::clamp<int>(n, -kMaxDecimals, kMaxDecimals);
    const double scale = std::pow(10.0, decimals);
    const double whole = std::trunc(x);
    const double fraction = x - whole;
    return std::floor(scale * fraction + kRoundingOffset) / scale + whole;
}

double RoundedModulo(double a, double b, int16_t n)
{
    const double divisor = RoundTo(b, n);
    // A divisor that rounds to zero has no remainder; answer 0 rather than NaN.
    if (divisor == 0 || !std::isfinite(divisor)) return 0.0;
    return RoundTo(std::fmod(RoundTo(a, n), divisor), n);
}

int RoundToStep(int k, double& x)
{
    if (k <= 0 || !std::isfinite(x)) return 0;  // no step of that size
    const int decimals = static_cast<int>(std::ceil(std::log10(static_cast<double>(k)) - kGeoTolerance));
    const double step = 1.0 / k;
    const double magnitude = std::fabs(x);
    double q = std::trunc(magnitude / step) * step;
    if (magnitude - q + kGeoTolerance >= step / 2) q += step;
    const double rounded = RoundTo(q, static_cast<int16_t>(decimals));
    x = x >= 0 ? rounded : -rounded;
    return decimals;
}

int IsRightAngleMultiple(double a, double& remainder)
{
    const double quarters = a / kHalfPi;
    remainder = std::fabs((quarters - std::trunc(quarters)) * kHalfPi);
    return remainder <= kGeoTolerance ? 1 : 0;
}

double NormalizeAngle(double a)
{
    double angle = 0;
    if (!CGeoVector(std::cos(a), std::sin(a), 0).AngleInPlane(angle, WorldXY())) return 0.0;
    return angle;
}

int IsUprightAngle(double a)
{
    if (a < -kPi / 3) return 0;
    if (a <= 2 * kPi / 3) return 1;
    return a >= 5 * kPi / 3 ? 1 : 0;
}

double UprightAngle(double a) { return NormalizeAngle(IsUprightAngle(a) ? a : a + kPi); }

int AngleQuadrant(double a)
{
    const double b = NormalizeAngle(a);
    if (b < kHalfPi) return 0;
    if (b < kPi) return 1;
    if (b < 1.5 * kPi) return 2;
    return 3;
}

int ArcSegmentCount(double sweep, int k)
{
    if (k < 1) return static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(k)), kMaxArcSegments));
    if (!std::isfinite(sweep)) return 0;
    const double q = std::fabs(sweep) / kTwoPi * k;
    if (q >= kMaxArcSegments) return kMaxArcSegments;
    int n = static_cast<int>(q);
    if (std::fabs(std::fabs(sweep) - kTwoPi / k * n) > kGeoTolerance) ++n;
    return std::min(n, kMaxArcSegments);
}

void Swap(double& a, double& b) { std::swap(a, b); }
void Swap(int32_t& a, int32_t& b) { std::swap(a, b); }
void Swap(unsigned char& a, unsigned char& b) { std::swap(a, b); }

void SortPair(double& a, double& b)
{
    if (a > b) std::swap(a, b);
}
void SortPair(int32_t& a, int32_t& b)
{
    if (a > b) std::swap(a, b);
}
void SortPairDescending(double& a, double& b)
{
    if (a < b) std::swap(a, b);
}
void SortPairDescending(int32_t& a, int32_t& b)
{
    if (a < b) std::swap(a, b);
}

void ShellSort(double* values, int n, int ascending) { shell_sort(values, n, ascending); }
void ShellSort(int32_t* values, int n, int ascending) { shell_sort(values, n, ascending); }

int SolveCubic(double a, double b, double c, double d, double roots[3])
{
    if (std::fabs(a) > kGeoTolerance) {
        const double B = b / a, C = c / a, D = d / a;
        const double p = C - B * B / 3;
        const double q = D + 2 * B * B * B / 27 - B * C / 3;
        const double disc = p * p * p / 27 + q * q / 4;
        if (disc < 0) {
            // Rounding can take the cosine a hair outside [-1, 1].
            const double phi = std::acos(std::clamp((-q / 2) / std::sqrt(std::fabs(p * p * p) / 27), -1.0, 1.0));
            const double m = 2 * std::sqrt(std::fabs(p) / 3);
            roots[0] = m * std::cos(phi / 3) - B / 3;
            roots[1] = -m * std::cos(phi / 3 - kPi / 3) - B / 3;
            roots[2] = -m * std::cos(phi / 3 + kPi / 3) - B / 3;
            return 3;
        }
        if (disc == 0) {
            const double u = std::cbrt(-q / 2);
            roots[0] = 2 * u - B / 3;
            roots[1] = roots[2] = -u - B / 3;
            return 3;
        }
        roots[0] = std::cbrt(-q / 2 + std::sqrt(disc)) + std::cbrt(-q / 2 - std::sqrt(disc)) - B / 3;
        return 1;
    }
    if (std::fabs(b) > kGeoTolerance) {
        const double P = c / b, Q = d / b;
        const double r = P * P / 4 - Q;
        if (r < 0) return 0;
        roots[0] = -P / 2 + std::sqrt(r);
        roots[1] = -P / 2 - std::sqrt(r);
        return 2;
    }
    if (std::fabs(c) > kGeoTolerance) {
        roots[0] = -d / c;
        return 1;
    }
    return 0;
}

const CGeoPlacement& WorldXY()
{
    static const CGeoPlacement placement(0, CGeoPoint(0, 0, 0));
    return placement;
}

const CGeoPlacement& WorldZX()
{
    static const CGeoPlacement placement(1, CGeoPoint(0, 0, 0));
    return placement;
}

const CGeoPlacement& WorldYZ()
{
    static const CGeoPlacement placement(2, CGeoPoint(0, 0, 0));
    return placement;
}

const CGeoPoint& WorldOrigin()
{
    static const CGeoPoint origin(0, 0, 0);
    return origin;
}

const CGeoPlacement& NullPlacement()
{
    static const CGeoPlacement placement(WorldOrigin(), WorldOrigin(), WorldOrigin());
    return placement;
}

const CGeoLine& NullLine()
{
    static const CGeoLine line(WorldOrigin(), WorldOrigin());
    return line;
}

}  // namespace geo
