#include "zustands_linie.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "statics_helpers.h"

namespace {

constexpr int32_t kInitialCapacity = 50;
constexpr int32_t kCapacityStep = 10;
// Sentinels of an empty line, and the start values of a recomputation.
constexpr double kEmptyZmax = -999999.0, kEmptyZmin = 999999.0;
constexpr double kEmptyX = 999999.9;
constexpr double kSortZmax = -9999999.0, kSortZmin = 9999999.0;
constexpr double kScanX = 0.001;
constexpr double kScanZFactor = 0.001;
constexpr double kSmallExtremeFactor = 0.01;
constexpr double kJumpFactor = 0.03;

}  // namespace

ZustandsLinie::ZustandsLinie() { Reset(); }

int32_t ZustandsLinie::Reset()
{
    n_ = 0;
    capacity_ = kInitialCapacity;
    x_.assign(kInitialCapacity, 0.0);
    z_.assign(kInitialCapacity, 0.0);
    used = false;
    Zmax = kEmptyZmax, Zmin = kEmptyZmin;
    xZmax = -kEmptyX, xZmin = kEmptyX;
    xLargest = -kEmptyX, xSmallest = kEmptyX;
    iZmax = iZmin = -1;
    return 1;
}

int32_t ZustandsLinie::SetAt(int32_t i, double x, double z)
{
    if (i < 0) return 0;
    while (i >= capacity_) {
        capacity_ += kCapacityStep;
        x_.resize(static_cast<size_t>(capacity_), 0.0);
        z_.resize(static_cast<size_t>(capacity_), 0.0);
    }
    if (i >= n_) n_ = i + 1;
    x_[static_cast<size_t>(i)] = x;
    z_[static_cast<size_t>(i)] = z;
    if (z >= Zmax) Zmax = z, iZmax = i, xZmax = x;
    if (z <= Zmin) Zmin = z, iZmin = i, xZmin = x;
    if (x >= xLargest) xLargest = x;
    if (x <= xSmallest) xSmallest = x;
    used = true;
    return 1;
}

void ZustandsLinie::SetZ(double x, double z, bool search, double tol)
{
    const int32_t k = search ? FindX(x, tol) : -1;
    SetAt(k >= 0 ? k : n_, x, z);
}

int32_t ZustandsLinie::FindX(double x, double tol) const
{
    for (int32_t i = 0; i < n_; ++i)
        if (x_[static_cast<size_t>(i)] - tol <= x && x <= x_[static_cast<size_t>(i)] + tol) return i;
    return -1;
}

double ZustandsLinie::GetX(int32_t i) const { return IsIndex(i) ? x_[static_cast<size_t>(i)] : 0.0; }
double ZustandsLinie::GetZ(int32_t i) const { return IsIndex(i) ? z_[static_cast<size_t>(i)] : 0.0; }

void ZustandsLinie::recompute_extremes()
{
    Zmax = kSortZmax, Zmin = kSortZmin;
    for (int32_t j = 0; j < n_; ++j) {
        const double z = z_[static_cast<size_t>(j)], x = x_[static_cast<size_t>(j)];
        if (z >= Zmax) Zmax = z, iZmax = j, xZmax = x;
        if (z <= Zmin) Zmin = z, iZmin = j, xZmin = x;
    }
}

