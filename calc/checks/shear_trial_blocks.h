// The blocks of trials of a point that the shear design passes over, and the governing
// trial of a point from the extremes of its combinations (internal to the shear design).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "shear_points.h"
#include "shear_strut_bounds.h"

namespace shear_walk {

// The strut-angle search of procedures 3 and 6 (see shear_strut_bounds.h) starts at a
// cotangent that does not grow with E = max(|V|, |V0|) and steps down by the float 0.02
// (never below 1, unless it starts there) until the struts carry E.

// A lower bound of the number of steps the search took for E where it ended at the strut
// angle thetaDegrees: the k-th cotangent tried is at least the start less k steps, and
// the angle's cotangent is the one tried (unless the flattest strut was taken, which says
// nothing of the steps: then 0). -1 where no bound is known.
int64_t strut_steps_at_least(const ShearStrutSearch& s, double e, float thetaDegrees);

// Whether no design of the strut search s with E between eLow and eHigh and a design shear
// of at most vHigh (each E at most that of the dominant trial m, each shear at most m's)
// has more stirrups than aswM: where the search takes at most `steps` steps for every E
// of a piece of the range (steps: m's, for m's class, else -1), by the monotony above;
// elsewhere from the piece's lowest cotangent, max(aswMin, V 1000 / (fyd z cot)). Pieces
// that decide neither are halved.
bool dominated_over(const ShearStrutSearch& s, double eLow, double eHigh, double vHigh, int64_t steps, double aswMin,
                    double aswM);

// The trials of a point that cannot be chosen, skipped in blocks without being designed.
//
// The kernel of DIN 1045-1 and Eurocode 2 (procedures 3 and 6) with vertical stirrups,
// for a trial without chord inclinations (no haunch), without a load near the support
// and without torsion, reads the forces of the trial only through: the sign of the
// moment (which edge is in tension; there is no axial force), the partial factors of its
// combination, the design shear V (which it hands back) and the shear at the support
// face V0. Within one such class the concrete share VRd,ct, the minimum stirrups and the
// lever arm z are the same for every trial, and the design is monotone in E = max(V, V0):
// a larger E starts the strut-angle search at a smaller cotangent and stops it at a
// smaller one. So a reference design of the class at a shear Er that does not fail
// proves that no trial with E below Er fails, and that such a trial's strut cotangent is
// at least the reference's less 0.05 (the search's step of 0.02, twice, and rounding):
// its stirrups are at most 1000 V / (fyd z (cot - 0.05)), and exactly the minimum when V
// does not exceed VRd,ct. A block of trials whose bound neither exceeds the stirrups
// chosen so far (nor comes within the tolerance of their comparison) nor reaches their
// shear would not be chosen, in the order the trials come: skipping it leaves the choice
// as the full enumeration makes it. Every bound is widened far beyond float rounding.
class TrialBlocks {
public:
    TrialBlocks(const PointSetup& point, const PointArrangements& walk, SpanForces& forces) : point_(point)
    {
        const QBEM_EINGABE& in = point.leftSide ? point.inLeft : point.inRight;
        const float alpha = std::fabs(in.alpha) <= 0.001f ? 90.0f : in.alpha;
        const bool vertical = alpha >= 89.999f && alpha <= 90.001f;
        const bool procedure = in.norm == kNormDin1045_1 || in.norm == kNormEurocode2;
        const bool noHaunch = point.psiTop == 0.0f && point.psiBottom == 0.0f;
        const SpanFrame& f = *point.frame;
        const bool noLoadNearSupport = point.pointLoads->empty() || !(point.x <= f.xA || point.x >= f.xB);
        enabled_ = vertical && procedure && noHaunch && noLoadNearSupport && in.nEd == 0.0f;
        shear_ = 2;
        if (point.edgePoint > 0) shear_ = walk.further_sum(&forces.of_arrangements(point.edgePoint), false);
        if (point.facePoint > 0) face_ = walk.further_sum(&forces.of_arrangements(point.facePoint), false);
        if (shear_ < 0 || (point.facePoint > 0 && face_ < 0)) enabled_ = false;
    }

