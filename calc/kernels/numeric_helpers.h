// Small comparison, swap and rounding routines of the calculation code.
//
// Conventions: REAL is float, INTEGER is int32_t, LOGICAL is int32_t with
// true = -1 (all bits set) and false = 0. Every argument is taken by
// reference; only SWAP and SWAPINT change their arguments.
#pragma once
#include <cstdint>

using Logical = int32_t;
inline constexpr Logical kTrue = -1;
inline constexpr Logical kFalse = 0;

void SWAP(float& a, float& b);
void SWAPINT(int32_t& i, int32_t& j);

// a and b approximately equal within the ratio band [min(t, 1/t), max(t, 1/t)];
// a value within about 1 - hi .. 1 - lo of zero counts as equal to zero.
Logical CIRCA1(const float& a, const float& b, const float& t);
// CIRCA1 with the tolerance 0.9999.
Logical CIRCA(const float& a, const float& b);
// abs(a - b) <= abs(tol).
Logical CIRCA2(const float& a, const float& b, const float& tol);

// x rounded to n decimals as fixed-point output with n decimals prints it.
// n is clamped to 0..5; a value too large for a 20-character field is
// returned unchanged.
float RUNDEN(const float& x, const int32_t& n);
// x truncated toward zero to n decimals.
float AB_RUNDEN(const float& x, const int32_t& n);
