// The strut-angle search's steps the dominance of a trial rests on.
#include "shear_trial_blocks.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace shear_walk {

namespace {

// Steps of the strut-angle search of procedures 3 and 6 (see shear_strut_bounds.h): the
// search starts at a cotangent that does not grow with E = max(|V|, |V0|) and steps down
// by the float 0.02 (never below 1, unless it starts there) until the struts carry E.
// Every bound below keeps the relative margin of the kernel's own bounds (far beyond its
// single-precision rounding) and 1e-6 a step.
constexpr double kStepMargin = 1.0e-5;
constexpr double kStepLess = double(0.02f) - 1.0e-6, kStepMore = double(0.02f) + 1.0e-6;
// The largest cotangent the search starts at.
constexpr double kLargestStart = 10.0;
// The most times a range of E is halved where its bounds do not decide.
constexpr int32_t kMostHalvings = 24;

// The search's start for E (kN), at most the largest cotangent the search starts at.
double strut_search_start(const ShearStrutSearch& s, double e)
{
    return std::min(shear_strut_search_start(s, e), kLargestStart);
}

}  // namespace

// A lower bound of the number of steps the search took for E where it ended at the strut
// angle thetaDegrees: the k-th cotangent tried is at least the start less k steps, and
// the angle's cotangent is the one tried (unless the flattest strut was taken, which says
// nothing of the steps: then 0). -1 where no bound is known.
int64_t strut_steps_at_least(const ShearStrutSearch& s, double e, float thetaDegrees)
{
    if (!s.usable || s.fixedCot > 0.0 || !(thetaDegrees > 0.01f) || (!s.constantStart && e <= 1.01)) return -1;
    const double cot = 1.0 / std::tan(double(thetaDegrees) * std::numbers::pi / 180.0);
    if (!std::isfinite(cot) || cot >= s.flattestCot * (1.0 - kStepMargin)) return 0;
    const double startLow = strut_search_start(s, e) * (1.0 - kStepMargin) - 1.0e-6;
    const double steps = (startLow - cot * (1.0 + kStepMargin)) / kStepMore;
    return steps <= 0.0 ? 0 : int64_t(std::ceil(steps - 1.0e-6));
}

// Whether no design of the strut search s with E between eLow and eHigh and a design shear
// of at most vHigh (each E at most that of the dominant trial m, each shear at most m's)
// has more stirrups than aswM: where the search takes at most `steps` steps for every E
// of a piece of the range (steps: m's, for m's class, else -1), by the monotony above;
// elsewhere from the piece's lowest cotangent, max(aswMin, V 1000 / (fyd z cot)). Pieces
// that decide neither are halved.
bool dominated_over(const ShearStrutSearch& s, double eLow, double eHigh, double vHigh, int64_t steps, double aswMin,
                    double aswM)
{
    if (!s.usable || !(aswMin <= aswM)) return false;
    const auto bounded = [&](double v, double cot) {
        return cot > 0.0 && std::max(aswMin, v * s.stirrupFactor / cot * (1.0 + kStepMargin)) <= aswM;
    };
    if (s.fixedCot > 0.0) return steps >= 0 || bounded(vHigh, s.fixedCot * (1.0 - kStepMargin));
    struct Piece {
        double a, b;
        int64_t depth;  // no padding: a piece is read back whole right after it is written
    };
    // The pieces still to decide, the last one first: each halving puts two of one more
    // depth in the place of one, so at most one a depth and the first wait.
    std::array<Piece, kMostHalvings + 2> pieces;
    pieces[0] = {eLow, eHigh, 0};
    std::size_t waiting = 1;
    for (int32_t count = 0; waiting > 0; ++count) {
        const Piece p = pieces[--waiting];
        if (count > 256) return false;
        const double v = std::min(vHigh, p.b);
        // Every cotangent tried is at least 1, or the code's smallest where the search
        // starts below 1 (and ends there).
        if (bounded(v, std::min(1.0, s.cotMin) * (1.0 - kStepMargin))) continue;
        const bool nearSwitch = !s.constantStart && p.a <= 1.01;
        const double startHigh =
            nearSwitch ? std::min(s.cotMax, kLargestStart)
                       : std::min(strut_search_start(s, p.a) * (1.0 + kStepMargin) + 1.0e-6, kLargestStart);
        const double startLow = strut_search_start(s, p.b) * (1.0 - kStepMargin) - 1.0e-6;
        // The struts carry the piece's largest E at every cotangent up to `carried`.
        const double r = s.resistance * (1.0 - kStepMargin) / p.b;
        bool decided = false;
        if (!nearSwitch && r >= 2.0) {
            const double carried = 0.5 * (r + std::sqrt(r * r - 4.0));
            const double flattest = s.flattestCot * (1.0 + kStepMargin);
            // The most steps any E of the piece takes: the first whose highest cotangent
            // carries the piece's largest E, or is 1 (where the search ends).
            int64_t most = 0;
            while (most < 1000) {
                const double c = startHigh - double(most) * kStepLess;
                if (c <= 1.0 || std::min(c, flattest) <= carried) break;
                ++most;
            }
            // A start below 1 is the one cotangent tried.
            const double tried = startLow < 1.0 ? startLow : std::max(startLow - double(most) * kStepMore, 1.0);
            const double lowest = std::min(tried, s.flattestCot) * (1.0 - kStepMargin);
            decided = most < 1000 && ((steps >= 0 && most <= steps) || bounded(v, lowest));
        }
        if (decided) continue;
        if (p.depth >= kMostHalvings || !(p.b - p.a > 1.0e-6 * p.b)) return false;
        const double mid = 0.5 * (p.a + p.b);
        pieces[waiting++] = {p.a, mid, p.depth + 1};
        pieces[waiting++] = {mid, p.b, p.depth + 1};
    }
    return true;
}

}  // namespace shear_walk
