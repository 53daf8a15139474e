// A sampled function Z(x) along a member or a beam with its running extremes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class ZustandsLinie {
public:
    ZustandsLinie();

    int32_t Reset();
    int32_t SetAt(int32_t i, double x, double z);
    void SetZ(double x, double z, bool search, double tol);
    int32_t FindX(double x, double tol) const;
    double GetX(int32_t i) const;
    double GetZ(int32_t i) const;
    double GetZx(double x);
    int32_t IsIndex(int32_t i) const { return i >= 0 && i < n_ ? 1 : 0; }
    int32_t IsUsed() const { return n_ > 0 ? 1 : 0; }
    int32_t IsGleich(ZustandsLinie& other) const;
    int32_t Sort();
    int32_t Komprimiere();
    int32_t SucheExtremwert(int32_t a, int32_t type, int32_t direction, int32_t kind);
    int32_t Dump(std::FILE* file, const char* name) const;

    int32_t point_count() const { return n_; }
    int32_t capacity() const { return capacity_; }
    bool used = false;
    double Zmax, Zmin, xZmax, xZmin, xLargest, xSmallest;
    int32_t iZmax, iZmin;

private:
    void recompute_extremes();
    int32_t extreme_in_windows(int32_t a, int32_t type, int32_t direction, int32_t kind);
    int32_t jump_search(int32_t a, int32_t direction);

    int32_t n_ = 0;
    int32_t capacity_ = 0;
    std::vector<double> x_, z_;
};

// Sorts extreme-point marks of the drawings by their scaled x (second field).
struct ExtremeMark {
    int32_t index;
    double x;
};
int compare_extreme_marks(const void* a, const void* b);
