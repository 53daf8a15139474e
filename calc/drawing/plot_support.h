// Numbers, plane geometry and label regions of the report drawings, and the
// label search on a state line. The drawings keep their lines, loads and
// cross-sections in the statics classes (ZustandsLinie, C1LastListen, C1Quer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "c1feld.h"
#include "c1quer.h"
#include "statics_helpers.h"
#include "zustands_linie.h"

// ---- numeric helpers (IsGleichRelTol, IsGleichRel, MaxAbsN, MaxN, MaxIntN, MinIntN, Runde,
// IsGanzzahl: statics_helpers.h) --------------------------------------------------------------
// Records that start with an ignored 32-bit field, then an int key and a double key.
struct IntRealRecord {
    int32_t unused = 0;
    int32_t key = 0;
    double value = 0.0;
};
int VergleicheIntReal(const void* p, const void* q);

// ---- plane geometry (plot units, y downwards) -------------------------------------------
struct PlotPoint {
    int32_t x = 0, y = 0;
    bool operator==(const PlotPoint&) const = default;
};
constexpr double kQuarterTurn = 1.570795;
constexpr double kDegreesPerRadian = 57.29582790879778;

double Abstand(int x1, int y1, int x2, int y2);
double Winkel(int x1, int y1, int x2, int y2);
double WinkelGrad(int x1, int y1, int x2, int y2);
int IsNahe(int x1, int y1, int x2, int y2, int tol);
PlotPoint& PunktVersetzt(PlotPoint& out, int x1, int y1, int x2, int y2, int along, int across);
PlotPoint& PunktVersetztWinkel(PlotPoint& out, int x1, int y1, double angle, int along, int across);

// A base point and a direction with the direction's cosines worked out once:
// the points offset along and across it, as PunktVersetzt gives them, for a
// whole line of points without the trigonometry per point.
class OffsetAxis {
public:
    OffsetAxis(int x1, int y1, double angle);
    OffsetAxis(int x1, int y1, int x2, int y2) : OffsetAxis(x1, y1, Winkel(x1, y1, x2, y2)) {}
    PlotPoint point_at(int along, int across) const;

private:
    int x1_, y1_;
    double cosAlong_, sinAlong_, cosAcross_, sinAcross_;
};
int PunkteParallel(int x1, int y1, int x2, int y2, int along, int across, int length, PlotPoint& p1, PlotPoint& p2);
PlotPoint& Lotfusspunkt(PlotPoint& out, int x1, int y1, int x2, int y2, int x3, int y3);
PlotPoint& Interpoliere(PlotPoint& out, int x1, int y1, int x2, int y2, double t);

// ---- label regions ------------------------------------------------------------------------
struct PlotRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool is_empty() const { return left >= right || top >= bottom; }
};
int RectsOverlap(const PlotRect& a, const PlotRect& b);
// Boxes with a gap between them (boxes that touch or overlap are not apart).
inline bool boxes_apart(const PlotRect& a, const PlotRect& b)
{
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

// A quadrilateral in region units (100 plot units). Overlaps are decided by an
// exact test on the convex quadrilaterals: a shared edge does not overlap.
class C1PlotRegion {
public:
    C1PlotRegion& SetPoints(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int reserved = 0);
    C1PlotRegion& SetRect(int left, int top, int right, int bottom, int reserved = 0);
    void Clear();
    int IsDegenerate() const;
    int IsSame(const C1PlotRegion& other) const;
    int Overlaps(const C1PlotRegion& other) const;
    const PlotPoint& corner(int i) const { return p_[i]; }
    const PlotRect& Box() const { return box_; }

private:
    void Update();
    PlotPoint p_[4];
    PlotRect box_;  // bounding box of the corners
    bool degenerate_ = true;
};

class C1PlotRegionList {
public:
    C1PlotRegionList() { Reset(); }
    explicit C1PlotRegionList(int capacity) : capacity_(capacity) {}
    void Reset();
    int Add(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int restart);
    int capacity() const { return capacity_; }
    int Last() const { return last_; }

private:
    int capacity_ = 501;
    int last_ = -1;
    std::vector<C1PlotRegion> regions_;  // the registered regions, last_ + 1 of them
};

// Symbol regions registered by the placement in levels, with their level.
struct C1PlotLevelList {
    explicit C1PlotLevelList(int capacity) : capacity(capacity), regions(capacity), levels(capacity, 0) {}
    int capacity;
    std::vector<C1PlotRegion> regions;
    std::vector<int> levels;
};

// ---- state lines ----------------------------------------------------------------------
// The next peak of a state line to label, searching from index start in
// direction 1 (forwards) or 2 (backwards); -1 when there is none. kind 1
// looks for maxima, 2 for minima, 4 for jumps (two points at one x whose
// values differ by more than 5 % of the largest magnitude). Peaks are
// compared by magnitude, so that the support moments of a minimum line are
// found as maxima and get their labels; values within a thousandth of the
// largest magnitude are not labelled and a plateau counts at each of its
// points. The statics search (ZustandsLinie::SucheExtremwert) compares
// signed values within windows and serves the tables; the labels of the
// pictures keep this search.
int find_label_peak(const ZustandsLinie& line, int start, int kind, int direction);

// Label modes of a line (the first two drawing options of a curve picture):
// 0 none, 1 its maxima, 2 its minima, 3 both, 4 its jumps (as the kinds
// above), and the maxima of one sign only: the peaks of the positive values
// (the upper line of an envelope) or of the negative values (the lower line).
constexpr int kLabelPositivePeaks = 5;
constexpr int kLabelNegativePeaks = 6;