int32_t ZustandsLinie::Sort()
{
    // By x, at equal x by z; stable, so that equal points keep their order.
    auto before = [this](int32_t a, int32_t b) {
        const double xa = x_[static_cast<size_t>(a)], xb = x_[static_cast<size_t>(b)];
        if (xa != xb) return xa < xb;
        return z_[static_cast<size_t>(a)] < z_[static_cast<size_t>(b)];
    };
    // A line is mostly filled in order and sorted again by every search: only
    // a line out of order is rearranged.
    bool inOrder = true;
    for (int32_t i = 1; i < n_ && inOrder; ++i) inOrder = !before(i, i - 1);
    if (!inOrder) {
        std::vector<int32_t> order(static_cast<size_t>(n_));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), before);
        std::vector<double> xs(x_), zs(z_);
        for (int32_t i = 0; i < n_; ++i) {
            xs[static_cast<size_t>(i)] = x_[static_cast<size_t>(order[static_cast<size_t>(i)])];
            zs[static_cast<size_t>(i)] = z_[static_cast<size_t>(order[static_cast<size_t>(i)])];
        }
        x_.swap(xs);
        z_.swap(zs);
    }
    recompute_extremes();
    return 1;
}

double ZustandsLinie::GetZx(double x)
{
    if (n_ == 0) return 0.0;
    if (x < xSmallest) return z_[0];
    if (x > xLargest) return z_[static_cast<size_t>(n_ - 1)];
    Sort();
    for (int32_t i = 0; i + 1 < n_; ++i) {
        const double x0 = x_[static_cast<size_t>(i)], x1 = x_[static_cast<size_t>(i + 1)];
        if (x0 <= x && x <= x1) {
            const double z0 = z_[static_cast<size_t>(i)], z1 = z_[static_cast<size_t>(i + 1)];
            return x1 - x0 == 0 ? z0 : z0 + (z1 - z0) * (x - x0) / (x1 - x0);
        }
    }
    for (int32_t i = 0; i + 1 < n_; ++i)
        if (IsGleichRel(x_[static_cast<size_t>(i)], x_[static_cast<size_t>(i + 1)]) &&
            IsGleichRel(x, x_[static_cast<size_t>(i)]))
            return z_[static_cast<size_t>(i)];
    return 0.0;
}

int32_t ZustandsLinie::IsGleich(ZustandsLinie& other) const
{
    for (int32_t i = 0; i < n_; ++i)
        if (!IsGleichRelTol(z_[static_cast<size_t>(i)], other.GetZx(x_[static_cast<size_t>(i)]), 0.001)) return 0;
    return 1;
}

int32_t ZustandsLinie::Komprimiere()
{
    Sort();
    // A point that repeats its predecessor (x and z within the tolerance) goes;
    // the points kept move to the front in place.
    int32_t m = 0;
    double previousX = 0.0, previousZ = 0.0;
    for (int32_t j = 0; j < n_; ++j) {
        const double x = x_[static_cast<size_t>(j)], z = z_[static_cast<size_t>(j)];
        const bool repeat = j > 0 && IsGleichRelTol(previousX, x, 0.001) && IsGleichRelTol(previousZ, z, 0.001);
        previousX = x;
        previousZ = z;
        if (repeat) continue;
        x_[static_cast<size_t>(m)] = x;
        z_[static_cast<size_t>(m)] = z;
        ++m;
    }
    // A zero at either end standing at the x of its neighbour goes too.
    if (m >= 2) {
        const bool dropFirst = IsGleichRelTol(x_[0], x_[1], 0.001) && std::fabs(z_[0]) < 0.001;
        const auto last = static_cast<size_t>(m - 1);
        const bool dropLast = IsGleichRelTol(x_[last - 1], x_[last], 0.001) && std::fabs(z_[last]) < 0.001;
        if (dropLast) --m;
        if (dropFirst) {
            std::copy(x_.begin() + 1, x_.begin() + m, x_.begin());
            std::copy(z_.begin() + 1, z_.begin() + m, z_.begin());
            --m;
        }
    }
    n_ = m;
    std::fill(x_.begin() + m, x_.end(), 0.0);
    std::fill(z_.begin() + m, z_.end(), 0.0);
    recompute_extremes();
    return n_;
}

int32_t ZustandsLinie::SucheExtremwert(int32_t a, int32_t type, int32_t direction, int32_t kind)
{
    if (type == 4) return jump_search(a, direction);
    return extreme_in_windows(a, type, direction, kind);
}

