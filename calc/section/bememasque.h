// General cross-section design: biaxial bending with axial force on a
// general reinforced-concrete section (export BEMEMASQUE, also answered as
// "_BEMEMASQUE@16" through LINTRA_FindExport).
//
// Both records are flat sequences of 32-bit words numbered from 1, each word
// a signed integer or a single-precision real. The helpers below read and
// write a word by its number without type punning.
//
// Units in the records: lengths cm, areas cm2, strengths MN/m2, strains per
// mille (compression negative), forces kN (tension positive), moments kNm.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

template <int Words>
struct MasqueWords {
    std::uint32_t word[Words];  // word[0] is word 1

    std::int32_t int_word(int n) const
    {
        std::int32_t v;
        std::memcpy(&v, &word[n - 1], 4);
        return v;
    }
    float real_word(int n) const
    {
        float v;
        std::memcpy(&v, &word[n - 1], 4);
        return v;
    }
    void SetInt(int n, std::int32_t v) { std::memcpy(&word[n - 1], &v, 4); }
    void set_real(int n, float v) { std::memcpy(&word[n - 1], &v, 4); }
};

struct MASQPAR : MasqueWords<674> {};
static_assert(sizeof(MASQPAR) == 674 * 4);

struct MASQERG : MasqueWords<19> {};
static_assert(sizeof(MASQERG) == 19 * 4);
static_assert(std::is_standard_layout_v<MASQPAR> && std::is_trivially_copyable_v<MASQPAR>);
static_assert(std::is_standard_layout_v<MASQERG> && std::is_trivially_copyable_v<MASQERG>);

// Word numbers of MASQPAR.
enum MasqParWord : int {
    MASQPAR_NORM = 1,       // int: design-code selector of the caller (stored, no effect)
    MASQPAR_TASK = 3,       // int: 1 design of the ratio, 2 strain state, 3 safety factor
    MASQPAR_GROUPFORM = 4,  // int: 1 five groups, otherwise two groups
    MASQPAR_GAMMA = 5,      // real: required safety factor (0: strain-dependent rule)
    MASQPAR_LINE1 = 6,      // 6 reals per line record: f, eps.c, eps.u, eps.t, eps.V, exponent
    MASQPAR_LINE2 = 12,
    MASQPAR_LINE3 = 18,
    MASQPAR_LINE4 = 24,
    MASQPAR_LINE5 = 30,
    MASQPAR_LINE6 = 36,
    MASQPAR_N = 42,        // real kN
    MASQPAR_MY = 43,       // real kNm
    MASQPAR_MZ = 44,       // real kNm
    MASQPAR_TYPE = 45,     // int: 0 points, 1..7 standard shapes
    MASQPAR_ARRANGE = 46,  // int: bar arrangement 0, 1, 2
    MASQPAR_NF = 47,       // int
    MASQPAR_NS = 48,       // int
    MASQPAR_WF = 49,       // real
    MASQPAR_WS = 50,       // real
    MASQPAR_P1 = 51,       // reals p1..p8 [cm] in words 51..58
    MASQPAR_D1 = 60,       // real cm: bar axes from the face z = 0
    MASQPAR_D2 = 61,       // real cm: bar axes from the face z = h
    MASQPAR_CL = 62,       // real cm
    MASQPAR_CR = 63,       // real cm
    MASQPAR_A1 = 64,       // real cm2: bars of the face z = h
    MASQPAR_A2 = 65,       // real cm2: bars of the face z = 0
    MASQPAR_MUEMIN = 66,   // real %
    MASQPAR_MUEMAX = 67,   // real %
    MASQPAR_IKONV = 68,    // int: 1 accepts a non-converged iteration
    MASQPAR_NPTS = 69,     // ints 69, 70: points of groups 1 and 2 (type 0)
    MASQPAR_LINEIDX = 71,  // ints 71, 72
    MASQPAR_MIRROR = 73,   // ints 73, 74
    MASQPAR_Y = 75,        // reals: group 1 in 75..174, group 2 in 175..274 [cm]
    MASQPAR_Z = 275,       // reals: 275..374, 375..474 [cm]
    MASQPAR_AREA = 475,    // reals: 475..574, 575..674 [cm2]
};

// Word numbers of MASQERG.
enum MasqErgWord : int {
    MASQERG_STATUS = 1,   // int: 0 done, 1 incomplete, 2 no bars, 3 above max ratio,
                          // 4 not converged, 5 concrete area <= 0, 7 not a number, 99 too many points
    MASQERG_ARRANGE = 2,  // int
    MASQERG_AC = 3,       // real m2: area of group 1
    MASQERG_AS = 4,       // real cm2
    MASQERG_MUE = 5,      // real %
    MASQERG_GAMMA = 6,
    MASQERG_DMDK = 7,
    MASQERG_ALFM = 8,
    MASQERG_ALFK = 9,
    MASQERG_ALF0 = 10,
    MASQERG_Y0 = 11,
    MASQERG_Z0 = 12,
    MASQERG_DEPSDY = 13,
    MASQERG_DEPSDZ = 14,
    MASQERG_EPS0 = 15,
    MASQERG_EPS1B = 16,
    MASQERG_EPS2B = 17,
    MASQERG_EPS2S = 18,
    MASQERG_LEVER = 19,  // real cm
};

// unit and printFlag are never dereferenced: callers may pass plain numbers.
// param is read and written (eps.u of line records 2..6 capped at 5.0);
// result is written. One call at a time per process.
extern "C" void BEMEMASQUE(const std::int32_t* unit, const std::int32_t* printFlag, MASQPAR* param, MASQERG* result);
