// Units of the run's files (EINHEITEN), the run initialisation INIZELM and
// the record of the transfer file (written by the model, WriteTransferFile).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct Einheiten {
    int32_t ng1 = 20;        // "NG1_HNeu.TMP"; the transfer file's unit (352) from Phase 5 on
    int32_t ng5 = 5;         // "NG5_HNeu.TMP"
    int32_t ng7 = 6;         // "NG7_HNeu.TMP"
    int32_t ng8 = 8;         // assigned, never opened
    int32_t last = 3;        // load routines' own files
    int32_t unit4 = 4;       // assigned, never opened
    int32_t nul = 26;        // null listing
    int32_t zelmlast = 9;    // "ZELMLAST.TMP"
    int32_t unit13 = 13;     // assigned, never opened
    int32_t listing = 10;    // diagnostic listing
    int32_t unit11 = 11;     // assigned, never opened
    int32_t iund = 14;       // "IUND_HNeu.TMP"
    int32_t unit15 = 15;     // assigned, never opened
    std::array<char, 256> transferName{};       // document name + ".kvc", blank-padded
    std::array<int16_t, 20> firstRecord{};      // first point record of each span
    std::array<int16_t, 20> endRecord{};        // one past the last point record (same in every entry)
};
extern Einheiten EINHEITEN;

constexpr int32_t TRANSFER_UNIT = 352;
constexpr int32_t TRANSFER_RECORD_LENGTH = 256;

// Unit numbers, transfer-file name, listings and scratch files of a run.
void INIZELM();

// Opens a direct-access file for replacement; kBadUnit for a blank name.
int OpenDirect(int unit, std::string_view name, int recl);

// One point record of the transfer file (176 bytes, little-endian).
#pragma pack(push, 1)
struct UEBERGABESATZ {
    int16_t span;            // 0
    int16_t point;           // 2: position in ascending order within the span
    float x;                 // 4: from the span's left support, m
    char xkenn[10];          // 8: point-kind text
    char zero18[2];          // 18
    float mmax;              // 20
    float mmin;              // 24
    float qmax;              // 28
    float qmin;              // 32
    float qbem;              // 36
    float kzMmax;            // 40
    float kzMmin;            // 44
    float design48[5];       // 48: Aso, Asu, asb_mind, asb_voll, asb_erf
    char zero68[4];          // 68
    float bwd2;              // 72
    float bwd1;              // 76
    float topOffset;         // 80
    int16_t sectionKind;     // 84
    char zero86[2];          // 86
    float dims[9];           // 88: m1..m9 (kind 1: m5 = variant flag)
    float depth;             // 124
    float area;              // 128
    float bwas2;             // 132
    float design136[2];      // 136
    float bwas1;             // 144
    float design148[2];      // 148
    char zero156[20];        // 156
};
#pragma pack(pop)
static_assert(sizeof(UEBERGABESATZ) == 176);
static_assert(offsetof(UEBERGABESATZ, xkenn) == 8);
static_assert(offsetof(UEBERGABESATZ, qmax) == 28);
static_assert(offsetof(UEBERGABESATZ, design48) == 48);
static_assert(offsetof(UEBERGABESATZ, bwd2) == 72);
static_assert(offsetof(UEBERGABESATZ, sectionKind) == 84);
static_assert(offsetof(UEBERGABESATZ, dims) == 88);
static_assert(offsetof(UEBERGABESATZ, depth) == 124);
static_assert(offsetof(UEBERGABESATZ, bwas2) == 132);
static_assert(offsetof(UEBERGABESATZ, bwas1) == 144);
static_assert(offsetof(UEBERGABESATZ, zero156) == 156);