    // The number of trials skipped from the current arrangement of the walk on (it
    // included), 0 when it must be designed. A skipped trial the choice takes (known
    // from its bounds: the minimum stirrups of a shear within VRd,ct) is taken without
    // its design, and its arrangement is kept in `chosen` to be designed at the end.
    // Blocks of two arrangements and more: a single arrangement is designed rather than
    // bounded. Its bounds cost about as much as its design (most designs are kept ones),
    // and where the walk gets down to single arrangements (shears within the step of
    // the kernel's strut search of the governing one) they rarely spare it: 11 % fewer
    // instructions on 20 x 8 heavy, the same choices, since every trial designed is
    // designed as the full enumeration designs it.
    //
    // A block whose trials all take one strut angle (their stirrups then never fall as
    // their shear grows) is taken whole from its trial of the largest shear, designed by
    // design(text, combination), which also offers it to the choice (see take_largest_shear).
    template <typename DesignAndTake>
    int64_t skip(PointArrangements& walk, int32_t combination, GoverningChoice& choice, ChosenFromBounds& chosen,
                 DesignAndTake design)
    {
        if (!enabled_) return 0;
        const int32_t terms = walk.block_terms();
        const int32_t first = walk.first_block_fixed();
        if (terms < 0 || first < 0) return 0;
        for (int32_t fixed = first; fixed < terms; ++fixed) {
            walk.prepare_block(fixed);
            const Range r = range_of(walk, fixed);
            if (r.torsion > 0.0099f) continue;
            // The reference of the block's moment-sign class; one not kept is designed at
            // the largest E of the whole combination, so that it serves every block of it.
            const Reference ref =
                reference_of(combination, r, [&] { return std::max(range_of(walk, 0).effective, r.effective); });
            if (ref.failed) {
                // A smaller block may keep to one sign.
                if (either_sign(r)) continue;
                return 0;
            }
            if (!(double(r.effective) * (1.0 + 1.0e-4) <= double(ref.shear))) continue;
            // The reference's bound of the stirrups first.
            if (choice.any() && cannot_be_chosen(r, ref, ref.stirrupsPerShear, choice)) return walk.skip_block(fixed);
            if (r.shear <= ref.vRdCt || r.shear <= 0.001f) {
                if (!ref.exactMinimum) continue;
                if (!take_minimum_stirrups(walk, fixed, combination, ref, choice, chosen)) return 0;
                return walk.skip_block(fixed);
            }
            // Then, where that does not decide, the strut search's own over the block's E.
            const StrutBounds strut = strut_bounds(r, ref);
            if (choice.any() && strut.stirrupsPerShear < ref.stirrupsPerShear &&
                cannot_be_chosen(r, ref, strut.stirrupsPerShear, choice))
                return walk.skip_block(fixed);
            if (!either_sign(r) && !choice.failed() && strut.oneAngle) {
                if (!take_largest_shear(walk, fixed, combination, design)) return 0;
                return walk.skip_block(fixed);
            }
        }
        return 0;
    }

    bool enabled() const { return enabled_; }

    // A designed trial that no block skip would pass over by the block's bounds:
    // one that fails (its block's reference fails too), or one whose stirrups reach the
    // chosen ones within the tolerance of their comparison (so does every bound of a block
    // that holds it), above the concrete share (no block of it is taken from its minimum
    // stirrups) and either above the chosen stirrups or with a shear not below the chosen
    // one.
    static bool in_no_skippable_block(const Trial& t, const GoverningChoice& choice)
    {
        if (failed_status(t.out)) return true;
        const double chosen = choice.chosen_asw();
        const float v = std::fabs(t.vEd);
        if (!(double(t.asw) >= 0.9998 * chosen) || !(v > t.out.vRdCt) || !(v > 0.001f)) return false;
        return t.asw > choice.chosen_asw() || v >= choice.chosen_shear();
    }

    // The governing trial of the point from the extremes of each combination taken whole,
    // without walking any arrangement: where every trial is within the concrete share
    // (choose_within_concrete_share), else where the last trial of the largest design shear
    // provably dominates every other (choose_dominant). design(text, combination, forces,
    // search) designs a trial from the sums of its arrangement and gives the forces it was
    // designed for and the kernel's strut search. False, with nothing taken, where neither
    // holds (the walk then searches the point's blocks).
    template <typename DesignText>
    bool choose_from_extremes(const PointArrangements& walk, GoverningChoice& choice, ChosenFromBounds& chosen,
                              char governingText[kArrangementLen], DesignText design)
    {
        if (!enabled_ || walk.combination_count() == 0) return false;
        std::vector<Range> ranges;
        float largestEffective = 0.0f;
        if (!combination_ranges(walk, ranges, largestEffective)) return false;
        // The last trial m of the largest design shear first. Where the kernel designed its
        // stirrups or found its struts failing (status 3 or 2, its shear above VRd,ct and
        // 0.001), not every trial is within the concrete share: choose_within_concrete_share
        // asks of m's combination, whose largest shear is m's, a shear within the VRd,ct of
        // its reference, which is m's (VRd,ct is the same for every trial of a class), or the
        // smaller of both classes' for moments of either sign. It is not asked, and needs
        // no reference designed.
        Dominant d;
        const bool designed = design_largest_shear(walk, ranges, design, d);
        const bool beyondConcreteShare = designed && d.m.out.fehler == 0 &&
                                         (d.m.out.status == 2 || d.m.out.status == 3) &&
                                         std::fabs(d.m.vEd) > d.m.out.vRdCt && std::fabs(d.m.vEd) > 0.001f;
        if (!beyondConcreteShare &&
            choose_within_concrete_share(walk, ranges, largestEffective, choice, chosen, designed ? &d : nullptr))
            return true;
        if (designed && choose_dominant(walk, ranges, largestEffective, choice, governingText, d)) return true;
        // The walk designs its references for its blocks.
        references_.clear();
        return false;
    }

private:
    struct Range;
    struct Reference;

    // The last trial m of the largest design shear, in the walk's order, designed, with the
    // place of its combination and the forces it was designed for.
    struct Dominant {
        std::size_t at = 0;
        Trial m;
        TrialForces used{};
        ShearStrutSearch search{};  // of m's class, from m's design (unusable where not known)
        char text[kArrangementLen] = {};
    };

