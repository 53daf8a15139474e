// Proposal and check of the bars, meshes and stirrups laid along the beam:
// each entry gets the requirement it has to cover, the values it leaves to
// the proposal are chosen, and the provided areas make the existing curves.
#include <algorithm>
#include <cmath>

#include "rf_data.h"

namespace {

constexpr double kPiOver400 = 0.007853981633974483;
// An entry falls short when it provides less than its requirement by more
// than this (cm2 or cm2/m): the table areas are rounded to three decimals.
constexpr double kShortTolerance = 0.01;
// No entry is proposed with more bars than this; a requirement that needs
// more is reported as not covered.
constexpr int kMaxBarCount = 999;
// Widening of an entry's region for the stirrup requirement, and the margin
// kept free at the ends of a nested bar region.
constexpr double kRegionMargin = 0.001;

void apply_blacklist(const CNodeList& blacklist)
{
    for (RFBarType& t : RFData::BarTable)
        t.enabled = std::find(blacklist.numbers.begin(), blacklist.numbers.end(), t.ds) == blacklist.numbers.end();
}

void clamp_negative(AreaCurve& curve)
{
    for (std::size_t k = 1; k < curve.size(); k += 2)
        if (curve[k] < 0.0) curve[k] = 0.0;
}

// True when entry f lies inside entry e without having the same region.
bool nested_in(double fa, double fe, double ea, double ee)
{
    return (fa - ea > -kCurveTolerance && ee - fe > kCurveTolerance) ||
           (fa - ea > kCurveTolerance && ee - fe > -kCurveTolerance);
}

template <class Entry, class Combine>
void existing_curve(const AreaCurve& required, std::vector<Entry>& list, AreaCurve& existing, Combine combine)
{
    existing.clear();
    if (list.empty()) return;
    existing = required;
    bool any = false;
    for (std::size_t k = 0; k + 1 < existing.size(); k += 2) {
        const double x = existing[k];
        double value = 0.0;
        for (Entry& e : list)
            if (e.xa.GetValue() - kCurveTolerance < x && x < e.xe.GetValue() + kCurveTolerance)
                value = combine(value, e.provided);
        if (value > 0.0) {
            existing[k + 1] = value;
            any = true;
        }
    }
    if (!any) existing.clear();
}

// The largest value of what is left of a requirement after the entries;
// stretches (when given) receives where it is left.
double uncovered_part(const AreaCurve& remaining, std::vector<RFUncovered>* stretches)
{
    double largest = 0.0;
    for (std::size_t k = 1; k < remaining.size(); k += 2) largest = std::max(largest, remaining[k]);
    if (stretches) {
        stretches->clear();
        // A segment between two points is uncovered where either end is.
        const std::size_t n = remaining.size() / 2;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const double x0 = remaining[2 * i], x1 = remaining[2 * i + 2];
            const double v = std::max(remaining[2 * i + 1], remaining[2 * i + 3]);
            if (!(v > kShortTolerance) || x1 - x0 < kCurveTolerance) continue;
            if (!stretches->empty() && std::fabs(stretches->back().xe - x0) < kCurveTolerance) {
                stretches->back().xe = x1;
                stretches->back().required = std::max(stretches->back().required, v);
            } else {
                stretches->push_back({x0, x1, v});
            }
        }
    }
    return largest > kShortTolerance ? largest : 0.0;
}

template <class Entry>
void drop_stretches_of_short_entries(std::vector<RFUncovered>& stretches, std::vector<Entry>& list)
{
    std::erase_if(stretches, [&](const RFUncovered& u) {
        for (Entry& e : list)
            if (e.bShort && e.xa.GetValue() - kCurveTolerance <= u.xa && u.xe <= e.xe.GetValue() + kCurveTolerance)
                return true;
        return false;
    });
}

// Clear spacing of bars in one layer: at least the diameter and 20 mm.
constexpr double kLeastClearSpacing = 20.0;  // mm

}  // namespace

double BarArea(double d, double n) { return d * (n * d) * kPiOver400; }

bool bars_fit_in_one_layer(int num, int dia, double width, double edge)
{
    if (num <= 1 || dia <= 0 || !(width > 0.0)) return true;
    const double pitch = dia + std::max(static_cast<double>(dia), kLeastClearSpacing);  // mm
    return 10.0 * (width - 2.0 * edge) + 1e-9 >= (num - 1) * pitch;
}

