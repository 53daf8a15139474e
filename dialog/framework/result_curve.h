// Result curves read back from the position's "result" element, their
// drawing into the module's 2-D graphic, the value ticks and the pick list.
#pragma once

#include <string>
#include <vector>

namespace delineo {
class CDelineo2D;
}

// The growable array of 32-bit floats in which values and marks are kept.
using CResultArray = std::vector<float>;

class CResultCurve {
public:
    CResultCurve() = default;
    CResultCurve(const CResultCurve& other) { *this = other; }
    // Copies the arrays and the stored fields; the drawing fields of the
    // target (layout switches, angles, text unit) keep their values.
    CResultCurve& operator=(const CResultCurve& other);

    void ComputeRange();
    void InsertZeroCrossings();
    void Draw(delineo::CDelineo2D& graphic);

    // Numbers per point of a layout type: 2, 7 or 3 (0 for an unknown type).
    static int element_size(int type);
    int PointCount() const;
    double Y(double v) const { return (maxValue - v) * yScale + yOffset; }

    CResultArray values;
    CResultArray marks;
    std::vector<int> pointFlags;
    float minValue = 1e10f, maxValue = -1e10f;
    float xAtMin = 0.0f, xAtMax = 0.0f;
    float yOffset = 0.0f, yScale = 1.0f;
    int vertical = 0, titleAbove = 0;
    int showTitle = 0;
    int bAbsolute = 0;
    int perNode = 0;
    double textAngle = 0.0;
    double valueTextAngle = 0.0;
    int type = 0, defaultValue = 0;
    std::string title, fullTitle, unit;
    int lkNr = -1, resType = -1;
    // The record's display scale: the factor by which the 3-D sketch draws a
    // deflection (the results page's slider sets it; 1 until then).
    float displayScale = 1.0f;
    float textUnit = 0.0f;
    int nDigits = 3;
    int tickCount = 5;
    int fixedTextUnit = 0;
};

// Value ticks from min to max, about n of them, at a round step. Empty when
// min > max or either is not finite; one tick when they (nearly) agree.
void CalcNiceTicks(double min, double max, int n, std::vector<double>& ticks);

// The value axis of a drawn curve: ticks at one step of 1, 2 or 5 times a
// power of ten, all multiples of it from min to max (zero among them when the
// range holds it), and the decimals that print each tick exactly, so that the
// labels are distinct and evenly stepped in the unit shown.
struct ValueAxis {
    double step = 0.0;
    int decimals = 0;
    std::vector<double> ticks;
};

// The axis over min .. max with at most 2 * wanted steps, none shorter than
// shortestStep (the value the labels' height takes, so that they never
// overlap), labels with at least leastDecimals decimals. A range of one value
// gives that value alone; min > max, a value that is not finite or a shortest
// step that is not give no ticks.
ValueAxis value_axis(double min, double max, int wanted, double shortestStep, int leastDecimals);

class CGraphicHitList {
public:
    void Clear();
    void AddPoint(double x, double y, int id);
    void SetScale(double s) { scaleX = scaleY = s; }
    int HitTest(double x, double y, double* outX, double* outY) const;

    std::vector<double> xs, ys;
    std::vector<int> ids;
    double scaleX = 0.0, scaleY = 0.0, tolerance = 0.0;
};