int32_t ZustandsLinie::extreme_in_windows(int32_t a, int32_t type, int32_t direction, int32_t kind)
{
    Sort();
    const int32_t s = direction == 2 ? -1 : 1;
    const double tz = kScanZFactor * std::max(std::fabs(Zmax), std::fabs(Zmin));
    auto stops = [&](double dx, double dz) {
        if (kind == 1) return dx > kScanX || dz > tz;
        if (kind == 2) return dx > kScanX && dz > tz;
        return false;
    };
    const double zbig = std::fabs(Zmax) > std::fabs(Zmin) ? Zmax : Zmin;
    int32_t h0 = a, m = a + s, t0 = a + 2 * s;
    while (IsIndex(m)) {
        bool skip = GetZ(h0) == GetZ(m) && IsIndex(t0);
        if (!skip) {
            int32_t h = h0;
            while (!stops(std::fabs(GetX(m) - GetX(h)), std::fabs(GetZ(m) - GetZ(h))) && IsIndex(h - s)) h -= s;
            int32_t t = t0;
            while (!stops(std::fabs(GetX(t) - GetX(m)), std::fabs(GetZ(t) - GetZ(m))) && IsIndex(t + s)) t += s;
            const double zm = GetZ(m);
            bool taken = false;
            const bool hv = IsIndex(h), tv = IsIndex(t);
            auto beats = [&](double other) { return type == 1 ? zm > other : type == 2 ? zm < other : false; };
            if (hv && tv)
                taken = beats(GetZ(h)) && beats(GetZ(t));
            else if (tv)
                taken = beats(GetZ(t));
            else if (hv)
                taken = beats(GetZ(h));
            if (taken && std::fabs(zm) <= kSmallExtremeFactor * std::fabs(zbig)) taken = false;
            if (taken) return m;
        }
        h0 = m, m = t0, t0 += s;
    }
    if (a == -1) {
        if (type == 1 && std::fabs(Zmax) > 0.0001) return iZmax;
        if (type == 2 && std::fabs(Zmin) > 0.0001) return iZmin;
    }
    return -1;
}

int32_t ZustandsLinie::jump_search(int32_t a, int32_t direction)
{
    Sort();
    const int32_t s = direction == 2 ? -1 : 1;
    const double tj = kJumpFactor * std::max(std::fabs(Zmax), std::fabs(Zmin));
    int32_t m = a + s, p = a;
    if (!IsIndex(p) && IsIndex(m) && std::fabs(GetZ(m)) > tj) return m;
    while (IsIndex(m)) {
        if (IsIndex(p) && std::fabs(GetZ(m) - GetZ(p)) > tj && std::fabs(GetZ(m)) > tj) return m;
        p = m, m += s;
    }
    return -1;
}

int32_t ZustandsLinie::Dump(std::FILE* file, const char* name) const
{
    if (!file) return 1;
    std::fprintf(file, "\n ZustandsLinie.Dump   \n");
    std::fprintf(file, "%s, used=%d \n", name ? name : "", used ? 1 : 0);
    std::fprintf(file, "iZmax =%3d     xZmax =%8.3f      Zmax =%12.4f   \n", iZmax, xZmax, Zmax);
    std::fprintf(file, "iZmin =%3d     xZmin =%8.3f      Zmin =%12.4f   \n", iZmin, xZmin, Zmin);
    for (int32_t i = 0; i < n_; ++i)
        std::fprintf(file, "i=%3d    x =%8.3f    Z =%12.5f  \n", i, x_[static_cast<size_t>(i)],
                     z_[static_cast<size_t>(i)]);
    return 1;
}

int compare_extreme_marks(const void* a, const void* b)
{
    const double xa = static_cast<const ExtremeMark*>(a)->x, xb = static_cast<const ExtremeMark*>(b)->x;
    return xa < xb ? -1 : xa > xb ? 1 : 0;
}
