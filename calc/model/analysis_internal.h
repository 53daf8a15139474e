// Helpers shared by the analysis source files of the beam model (not for other folders).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "analysis.h"
#include "ftnrt.h"

// Model record n of the frame solver's record file; false when it cannot be read.
bool read_model_record(int32_t n, ftn::Record& rec);
// The same, stopping the run when the record cannot be read.
ftn::Record model_record(int32_t n);

// Sum over the terms of combination c of f * value(lc) * psi, f by the arrangement text.
template <typename Value>
float combination_sum(int32_t c, const char text[ARRANGEMENT_LEN], Value value)
{
    const Lastdaten& L = LASTDATEN;
    float sum = 0.0f;
    if (c < 1 || c > MAX_COMBINATIONS) return sum;
    for (int32_t t = 1; t <= L.NKOMBLF[c] && t <= MAX_TERMS; ++t) {
        const int32_t lc = L.KOMBLF[t][c];
        if (lc < 1 || lc > ARRANGEMENT_LEN) continue;
        const float f = text[lc - 1] == '1' ? L.KOMBGSUP[t][c] : L.KOMBGINF[t][c];
        sum += f * value(lc) * L.KOMBPSI[t][c];
    }
    return sum;
}

// Upper and lower sum of one combination: each term takes the factor that raises the
// upper sum (KOMBGSUP on a positive value, KOMBGINF on a negative one) and the other for
// the lower sum. The texts hold '1' where the upper factor is taken, '0' elsewhere.
struct CombinationBounds {
    float upper = 0.0f, lower = 0.0f;
    char upperText[ARRANGEMENT_LEN], lowerText[ARRANGEMENT_LEN];
};

template <typename Value>
CombinationBounds combination_bounds(int32_t c, Value value)
{
    const Lastdaten& L = LASTDATEN;
    CombinationBounds b;
    std::memset(b.upperText, '0', ARRANGEMENT_LEN);
    std::memset(b.lowerText, '0', ARRANGEMENT_LEN);
    for (int32_t t = 1; t <= L.NKOMBLF[c] && t <= MAX_TERMS; ++t) {
        const int32_t lc = L.KOMBLF[t][c];
        if (lc < 1 || lc > ARRANGEMENT_LEN) continue;
        const float v = value(lc);
        const float psi = L.KOMBPSI[t][c];
        const bool positive = v >= 0.0f;
        b.upper += (positive ? L.KOMBGSUP[t][c] : L.KOMBGINF[t][c]) * v * psi;
        b.lower += (positive ? L.KOMBGINF[t][c] : L.KOMBGSUP[t][c]) * v * psi;
        b.upperText[lc - 1] = positive ? '1' : '0';
        b.lowerText[lc - 1] = positive ? '0' : '1';
    }
    return b;
}

// The upper and lower sums of combination_bounds without the texts, for searches that
// need the texts of the combination they take only.
struct CombinationSums {
    float upper = 0.0f, lower = 0.0f;
};

template <typename Value>
CombinationSums combination_sums(int32_t c, Value value)
{
    const Lastdaten& L = LASTDATEN;
    CombinationSums b;
    for (int32_t t = 1; t <= L.NKOMBLF[c] && t <= MAX_TERMS; ++t) {
        const int32_t lc = L.KOMBLF[t][c];
        if (lc < 1 || lc > ARRANGEMENT_LEN) continue;
        const float v = value(lc);
        const float psi = L.KOMBPSI[t][c];
        const bool positive = v >= 0.0f;
        b.upper += (positive ? L.KOMBGSUP[t][c] : L.KOMBGINF[t][c]) * v * psi;
        b.lower += (positive ? L.KOMBGINF[t][c] : L.KOMBGSUP[t][c]) * v * psi;
    }
    return b;
}

// The value of each load case, computed on first use. The combinations of a situation
// share their load cases: an extreme over them evaluates each load case once, not once
// per term of every combination. Pass it by reference so that the cache is shared.
template <typename Value>
class LoadCaseValues {
public:
    explicit LoadCaseValues(Value value) : value_(value) {}
    float operator()(int32_t a)
    {
        if (a < 1 || a > MAX_LOAD_CASES) return value_(a);
        const std::size_t i = std::size_t(a);
        if (!known_[i]) {
            values_[i] = value_(a);
            known_[i] = true;
        }
        return values_[i];
    }

private:
    Value value_;
    std::array<float, MAX_LOAD_CASES + 1> values_{};
    std::array<bool, MAX_LOAD_CASES + 1> known_{};
};