    // Every combination's range, and the largest E of the point: the references are
    // designed there, one for each class, so that one serves every combination of it.
    // False where a combination cannot be bounded whole or has torsion.
    bool combination_ranges(const PointArrangements& walk, std::vector<Range>& ranges, float& largestEffective) const
    {
        ranges.reserve(walk.combination_count());
        // Where the moments of every arrangement of every combination lie on one side of the
        // thresholds of the moment-sign classes, their common bounds give each combination
        // the class its exact extremes give it (those lie within them, and hogging and
        // either_sign read nothing else of a range's moments): the exact extremes of the
        // moment are then not formed.
        float momentLow = 0, momentHigh = 0;
        const bool oneSign = walk.every_combination_range(0, momentLow, momentHigh) &&
                             (momentHigh < -0.0011f || !(momentLow < -0.0009f));
        // The same for the torsion, where its common bounds keep every combination's below
        // the torsion a point's proof allows (nothing else reads a range's torsion).
        float torsionLow = 0, torsionHigh = 0;
        const bool noTorsion =
            walk.every_combination_range(1, torsionLow, torsionHigh) && !(magnitude(torsionLow, torsionHigh) > 0.0099f);
        for (std::size_t k = 0; k < walk.combination_count(); ++k) {
            if (!walk.bounded_whole(k)) return false;
            // The design shear's and the face's extremes formed together.
            float shear[2] = {}, face[2] = {};
            if (face_ >= 0) walk.combination_extremes(k, shear_, face_, shear[0], shear[1], face[0], face[1]);
            // Formed in its place: a copy of the range just written would read it back
            // before its stores have settled.
            Range& r = ranges.emplace_back();
            range_from(r, [&](int32_t n, float& lo, float& hi) {
                if ((n == 0 && oneSign) || (n == 1 && noTorsion)) {
                    lo = n == 0 ? momentLow : torsionLow;
                    hi = n == 0 ? momentHigh : torsionHigh;
                } else if (face_ >= 0 && (n == shear_ || n == face_)) {
                    lo = n == shear_ ? shear[0] : face[0];
                    hi = n == shear_ ? shear[1] : face[1];
                } else {
                    walk.combination_extremes(k, n, lo, hi);
                }
            });
            if (!r.finite || r.torsion > 0.0099f) return false;
            largestEffective = std::max(largestEffective, r.effective);
        }
        return true;
    }

    // Every trial of the point within VRd,ct, none failing and each with the same minimum
    // stirrups: the choice, taking each trial as it comes, then ends with the last trial of
    // the largest design shear, whatever came before. That trial is taken from the exact
    // extremes of each combination, and its arrangement is kept in `chosen` to be designed
    // at the end. False, with nothing taken, where the bounds do not show this.
    // d: the last trial of the largest design shear where it was designed (else null): where it
    // is the one taken, its design is the one the end would make from the same text.
    bool choose_within_concrete_share(const PointArrangements& walk, const std::vector<Range>& ranges,
                                      float largestEffective, GoverningChoice& choice, ChosenFromBounds& chosen,
                                      const Dominant* d)
    {
        LargestShear best;
        std::size_t bestAt = 0;
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            const Range& r = ranges[k];
            const int32_t combination = walk.combination_number(k);
            const Reference ref = reference_of(combination, r, [&] { return largestEffective; });
            const bool sameMinimum =
                k == 0 || std::bit_cast<uint32_t>(ref.aswMin) == std::bit_cast<uint32_t>(best.trial.asw);
            if (ref.failed || !ref.exactMinimum || !(r.shear <= ref.vRdCt || r.shear <= 0.001f) || !sameMinimum)
                return false;
            const LargestShear l = largest_shear(combination, ref.aswMin, r.shearLow, r.shearHigh);
            if (k == 0 || l.trial.vEd >= best.trial.vEd) {
                best = l;
                bestAt = k;
            }
        }
        choice.take(best.trial);
        const Range& r = ranges[bestAt];
        const int64_t variant =
            walk.last_in_combination(bestAt, shear_, r.shearLow, r.shearHigh, best.atLow, best.atHigh);
        chosen.pending = true;
        chosen.combination = best.trial.combination;
        chosen.asw = best.trial.asw;
        walk.combination_text(bestAt, variant, chosen.text);
        chosen.designed = d != nullptr && d->at == bestAt && std::memcmp(d->text, chosen.text, kArrangementLen) == 0;
        if (chosen.designed) chosen.trial = d->m;
        return true;
    }

    // False where the largest shear is below design_trial's floor of a vanishing shear (which
    // makes shears equal that are not) or m's design shear is not the largest of the ranges.
    template <typename DesignText>
    bool design_largest_shear(const PointArrangements& walk, const std::vector<Range>& ranges, DesignText design,
                              Dominant& d) const
    {
        for (std::size_t k = 1; k < ranges.size(); ++k)
            if (ranges[k].shear >= ranges[d.at].shear) d.at = k;
        const Range& top = ranges[d.at];
        const float largest = top.shear;
        if (!(largest >= 0.0001f)) return false;
        const int64_t variant =
            walk.last_in_combination(d.at, shear_, top.shearLow, top.shearHigh, std::fabs(top.shearLow) == largest,
                                     std::fabs(top.shearHigh) == largest);
        walk.combination_text(d.at, variant, d.text);
        // Where the struts of the point may fail, m is designed all the same: where m fails,
        // it may govern as a failure.
        d.m = design(d.text, walk.combination_number(d.at), d.used, d.search);
        return std::bit_cast<uint32_t>(std::fabs(d.m.vEd)) == std::bit_cast<uint32_t>(largest);
    }

