// The continuous beam: n spans on n + 1 supports, loads along the whole beam,
// support moments by the three-moment equations (or fixed-end moments when
// every support is fixed) and the end shears of every span per load case.
#pragma once

#include <cstdint>
#include <vector>

#include "c1feld.h"

class C1Traeger {
public:
    C1Traeger();
    virtual ~C1Traeger() = default;
    C1Traeger(const C1Traeger&) = default;
    C1Traeger& operator=(const C1Traeger&) = default;

    int32_t SetnFeld(int32_t n);
    int32_t GetnFeld() const { return n_; }
    C1Feld& span_at(int32_t i) { return spans_[static_cast<size_t>(i)]; }
    const C1Feld& span_at(int32_t i) const { return spans_[static_cast<size_t>(i)]; }
    C1LastListen& load_lists() { return loads_; }

    double CalcFeldKoordinaten();
    virtual int32_t SammleLastfaelle(int32_t& highest);
    int32_t Calc();
    int32_t CalcStuetzmomente(int32_t lf);
    int32_t CalcEinspannmomente(int32_t lf);
    double CalcEinspanngradFromCM(bool first, double cm) const;
    int32_t LastImFeld(int32_t j, double a, double b, double& localStart, double& localEnd) const;
    int32_t TrapezImFeld(int32_t j, double a, double b, double va, double vb, double& vStart, double& vEnd) const;
    int32_t FindFeldX(double x, int32_t& span, double& localX) const;
    int32_t GetMaxLastfall() const;
    double CalcMx(int32_t lf, double x) const;
    double CalcQx(int32_t lf, double x) const;
    double CalcNx(int32_t lf, double x) const;
    double CalcA(int32_t lf, int32_t i) const;
    double CalcMA(int32_t lf, int32_t i) const;

    double E = 0.0;
    double springFirst = 0.0, springLast = 0.0;
    bool allFixed = false;
    int32_t startCode = 0, endCode = 0;
    double totalLength = 0.0;
    // Load cases of the last Calc whose iteration did not converge.
    const std::vector<int32_t>& unconverged_cases() const { return unconverged_; }

private:
    // Where a query at x along the beam falls, and whether the load case may be read.
    bool locate(int32_t lf, double x, int32_t& span, double& local) const;
    void extend_by_springs(double le1, double len, bool springAtFirst, bool springAtLast);
    int32_t solve_three_moments(int32_t lf, std::vector<double>& m) const;

    std::vector<C1Feld> spans_;
    C1LastListen loads_;
    int32_t n_ = 0;
    std::vector<double> lengths_, starts_, ends_;
    std::vector<int32_t> unconverged_;
};