// Climate set (1 WINDMAX, 2 WINDMIN, 3 SCHNEEMAX, 4 SCHNEEMIN) of load case a, 0 when
// the load case does not belong to a climate action.
int32_t climate_set(int32_t a);

// Per-load-case moment and shear at x of span s (end values from the frame results).
float load_case_moment(int32_t s, int32_t a, float x);
float load_case_shear(int32_t s, int32_t a, float x);
// Slot numbers (in the load tables of one span) of the line loads, point loads and point
// moments of one load case, in slot order.
struct LoadSlots {
    std::span<const int32_t> lines, points, moments;
};

// The loads of span s sorted by load case once, for evaluating the load-case moments and
// shears at many places of the span: the same values as load_case_moment and
// load_case_shear (FELDMX and FELDQX with the length L), without a scan of the span's
// whole load table per evaluation. It reads the load tables when it is made: make it anew
// after they change.
class SpanLoadCases {
public:
    explicit SpanLoadCases(int32_t s);
    SpanLoadCases(int32_t s, float L);
    float moment(int32_t a, float x) const
    {
        if (a < 1 || a > MAX_LOAD_CASES) return moment_of_case(a, x);
        const Case& c = cases_[std::size_t(a)];
        return moment(a, x, c.leftMoment, c.rightMoment);
    }
    // The moment with the end moments ML and MR in place of the load case's own.
    float moment(int32_t a, float x, float ML, float MR) const
    {
        // A load case without loads of its own on the span: the line between its end
        // moments.
        if (a >= 1 && a <= MAX_LOAD_CASES && valid_) {
            const Case& c = cases_[std::size_t(a)];
            if (c.climate == 0 && c.lines == 0 && c.points == 0 && c.moments == 0 && !(x < 0.0f || x > length_))
                return 0.0f + ML + (MR - ML) * x / length_;
        }
        return moment_of_case(a, x, ML, MR);
    }
    float shear(int32_t a, float x) const
    {
        // A load case without loads of its own on the span (no climate action either)
        // carries its left end shear through the span: the searches of the largest span
        // moment ask for it at hundreds of places per term.
        if (a >= 1 && a <= MAX_LOAD_CASES && valid_) {
            const Case& c = cases_[std::size_t(a)];
            if (c.climate == 0 && c.lines == 0 && c.points == 0 && !(x < 0.0f || x > length_))
                return 0.0f + c.leftShear;
        }
        return shear_of_case(a, x);
    }

private:
    float shear_of_case(int32_t a, float x) const;
    float moment_of_case(int32_t a, float x) const;
    float moment_of_case(int32_t a, float x, float ML, float MR) const;

    // What one load case needs at every evaluation, read once.
    struct Case {
        int32_t climate = 0;
        float leftMoment = 0.0f, rightMoment = 0.0f, leftShear = 0.0f;
        std::size_t first = 0, lines = 0, points = 0, moments = 0;
    };
    LoadSlots slots(const Case& c) const
    {
        const int32_t* p = slots_.data() + c.first;
        return {{p, c.lines}, {p + c.lines, c.points}, {p + c.lines + c.points, c.moments}};
    }

    int32_t s_;
    float length_;
    bool valid_ = false;
    float offset_ = 0.0f;
    std::vector<int32_t> slots_;
    std::array<Case, MAX_LOAD_CASES + 1> cases_{};
};

// Torsion moment of load case lc at point i of span s (as KOMBMTX takes it).
float load_case_torsion(int32_t s, int32_t i, int32_t lc);

// Envelopes of moment and shear at point i of span s over the ultimate combinations,
// stored in EXTREMWERTE (the largest moment too when withMaximum).
void point_envelope(int32_t s, int32_t i, bool withMaximum);

// One line of the diagnostic listing (best effort).
void analysis_listing(const std::string& line);
