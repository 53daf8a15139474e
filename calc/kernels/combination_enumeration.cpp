#include "combination_enumeration.h"

int64_t combination_variant_count(int32_t n)
{
    if (n < 0 || n > kMaxCombinationTerms) return -1;
    return int64_t{1} << n;
}

int32_t FINDE_KOMB_I1(const int32_t& n, const int32_t& k, uint8_t* flags, const void* /*spare*/)
{
    const int64_t count = combination_variant_count(n);
    if (count < 0 || flags == nullptr || k < 1 || k > count) return kCombinationRefused;
    // Variant k: the load case j acts exactly when bit n - j of k - 1 is 0
    // (the blocks of the variants halve from level to level).
    const uint64_t index = static_cast<uint64_t>(k) - 1;
    for (int32_t j = 1; j <= n; ++j) {
        flags[j - 1] = ((index >> (n - j)) & 1u) ? 0 : 1;
    }
    return kCombinationOk;
}