void RFData::check_bar_layers(std::vector<RFRebar>& list, bool topFace) const
{
    for (RFRebar& e : list) {
        e.bNotOneLayer = 0;
        e.faceWidth = 0.0;
        if (e.bMatte || e.num <= 1) continue;
        double width = 0.0;
        for (const RFFaceWidth& w : faceWidths) {
            if (w.xe <= e.xa.GetValue() + kCurveTolerance || w.xa >= e.xe.GetValue() - kCurveTolerance) continue;
            const double b = topFace ? w.top : w.bottom;
            if (b > 0.0 && (width <= 0.0 || b < width)) width = b;
        }
        if (!bars_fit_in_one_layer(e.num, e.dia, width, topFace ? edgeTop : edgeBottom)) {
            e.bNotOneLayer = 1;
            e.faceWidth = width;
        }
    }
}

double StirrupArea(double d, double s, double m) { return d * (100.0 / s * m * d) * kPiOver400; }

void RFRebar::Choose(const std::vector<RFBarType>& bars, const std::vector<RFMeshType>& meshes, int even, int min2)
{
    bShort = 0;
    if (bMatte) {
        for (const RFMeshType& m : meshes)
            if (m.name == sMatte) provided = m.Asx;
        bShort = provided < requirement - kShortTolerance;
        return;
    }
    if (bDia && !bars.empty()) {
        const RFBarType* chosen = &bars.back();
        for (const RFBarType& t : bars)
            if (t.enabled && num * t.As >= requirement) {
                chosen = &t;
                break;
            }
        dia = chosen->ds;
    }
    if (bNum) {
        const double perBar = BarArea(dia, 1.0);
        if (requirement <= 0.0) {
            num = 0;
        } else if (!(perBar > 0.0)) {
            num = 0;  // no diameter to count with: the entry is reported short below
        } else {
            const double needed = std::ceil(requirement / perBar - 1e-9);
            num = needed > kMaxBarCount ? kMaxBarCount : std::max(0, static_cast<int>(needed));
            while (num > 0 && BarArea(dia, num - 1) >= requirement) --num;
            if (num < kMaxBarCount && BarArea(dia, num) < requirement) ++num;
        }
        if (num > 0) {
            if (min2 && num == 1) num = 2;
            if (even && num % 2 == 1) ++num;
        }
    }
    provided = BarArea(dia, num);
    // The check compares what is laid with what is required, whichever
    // values the user fixed and whichever the proposal chose.
    bShort = provided < requirement - kShortTolerance;
}

void RFStirrup::Choose(const std::vector<RFBarType>& bars, double round, double maxDist)
{
    bShort = 0;
    if (bDia && !bars.empty()) {
        const double spacing = dist.GetValue();
        const RFBarType* chosen = &bars.back();
        if (spacing > 0.0)
            for (const RFBarType& t : bars)
                if (t.enabled && multiplicity * t.As * 100.0 / spacing >= requirement) {
                    chosen = &t;
                    break;
                }
        dia = chosen->ds;
    }
    if (bDist) {
        const double perMetreAt100 = StirrupArea(dia, 100.0, multiplicity);
        double spacing;
        if (std::fabs(requirement) < 0.0001 || !(perMetreAt100 > 0.0))
            spacing = maxDist;  // no legs or no diameter: reported short below
        else
            spacing = 100.0 / (requirement / perMetreAt100);
        if (spacing > round && std::fabs(round) > 0.0001) spacing = std::floor(spacing / round) * round;
        if (spacing > maxDist) spacing = maxDist;
        if (maxDist < 0.0001) spacing = 20.0;
        dist = spacing;
    }
    const double spacing = dist.GetValue();
    provided = spacing > 0.0 ? StirrupArea(dia, spacing, multiplicity) : 0.0;
    bShort = provided < requirement - kShortTolerance;
}

bool RFData::BendingListsProposed() const
{
    return (!pathReqTopAS.empty() && !pathReqBotAS.empty()) || !pathReqTopBotAS.empty();
}