    // m (see design_largest_shear) governs when no trial fails and no trial has more
    // stirrups. The choice then takes m when it comes (stirrups not smaller, shear not smaller
    // than any trial before) and none after it (stirrups not larger, a smaller shear). Every trial has V <= V(m).
    // Within one class (moment sign and partial factors) a trial whose strut search takes at most as many steps as that
    // of a design p of the class with V and E = max(V, V0) at least the trial's has a cotangent not below p's (the
    // search's single-precision start does not grow with E, each step of 0.02 and the map from the cotangent to the
    // angle and back are monotone): its stirrups are not above p's. p is m for m's class where m also has the point's
    // largest E, and for every other class (and m's, where a trial's E exceeds m's) a design at the class's largest V
    // and E, whose stirrups must not exceed m's. The trials that may take more steps are bounded by the strut search
    // over parts of their range of E (dominated_over). No trial fails: the struts of a class that carry E in a design
    // p carry every smaller E (the search of a smaller E ends at a cotangent not below p's, whose struts carry more), p
    // being m, which does not fail, for m's class where m has the point's largest E, else the class's design at its
    // largest V and E, which must not fail either. False, with nothing taken, where this does not show it.
    bool choose_dominant(const PointArrangements& walk, const std::vector<Range>& ranges, float largestEffective,
                         GoverningChoice& choice, char governingText[kArrangementLen], const Dominant& d)
    {
        const Range& top = ranges[d.at];
        const Trial& m = d.m;
        const TrialForces& used = d.used;
        const char* text = d.text;
        const bool both = either_sign(top);
        const float eM = std::max(std::fabs(m.vEd), std::fabs(used.vEdAuflager));
        if (failed_status(m.out)) {
            if (!choose_failing_dominant(walk, ranges, m)) return false;
            choice.take(m);
            std::memcpy(governingText, text, kArrangementLen);
            return true;
        }
        // Where another trial's E exceeds m's (their shears at the support face may differ in
        // the last bits of the float sums), m's class is bounded from a design at its largest
        // V and E, as every other class.
        const bool largestE = eM >= largestEffective;
        // m's class: its combination's, or where that has moments of either sign, that of
        // m's own moment (as hogging and either_sign tell them apart).
        bool hog = hogging(top);
        if (both) {
            if (!(used.mEd < -0.0011f) && !(used.mEd > -0.0009f)) return false;
            hog = used.mEd < -0.0011f;
        }
        TrialClasses classes;
        if (!trial_classes(walk, ranges, classes)) return false;
        factors_of(walk.combination_number(d.at));
        const uint32_t gammaCM = std::bit_cast<uint32_t>(gammaC_), gammaSM = std::bit_cast<uint32_t>(gammaS_);
        for (std::size_t n = 0; n < classes.count; ++n) {
            TrialClass& c = classes[n];
            if (largestE && c.gammaC == gammaCM && c.gammaS == gammaSM && c.hogging == hog) {
                // m's own search is the class's: the search reads nothing of the forces but
                // the moment's sign (m's class).
                if (d.search.usable) {
                    c.search = d.search;
                    c.searchKnown = c.searchFormed = true;
                }
                if (!search_of(c)) return false;
                c.steps = strut_steps_at_least(c.search, eM, m.out.theta);
                c.aswMin = m.out.aswMin;
            } else if (!design_class_top(c, m.asw)) {
                return false;
            }
        }
        for (std::size_t n = 0; n < classes.count; ++n)
            if (!class_dominated(ranges, classes[n], m.asw)) return false;
        choice.take(m);
        std::memcpy(governingText, text, kArrangementLen);
        return true;
    }

    // The last trial m of the largest design shear V fails (its struts do not carry E, status
    // 2): it governs when no trial before it has more stirrups and no trial after it fails
    // with as many. The choice takes the first failure whatever its stirrups, and a later
    // one with stirrups not below the chosen ones: so it takes m when it comes (every
    // earlier choice has stirrups not above m's), and after m only a failure with stirrups
    // not below m's (every later trial has a smaller V, so the rule of equal stirrups and a
    // shear not below the chosen one takes none). Within a class a design at its largest V
    // and E that fails ended its strut search where no trial of the class ends lower (at
    // cot 1, or at a start below 1 that does not grow with E): each trial's cotangent, and
    // so the denominator of its stirrups 1000 V / (fyd z cot), is not below that design's,
    // with the same fyd, z and minimum, so its stirrups are not above those of the design
    // at its own V, which never fall as V grows. A class whose top design fails is bounded
    // by it (strictly below m, or where its largest V is m's, at most m's and strictly
    // below with the next smaller V, which every later trial's is at most); a class whose
    // top design does not fail has no failing trial and is bounded as in choose_dominant.
    // False where this does not show it.
    bool choose_failing_dominant(const PointArrangements& walk, const std::vector<Range>& ranges, const Trial& m)
    {
        if (m.out.status != 2 || m.out.fehler != 0) return false;
        const float shearM = std::fabs(m.vEd);
        TrialClasses classes;
        if (!trial_classes(walk, ranges, classes)) return false;
        for (std::size_t n = 0; n < classes.count; ++n) {
            TrialClass& c = classes[n];
            if (!(c.shear <= shearM)) return false;
            const QBEM_ERGEBNIS top = design_class_at(c, c.shear);
            if (!failed_status(top)) {
                if (!search_of(c) || !bound_by_class_top(c, top, m.asw) || !class_dominated(ranges, c, m.asw))
                    return false;
                continue;
            }
            if (top.status != 2 || top.fehler != 0) return false;
            const float aswTop = std::max(top.aswErf, top.aswMin);
            if (c.shear < shearM) {
                if (!(aswTop < m.asw)) return false;
                continue;
            }
            const QBEM_ERGEBNIS below = design_class_at(c, std::nextafter(shearM, 0.0f));
            if (!(aswTop <= m.asw) || below.status != 2 || below.fehler != 0 ||
                !(std::max(below.aswErf, below.aswMin) < m.asw))
                return false;
        }
        return true;
    }

