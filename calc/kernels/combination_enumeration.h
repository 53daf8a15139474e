// Variants of a load combination: each of its n variable load cases acts or
// not, so a combination stands for 2^n variants, numbered 1 .. 2^n.
#pragma once
#include <cstdint>

// Largest number of variable load cases whose variants can be enumerated:
// the variant number is a signed 32-bit integer.
inline constexpr int32_t kMaxCombinationTerms = 30;

// Number of variants 2^n of a combination with n terms, in 64-bit arithmetic
// so that counts over many combinations can be summed without overflow;
// -1 when n is negative or above kMaxCombinationTerms (refused).
int64_t combination_variant_count(int32_t n);

// Status of FINDE_KOMB_I1.
inline constexpr int32_t kCombinationOk = 0;
inline constexpr int32_t kCombinationRefused = 1;  // n outside 0..30 or k outside 1..2^n

// Pattern of variant k of n terms: flags[0..n-1] = 1 when the load case acts,
// 0 when not. Variant 1 has all flags 1, variant 2^n all 0; flags[0] changes
// slowest. Flags beyond n are left alone. spare is not read. A refused call
// writes nothing.
int32_t FINDE_KOMB_I1(const int32_t& n, const int32_t& k, uint8_t* flags, const void* spare = nullptr);