void RFData::Propose()
{
    uncoveredRegions = 0;
    for (std::vector<RFUncovered>& u : uncovered) u.clear();
    if (BendingListsProposed()) {
        uncoveredRegions |= ProposeBars(reqBot, bot, bRebarEven, bRebarMin2, rebarBlacklist, &uncovered[2]) > 0.0;
        ExistingBarCurve(reqBot, bot, exBot);
        uncoveredRegions |= ProposeBars(reqTop, top, bRebarEven, bRebarMin2, rebarBlacklist, &uncovered[1]) > 0.0;
        ExistingBarCurve(reqTop, top, exTop);
        check_bar_layers(top, true);
        check_bar_layers(bot, false);
    }
    if (!pathReqSymAS.empty()) {
        uncoveredRegions |= ProposeBars(reqSym, sym, bRebarEven, bRebarMin2, rebarBlacklist, &uncovered[3]) > 0.0;
        check_bar_layers(sym, false);
    }
    if (!pathReqShearAS.empty()) {
        uncoveredRegions |= ProposeStirrups(reqShear, stirrups, roundStirrupDist, maxStirrupDist, stirrupBlacklist,
                                            &uncovered[4]) > 0.0;
        ExistingStirrupCurve(reqShear, stirrups, exShear);
    }
    // A stretch that lies under one short entry is named at that entry.
    drop_stretches_of_short_entries(uncovered[1], top);
    drop_stretches_of_short_entries(uncovered[2], bot);
    drop_stretches_of_short_entries(uncovered[3], sym);
    drop_stretches_of_short_entries(uncovered[4], stirrups);
}

double RFData::ProposeBars(const AreaCurve& required, std::vector<RFRebar>& list, int even, int min2,
                           const CNodeList& blacklist, std::vector<RFUncovered>* stretches)
{
    apply_blacklist(blacklist);
    AreaCurve remaining;
    CurveCopy(remaining, required);
    for (RFRebar& e : list) {
        CurveInsertPoint(remaining, e.xa.GetValue());
        CurveInsertPoint(remaining, e.xe.GetValue());
    }
    for (RFRebar& e : list) {
        const double ea = e.xa.GetValue(), ee = e.xe.GetValue();
        AreaCurve working = remaining;
        for (RFRebar& f : list) {
            if (&f == &e) continue;
            const double fa = f.xa.GetValue(), fe = f.xe.GetValue();
            if (nested_in(fa, fe, ea, ee)) CurveSetOver(working, 0.0, fa + kRegionMargin, fe - kRegionMargin);
        }
        e.requirement = CurveMaxOver(working, ea, ee);
        e.greatest = CurveMaxOver(remaining, ea, ee);
        e.Choose(BarTable, MeshTable, even, min2);
        CurveAddOver(remaining, -e.provided, ea, ee);
        clamp_negative(remaining);
    }
    return uncovered_part(remaining, stretches);
}

void RFData::ExistingBarCurve(const AreaCurve& required, std::vector<RFRebar>& list, AreaCurve& existing)
{
    existing_curve(required, list, existing, [](double sum, double area) { return sum + area; });
}

double RFData::ProposeStirrups(const AreaCurve& required, std::vector<RFStirrup>& list, double round, double maxDist,
                               const CNodeList& blacklist, std::vector<RFUncovered>* stretches)
{
    apply_blacklist(blacklist);
    AreaCurve remaining;
    CurveCopy(remaining, required);
    for (RFStirrup& e : list) {
        CurveInsertPoint(remaining, e.xa.GetValue());
        CurveInsertPoint(remaining, e.xe.GetValue());
    }
    for (RFStirrup& e : list) {
        const double ea = e.xa.GetValue(), ee = e.xe.GetValue();
        e.requirement = remaining.empty() ? 0.0 : CurveMaxOver(remaining, ea - kRegionMargin, ee + kRegionMargin);
        e.Choose(BarTable, round, maxDist);
        CurveAddOver(remaining, -e.provided, ea + kRegionMargin, ee - kRegionMargin);
        clamp_negative(remaining);
    }
    // An entry's requirement reaches a margin beyond its ends, so it covers
    // them: what no entry covers is what is left outside those bounds too.
    AreaCurve left;
    CurveCopy(left, required);
    for (RFStirrup& e : list) {
        CurveInsertPoint(left, e.xa.GetValue());
        CurveInsertPoint(left, e.xe.GetValue());
    }
    for (RFStirrup& e : list)
        CurveAddOver(left, -e.provided, e.xa.GetValue() - kRegionMargin, e.xe.GetValue() + kRegionMargin);
    clamp_negative(left);
    return uncovered_part(left, stretches);
}

void RFData::ExistingStirrupCurve(const AreaCurve& required, std::vector<RFStirrup>& list, AreaCurve& existing)
{
    existing_curve(required, list, existing, [](double best, double area) { return std::max(best, area); });
}