    // A class of the point's trials (moment sign and partial factors): the combinations
    // that have trials in it, their largest design shear and E, and what bounds their
    // stirrups: the strut search of the class (that of its references: the search reads
    // nothing of the forces but the moment's sign), the step count of its dominant design
    // (a lower bound of it) and the minimum stirrups.
    struct TrialClass {
        uint32_t gammaC = 0, gammaS = 0;
        bool hogging = false;
        int32_t combination = 0;    // one of them, for the partial factors
        uint64_t combinations = 0;  // bit k: combination k has trials in the class
        float shear = 0, effective = 0;
        ShearStrutSearch search{};
        bool searchKnown = false, searchFormed = false;  // formed when first asked (search_of)
        int64_t steps = -1;
        double aswMin = 0;
        bool holds(std::size_t k) const { return ((combinations >> k) & 1u) != 0; }
    };
    // Whether no trial of class c, over each combination's range of E, has more stirrups
    // than aswM (dominated_over). A range within one bounded before (E and the design shear
    // within its E and not above its shear) holds no design the bound did not cover; many
    // combinations of a point have the same range.
    static bool class_dominated(const std::vector<Range>& ranges, const TrialClass& c, float aswM)
    {
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            if (!c.holds(k)) continue;
            const Range& r = ranges[k];
            bool covered = false;
            for (std::size_t j = 0; j < k && !covered; ++j) {
                const Range& q = ranges[j];
                covered =
                    c.holds(j) && q.effectiveLow <= r.effectiveLow && r.effective <= q.effective && r.shear <= q.shear;
            }
            if (covered) continue;
            if (!dominated_over(c.search, r.effectiveLow, r.effective, r.shear, c.steps, c.aswMin, aswM)) return false;
        }
        return true;
    }

    // The classes of a point: a class for each moment sign and each set of partial factors.
    static constexpr std::size_t kMostClasses = 4;
    static constexpr std::size_t kMostCombinations = 64;
    struct TrialClasses {
        // A class is formed (value-initialized) when it is added; the slots not used are
        // never written (the whole array zeroed cost more than the one or two classes a
        // point has).
        union Slot {
            Slot() {}
            TrialClass c;
        };
        std::array<Slot, kMostClasses> slots;
        std::size_t count = 0;
        TrialClass& operator[](std::size_t n) { return slots[n].c; }
        TrialClass& add() { return *new (&slots[count++].c) TrialClass{}; }
    };

    // The classes of the trials of every combination, each with its strut search (without a
    // design: whether a class's trials may fail is for the caller to show); false where there
    // are more combinations or classes than the classes hold.
    bool trial_classes(const PointArrangements& walk, const std::vector<Range>& ranges, TrialClasses& classes)
    {
        if (ranges.size() > kMostCombinations) return false;
        // The classes each combination joined, by its partial factors and moment-sign class:
        // a combination of the same ones as an earlier joins the same classes.
        struct Joined {
            uint32_t gammaC, gammaS;
            bool hogging, both;
            std::array<std::size_t, 2> of;
            std::size_t count;
        };
        std::array<Joined, kMostCombinations> joined;  // each set before it is read
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            const Range& r = ranges[k];
            const int32_t combination = walk.combination_number(k);
            factors_of(combination);
            // The combination's own key compared from locals, written to its entry after
            // (an entry just written and read back in wider pieces waits for its stores).
            const uint32_t gammaC = std::bit_cast<uint32_t>(gammaC_), gammaS = std::bit_cast<uint32_t>(gammaS_);
            const bool hogs = hogging(r), both = either_sign(r);
            const Joined* same = nullptr;
            for (std::size_t j = 0; j < k && same == nullptr; ++j) {
                const Joined& q = joined[j];
                if (q.gammaC == gammaC && q.gammaS == gammaS && q.hogging == hogs && q.both == both) same = &q;
            }
            Joined& mine = joined[k];
            mine = {gammaC, gammaS, hogs, both, {}, 0};
            if (same != nullptr) {
                mine = *same;
                for (std::size_t m = 0; m < same->count; ++m) {
                    TrialClass& c = classes[same->of[m]];
                    c.combinations |= uint64_t{1} << k;
                    c.shear = std::max(c.shear, r.shear);
                    c.effective = std::max(c.effective, r.effective);
                }
                continue;
            }
            for (const bool hog : {false, true}) {
                if (hog ? !(mine.hogging || mine.both) : mine.hogging) continue;
                std::size_t n = 0;
                while (n < classes.count && !(classes[n].gammaC == mine.gammaC && classes[n].gammaS == mine.gammaS &&
                                              classes[n].hogging == hog))
                    ++n;
                if (n == classes.count) {
                    if (n == kMostClasses) return false;
                    TrialClass& added = classes.add();
                    added.gammaC = mine.gammaC;
                    added.gammaS = mine.gammaS;
                    added.hogging = hog;
                    added.combination = combination;
                }
                mine.of[mine.count++] = n;
                TrialClass& c = classes[n];
                c.combinations |= uint64_t{1} << k;
                c.shear = std::max(c.shear, r.shear);
                c.effective = std::max(c.effective, r.effective);
            }
        }
        return true;
    }

    // The kernel input of a class (the partial factors of factors_of, the moment's sign) with
    // the design shear and E = shear.
    QBEM_EINGABE class_input(bool hogging, float shear) const
    {
        QBEM_EINGABE in = point_.leftSide ? point_.inLeft : point_.inRight;
        in.vEd = shear;
        in.vEdLast = 0.0f;
        in.vEdAuflager = shear;
        in.aLast = 0.0f;
        in.mEd = hogging ? -1.0f : 1.0f;
        in.tEd = 0.0f;
        in.gammaC = gammaC_;
        in.gammaS = gammaS_;
        in.psi1 = in.psi2 = 0.0f;
        return in;
    }
    // The strut search of class c (it reads nothing of the forces but the moment's sign),
    // formed when first asked; false where none is known.
    bool search_of(TrialClass& c)
    {
        if (!c.searchFormed) {
            factors_of(c.combination);
            c.searchKnown = shear_strut_search(class_input(c.hogging, 1.0f), c.search) && c.search.usable;
            c.searchFormed = true;
        }
        return c.searchKnown;
    }

    // A design of the class with the design shear `shear` and its largest E (the class's
    // partial factors and moment sign).
    QBEM_ERGEBNIS design_class_at(const TrialClass& c, float shear)
    {
        factors_of(c.combination);
        QBEM_EINGABE in = class_input(c.hogging, shear);
        in.vEdAuflager = c.effective;
        QBEM_ERGEBNIS out{};
        BEMEQBEMX(&in, &out);
        return out;
    }

    // The class designed at its largest design shear and E (each at most m's); false where
    // that design fails, has more stirrups than aswM or its strut search is not known.
    bool design_class_top(TrialClass& c, float aswM)
    {
        if (!search_of(c)) return false;
        const QBEM_ERGEBNIS out = design_class_at(c, c.shear);
        return bound_by_class_top(c, out, aswM);
    }
    // The same from the class's design at its largest V and E, out.
    static bool bound_by_class_top(TrialClass& c, const QBEM_ERGEBNIS& out, float aswM)
    {
        if (!c.searchKnown || failed_status(out) || !(std::max(out.aswErf, out.aswMin) <= aswM)) return false;
        c.steps = strut_steps_at_least(c.search, double(std::max(c.shear, c.effective)), out.theta);
        c.aswMin = out.aswMin;
        return true;
    }

    struct Range {
        float momentLow = 0, momentHigh = 0;
        float torsion = 0;                  // largest magnitude
        float shearLow = 0, shearHigh = 0;  // of the design shear's sum
        float shear = 0;                    // largest design shear the kernel hands back
        float effective = 0;                // largest max(V, V0)
        float effectiveLow = 0;             // smallest max(V, V0)
        bool finite = true;                 // every bound a number
    };
    struct Reference {
        bool hogging = false;
        uint32_t gammaC = 0, gammaS = 0;  // bits of the combination's partial factors
        float shear = 0;                  // Er
        bool failed = true;
        float vRdCt = 0, aswMin = 0;
        double stirrupsPerShear = 0;  // the bound of the stirrups per kN of shear above VRd,ct
        // The minimum stirrups are those of every trial of the class within VRd,ct (for
        // both classes: the same float in each), not only a bound of them.
        bool exactMinimum = true;
        // The strut-angle search of the class (of both classes for moments of either sign),
        // for the tighter bound of a block's stirrups from its own range of E.
        std::array<ShearStrutSearch, 2> search{};
        int32_t searches = 0;
    };

    // The bounds that hold for the trials of both moment-sign classes (each reference of
    // the same combination): the smaller concrete share and reference shear, the larger
    // stirrups; the minimum exact only when both classes have the same.
    static Reference of_either_sign(const Reference& sagging, const Reference& hogging)
    {
        Reference both = sagging;
        both.failed = sagging.failed || hogging.failed;
        both.shear = std::min(sagging.shear, hogging.shear);
        both.vRdCt = std::min(sagging.vRdCt, hogging.vRdCt);
        both.aswMin = std::max(sagging.aswMin, hogging.aswMin);
        both.stirrupsPerShear = std::max(sagging.stirrupsPerShear, hogging.stirrupsPerShear);
        both.exactMinimum = sagging.exactMinimum && hogging.exactMinimum &&
                            std::bit_cast<uint32_t>(sagging.aswMin) == std::bit_cast<uint32_t>(hogging.aswMin);
        both.search[1] = hogging.search[0];
        both.searches = sagging.searches == 1 && hogging.searches == 1 ? 2 : 0;
        return both;
    }

    static float magnitude(float lo, float hi) { return std::max(std::fabs(lo), std::fabs(hi)); }
    // The smallest magnitude of the values between lo and hi (0 when they take either sign).
    static float smallest_magnitude(float lo, float hi)
    {
        return (lo <= 0.0f && hi >= 0.0f) ? 0.0f : std::min(std::fabs(lo), std::fabs(hi));
    }

    // The range r of a block from extremes(n, lo, hi), the bounds of its sum n.
    template <typename Extremes>
    void range_from(Range& r, const Extremes& extremes) const
    {
        r = Range{};
        float lo = 0, hi = 0;
        const auto finite = [&r](float a, float b) { r.finite = r.finite && std::isfinite(a) && std::isfinite(b); };
        extremes(0, r.momentLow, r.momentHigh);
        finite(r.momentLow, r.momentHigh);
        extremes(1, lo, hi);
        finite(lo, hi);
        r.torsion = magnitude(lo, hi);
        extremes(shear_, r.shearLow, r.shearHigh);
        finite(r.shearLow, r.shearHigh);
        // design_trial's floor of a vanishing shear.
        r.shear = std::max(magnitude(r.shearLow, r.shearHigh), 0.00001f);
        r.effective = r.shear;
        r.effectiveLow = smallest_magnitude(r.shearLow, r.shearHigh);
        if (face_ >= 0) {
            extremes(face_, lo, hi);
            finite(lo, hi);
            r.effective = std::max(r.effective, magnitude(lo, hi));
            r.effectiveLow = std::max(r.effectiveLow, smallest_magnitude(lo, hi));
        }
    }

    Range range_of(const PointArrangements& walk, int32_t fixed) const
    {
        Range r;
        range_from(r, [&](int32_t n, float& lo, float& hi) { walk.block_range(fixed, n, lo, hi); });
        return r;
    }

    // The moment-sign class of a range: below -0.001 the other edge is in tension. A range
    // with moments of either sign has each trial in one of the two classes and takes the
    // bounds that hold in both.
    static bool hogging(const Range& r) { return r.momentHigh < -0.0011f; }
    static bool either_sign(const Range& r) { return !hogging(r) && r.momentLow < -0.0009f; }

    // The reference of the range's class (of both classes for moments of either sign),
    // each a kept one that covers the range's E, else one designed at E = designAt().
    template <typename DesignAt>
    Reference reference_of(int32_t combination, const Range& r, DesignAt designAt)
    {
        const auto of_class = [&](bool hog) -> Reference {
            if (const Reference* kept = kept_reference(combination, hog, r.effective)) return *kept;
            return design_reference(combination, hog, designAt());
        };
        Reference ref = of_class(hogging(r));
        if (either_sign(r) && !ref.failed) ref = of_either_sign(ref, of_class(true));
        return ref;
    }

    // The partial factors of a combination, as design_trial takes them.
    void factors_of(int32_t combination)
    {
        if (combination == combination_) return;
        float gammaC = 1.5f, gammaS = 1.15f;
        int32_t c = combination;
        ERMITTLE_GAMMA(c, 2, gammaC, gammaS);
        gammaC_ = gammaC;
        gammaS_ = gammaS;
        combination_ = combination;
    }

    // The kept reference of the class (the moment's sign and the combination's partial
    // factors) with the smallest shear that covers E = effective; null when none does.
    const Reference* kept_reference(int32_t combination, bool hogging, float effective)
    {
        factors_of(combination);
        const uint32_t gc = std::bit_cast<uint32_t>(gammaC_), gs = std::bit_cast<uint32_t>(gammaS_);
        const double needed = double(effective) * (1.0 + 1.0e-4);
        const Reference* best = nullptr;
        for (const Reference& ref : references_)
            if (ref.hogging == hogging && ref.gammaC == gc && ref.gammaS == gs && ref.shear >= needed &&
                (best == nullptr || ref.shear < best->shear))
                best = &ref;
        return best;
    }

    // A reference of the class designed a little above E = at, and kept.
    const Reference& design_reference(int32_t combination, bool hogging, float at)
    {
        factors_of(combination);
        const float gammaC = gammaC_, gammaS = gammaS_;
        Reference ref;
        ref.hogging = hogging;
        ref.gammaC = std::bit_cast<uint32_t>(gammaC);
        ref.gammaS = std::bit_cast<uint32_t>(gammaS);
        ref.shear = float(double(at) * 1.001 + 1.0e-6);
        QBEM_EINGABE in = class_input(hogging, ref.shear);
        QBEM_ERGEBNIS out{};
        design_shear_with_strut_search(in, out, ref.search[0]);
        if (ref.search[0].usable) ref.searches = 1;
        ref.failed = failed_status(out) || !(out.z > 0.0f) || !(in.fyk > 0.0f);
        ref.vRdCt = out.vRdCt;
        ref.aswMin = out.aswMin;
        const double cot = 1.0 / std::tan(double(out.theta) * 3.14159265358979323846 / 180.0);
        // A search that ended below cot 1 (DIN 1045-1 with a small start) may end lower
        // still for a smaller shear, never below the code's smallest 0.58.
        const double lowest = cot >= 0.999 ? std::max(cot - 0.05, 0.999) : 0.57;
        const double fyd = double(in.fyk) / double(gammaS);
        ref.stirrupsPerShear = 1000.0 / (fyd * double(out.z) * lowest) * (1.0 + 1.0e-4);
        if (!std::isfinite(ref.stirrupsPerShear)) ref.failed = true;
        references_.push_back(ref);
        return references_.back();
    }

    // The trial of the largest design shear of trials within VRd,ct (each exactly the
    // minimum stirrups, none failing) whose shears the walk forms between lo and hi, as
    // the choice sees it: designed at the end if it governs. Which of lo and hi it has
    // (neither when the shear is below design_trial's floor of a vanishing shear, the same
    // for every shear below it; the kernel hands back its size).
    struct LargestShear {
        Trial trial;
        bool atLow = false, atHigh = false;
    };
    static LargestShear largest_shear(int32_t combination, float aswMin, float lo, float hi)
    {
        LargestShear l;
        const float largest = std::max(std::fabs(lo), std::fabs(hi));
        Trial& t = l.trial;
        t.situation = LASTDATEN.KOMBART[combination] == 2 ? 2 : 1;
        t.combination = combination;
        t.asw = aswMin;
        t.out.aswMin = aswMin;
        t.out.aswErf = aswMin;
        t.out.status = 1;
        const bool floor = largest < 0.0001f;
        t.vEd = floor ? 0.00001f : largest;
        l.atLow = !floor && std::fabs(lo) == largest;
        l.atHigh = !floor && std::fabs(hi) == largest;
        return l;
    }

    // Every trial of the block fails nowhere and has the minimum stirrups exactly (its
    // shear within VRd,ct): the choice, taking each trial as it comes, takes a trial of
    // the block exactly when it would take the one of the largest shear, and ends with
    // the last trial of the largest shear. So that one is taken, found from the exact
    // extremes of the shears the walk would form, without a design. False when the
    // shears are not numbers (the block is then designed).
    bool take_minimum_stirrups(const PointArrangements& walk, int32_t fixed, int32_t combination, const Reference& ref,
                               GoverningChoice& choice, ChosenFromBounds& chosen) const
    {
        float lo = 0, hi = 0;
        walk.block_extremes(fixed, shear_, lo, hi);
        if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
        const LargestShear l = largest_shear(combination, ref.aswMin, lo, hi);
        if (!choice.take(l.trial)) return true;
        const int64_t offset = walk.last_in_block(fixed, shear_, lo, hi, l.atLow, l.atHigh);
        chosen.pending = true;
        chosen.designed = false;
        chosen.combination = combination;
        chosen.asw = l.trial.asw;
        walk.block_text(fixed, offset, chosen.text);
        return true;
    }

    // Every trial of the block fails nowhere (ref), is of one moment-sign class and takes one
    // strut angle: its stirrups are a function of its design shear V alone that never falls
    // as V grows (the kernel's single-precision 1000 V / (fyd z cot) with one denominator,
    // or the minimum). Let m be the block's last trial of the largest |V|, in the order the
    // trials come. A trial of the block the choice takes makes it take m too when m comes
    // (stirrups not smaller, shear not smaller), and none after m (each has a smaller
    // shear and stirrups not larger); a trial the choice would take before m from the
    // choice's state before the block shows that it takes m from that state as well. So the
    // choice, without a failure so far, ends the block with m when it takes m from its state
    // before the block, and is left as it was otherwise: m is designed and offered to it
    // (design). False when the shears are not numbers or vanish (the block is then walked).
    template <typename DesignAndTake>
    bool take_largest_shear(const PointArrangements& walk, int32_t fixed, int32_t combination,
                            DesignAndTake design) const
    {
        float lo = 0, hi = 0;
        walk.block_extremes(fixed, shear_, lo, hi);
        if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
        const float largest = std::max(std::fabs(lo), std::fabs(hi));
        // design_trial's floor of a vanishing shear makes shears equal that are not.
        if (!(largest >= 0.0001f)) return false;
        const int64_t offset =
            walk.last_in_block(fixed, shear_, lo, hi, std::fabs(lo) == largest, std::fabs(hi) == largest);
        char text[kArrangementLen];
        walk.block_text(fixed, offset, text);
        design(text, combination);
        return true;
    }

    // No trial of the block, each failing nowhere (ref) and with stirrups at most
    // stirrupsPerShear a kN of its shear, would be chosen by the choice as it stands.
    static bool cannot_be_chosen(const Range& r, const Reference& ref, double stirrupsPerShear,
                                 const GoverningChoice& choice)
    {
        double bound = ref.aswMin;
        if (!(r.shear <= ref.vRdCt || r.shear <= 0.001f))
            bound = std::max(double(r.shear) * stirrupsPerShear, double(ref.aswMin));
        const double chosen = choice.chosen_asw();
        // Below the chosen stirrups by more than the tolerance of their comparison.
        if (chosen > 0.001 && bound < 0.9998 * chosen) return true;
        // Not above them, and a smaller shear than the chosen one.
        return bound <= chosen && r.shear < choice.chosen_shear();
    }

    // What the strut search's own bounds over the block's range of E give: a bound of the
    // stirrups per kN of design shear of the block's trials, which takes at most the one
    // step of the search that range needs (the reference's bound takes the strut angle of
    // the largest E the reference covers, less every step a smaller E may stop earlier or
    // later; it stays where the search gives none), and whether every trial of a class
    // takes one strut angle.
    struct StrutBounds {
        double stirrupsPerShear = 0;
        bool oneAngle = false;
    };
    static StrutBounds strut_bounds(const Range& r, const Reference& ref)
    {
        StrutBounds b;
        b.stirrupsPerShear = ref.stirrupsPerShear;
        b.oneAngle = ref.searches == 1;
        double tight = 0.0;
        for (int32_t n = 0; n < ref.searches; ++n) {
            const ShearStrutSearch& search = ref.search[std::size_t(n)];
            double cot = 0.0;
            bool one = false;
            shear_strut_bounds(search, r.effectiveLow, r.effective, cot, one);
            b.oneAngle = b.oneAngle && one;
            tight = cot > 0.0 && tight >= 0.0 ? std::max(tight, search.stirrupFactor / cot) : -1.0;
        }
        // The single-precision stirrups 1000 V / (fyd z cot) within the margin.
        if (ref.searches > 0 && tight > 0.0 && std::isfinite(tight))
            b.stirrupsPerShear = std::min(b.stirrupsPerShear, tight * (1.0 + 1.0e-5));
        return b;
    }

    const PointSetup& point_;
    bool enabled_ = false;
    int32_t shear_ = 2, face_ = -1;
    int32_t combination_ = -1;
    float gammaC_ = 1.5f, gammaS_ = 1.15f;
    std::vector<Reference> references_;
};

}  // namespace shear_walk
