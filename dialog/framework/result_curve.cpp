#include "result_curve.h"

#include "delineo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr float kTolerance = 0.0001f;
constexpr std::uint32_t kBlue = delineo::rgb(181, 218, 255);
constexpr std::uint32_t kRed = delineo::rgb(255, 90, 90);
constexpr std::uint32_t kGrey = delineo::rgb(192, 192, 192);
constexpr std::uint32_t kBlack = delineo::rgb(0, 0, 0);
// No drawing needs more ticks than this; a pathological range gives none.
constexpr long kMaxTicks = 10000;
// The value axis: the mantissas of its steps, the share of a step by which a
// tick may lie beyond the range, and the distance of two tick labels in
// text heights (a label and half a label's gap).
constexpr double kStepMantissas[] = {1.0, 2.0, 5.0, 10.0};
constexpr double kStepSlack = 1e-9;
constexpr double kLabelPitch = 1.5;
// A range narrower than this is one value.
constexpr double kOneValue = 1e-8;

std::string format_value(const char* format, int digits, double value, const std::string& unit)
{
    char text[256];
    std::snprintf(text, sizeof text, format, digits, value, unit.c_str());
    return text;
}

std::string digits_text(int digits, double value)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.*lf", digits, value);
    return text;
}

}  // namespace

CResultCurve& CResultCurve::operator=(const CResultCurve& other)
{
    if (this == &other) return *this;
    values = other.values;
    marks = other.marks;
    pointFlags = other.pointFlags;
    minValue = other.minValue;
    maxValue = other.maxValue;
    xAtMin = other.xAtMin;
    xAtMax = other.xAtMax;
    yOffset = other.yOffset;
    yScale = other.yScale;
    showTitle = other.showTitle;
    bAbsolute = other.bAbsolute;
    perNode = other.perNode;
    type = other.type;
    defaultValue = other.defaultValue;
    title = other.title;
    fullTitle = other.fullTitle;
    unit = other.unit;
    lkNr = other.lkNr;
    resType = other.resType;
    displayScale = other.displayScale;
    nDigits = other.nDigits;
    tickCount = other.tickCount;
    return *this;
}

int CResultCurve::element_size(int type)
{
    switch (type) {
    case 0:
        return 2;
    case 1:
        return 7;
    case 2:
    case 3:
        return 3;
    default:
        return 0;
    }
}

int CResultCurve::PointCount() const
{
    const int size = element_size(type);
    return size > 0 ? static_cast<int>(values.size()) / size : 0;
}

void CResultCurve::ComputeRange()
{
    const int size = element_size(type);
    if (type == 1 || size == 0) return;
    minValue = 1e10f;
    maxValue = -1e10f;
    const int points = PointCount();
    for (int i = 0; i < points; ++i) {
        const float x = values[i * size];
        for (int k = 1; k < size; ++k) {
            const float v = values[i * size + k];
            if (v < minValue) {
                minValue = v;
                xAtMin = x;
            }
            if (v > maxValue) {
                maxValue = v;
                xAtMax = x;
            }
        }
    }
    marks.push_back(xAtMin);
    marks.push_back(xAtMax);
    if (std::fabs(maxValue - minValue) < kTolerance || (minValue < 0 && maxValue < 0) ||
        (minValue > 0 && maxValue > 0)) {
        if (maxValue >= 0)
            minValue = 0;
        else
            maxValue = 0;
    }
}

void CResultCurve::InsertZeroCrossings()
{
    const int points = PointCount();
    if (type == 0) {
        CResultArray newValues;
        std::vector<int> newFlags;
        for (int i = 0; i + 1 < points; ++i) {
            const float x0 = values[2 * i], v0 = values[2 * i + 1];
            const float x1 = values[2 * i + 2], v1 = values[2 * i + 3];
            if (i < static_cast<int>(pointFlags.size())) newFlags.push_back(pointFlags[i]);
            newValues.push_back(x0);
            newValues.push_back(v0);
            if ((v0 < -kTolerance && v1 > kTolerance) || (v0 > kTolerance && v1 < -kTolerance)) {
                newValues.push_back(x0 + std::fabs(v0) * (x1 - x0) / std::fabs(v1 - v0));
                newValues.push_back(0.0f);
                if (!pointFlags.empty())  // a curve without flags stays without
                    newFlags.push_back(0);
            }
        }
        if (pointFlags.size() > 1) newFlags.push_back(pointFlags.back());
        if (points > 0) {
            newValues.push_back(values[2 * (points - 1)]);
            newValues.push_back(values[2 * (points - 1) + 1]);
        }
        values = std::move(newValues);
        pointFlags = std::move(newFlags);
    } else if (type == 2 && values.size() >= 4 && points > 0) {
        double mean = 0.0, top = 0.0;
        for (int i = 0; i < points; ++i) {
            const double a = values[3 * i + 1], b = values[3 * i + 2];
            mean += std::fabs(a - b);
            top = std::max({top, std::fabs(a), std::fabs(b)});
        }
        mean /= points;
        if (mean < 0.01 * top)
            for (int i = 0; i < points; ++i) {
                if (values[3 * i + 1] >= 0)
                    values[3 * i + 1] = 0;
                else
                    values[3 * i + 2] = 0;
            }
    }
}

void CalcNiceTicks(double min, double max, int n, std::vector<double>& ticks)
{
    ticks.clear();
    if (!std::isfinite(min) || !std::isfinite(max) || min > max) return;
    if (std::fabs(max - min) < 1e-8) {
        ticks.push_back(min);
        return;
    }
    double step = std::pow(10.0, std::trunc(std::log10(max - min)));
    // Halving ends after a bounded number of rounds whatever n is.
    for (int round = 0; round < 64 && std::trunc((max - min) / step) < n; ++round) step *= 0.5;
    const double hi = std::trunc(max / step + 0.5);
    const double lo = std::trunc(min / step - 0.5);
    if (lo > hi || hi - lo > kMaxTicks) return;
    for (double k = lo; k <= hi; k += 1.0) ticks.push_back(k * step);
}

ValueAxis value_axis(double min, double max, int wanted, double shortestStep, int leastDecimals)
{
    ValueAxis axis;
    axis.decimals = std::max(leastDecimals, 0);
    if (!std::isfinite(min) || !std::isfinite(max) || min > max || wanted <= 0 || !(shortestStep >= 0.0) ||
        !std::isfinite(shortestStep))
        return axis;
    if (max - min < kOneValue) {
        axis.ticks.push_back(min + 0.0);  // + 0.0: never a label "-0"
        return axis;
    }
    // The shortest step of 1, 2 or 5 times a power of ten not below the
    // least step asked for.
    const double least = std::max((max - min) / (2.0 * wanted), shortestStep);
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double mantissa : kStepMantissas) {
        axis.step = mantissa * power;
        if (axis.step >= least * (1.0 - kStepSlack)) break;
    }
    if (!std::isfinite(axis.step) || !(axis.step > 0.0)) return axis;
    axis.decimals = std::max(axis.decimals, static_cast<int>(-std::floor(std::log10(axis.step) + kStepSlack)));
    const double first = std::ceil(min / axis.step - kStepSlack), last = std::floor(max / axis.step + kStepSlack);
    if (!(last - first < kMaxTicks)) return axis;
    for (double k = first; k <= last; k += 1.0) axis.ticks.push_back(k * axis.step + 0.0);
    return axis;
}

void CResultCurve::Draw(delineo::CDelineo2D& g)
{
    if (type != 0 && type != 2 && type != 3) return;
    const int size = element_size(type);
    const int points = PointCount();
    if (points == 0) return;
    auto X = [&](int i) { return static_cast<double>(values[i * size]); };
    auto V = [&](int i, int k) { return static_cast<double>(values[i * size + k]); };

    // 1. Text unit and the value axis: its labels at least a label's pitch
    // apart on the drawing.
    const double xFirst = X(0), xLast = X(points - 1);
    if (fixedTextUnit != 1) textUnit = static_cast<float>((xLast - xFirst) / 48.0);
    const double tu = textUnit;
    const ValueAxis axis = value_axis(minValue, maxValue, tickCount, kLabelPitch * std::fabs(tu / yScale), nDigits);
    // 2. Marks from the flagged points.
    if (!pointFlags.empty()) {
        marks.clear();
        for (int i = 0; i < points && i < static_cast<int>(pointFlags.size()); ++i)
            if (pointFlags[i] != 0) marks.push_back(static_cast<float>(X(i)));
    }
    // 3.
    const double dir = valueTextAngle != 0.0 ? -1.0 : 1.0;

    if (type == 0) {
        const double base = (minValue <= 0 && 0 <= maxValue) ? Y(0) : maxValue < 0 ? yOffset : Y(minValue);
        for (int i = 0; i + 1 < points; ++i) {
            const double v0 = V(i, 1), v1 = V(i + 1, 1);
            g.SetColor((v0 + v1) / 2 > 0 ? kBlue : kRed, 0, 0, 0);
            const double xs[4] = {X(i), X(i), X(i + 1), X(i + 1)};
            const double ys[4] = {base, Y(v0), Y(v1), base};
            g.Polygon(4, xs, ys);
            g.SetColor(kBlack, 0, 0, 0);
            g.Line(X(i), Y(v0), X(i + 1), Y(v1));
        }
    } else if (type == 2) {
        for (int i = 0; i + 1 < points; ++i) {
            g.SetColor(kBlue, 0, 0, 0);
            const double xs[4] = {X(i), X(i), X(i + 1), X(i + 1)};
            const double ys[4] = {Y(V(i, 1)), Y(V(i, 2)), Y(V(i + 1, 2)), Y(V(i + 1, 1))};
            g.Polygon(4, xs, ys);
            g.SetColor(kBlack, 0, 0, 0);
            g.Line(X(i), Y(V(i, 1)), X(i + 1), Y(V(i + 1, 1)));
            g.Line(X(i), Y(V(i, 2)), X(i + 1), Y(V(i + 1, 2)));
        }
    } else {
        const double w = 0.0125 * (xLast - xFirst);
        const double d = 0.02 * (xLast - xFirst);
        for (int i = 0; i < points; ++i) {
            const double x = X(i), first = V(i, 1), second = V(i, 2);
            if (std::fabs(first) <= kTolerance && std::fabs(second) <= kTolerance) continue;
            std::vector<double> levels;
            if (second > kTolerance) levels.push_back(0);
            levels.push_back(second);
            if (first > kTolerance && second < -kTolerance) levels.push_back(0);
            if (std::fabs(first - second) > kTolerance) levels.push_back(first);
            if (first < -kTolerance) levels.push_back(0);
            for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
                const double a = levels[k], b = levels[k + 1], mid = (a + b) / 2;
                const bool inside = second <= mid && mid <= first;
                const double xs[4] = {x - w, x - w, x + w, x + w};
                const double ys[4] = {Y(a), Y(b), Y(b), Y(a)};
                g.SetColor(mid > 0 ? kBlue : kRed, 0, inside ? 0 : 3, 0);
                g.Polygon(4, xs, ys);
                g.SetColor(kBlack, 0, 3, 0);
                g.Polygon(4, xs, ys);
            }
            g.SetColor(kBlack, 2, 0, 0);
            const double angle = valueTextAngle != 0.0 ? 180.0 : 0.0;
            const double tx = x + 3 * d * dir;
            if (std::fabs(first - second) > kTolerance) {
                g.Text(tx, Y(first) - d, angle, d, format_value("Max=%.*lf %s", nDigits, first, unit).c_str());
                g.Text(tx, Y(second) + d, angle, d, format_value("Min=%.*lf %s", nDigits, second, unit).c_str());
            } else {
                g.Text(tx, Y(first) - d, angle, d, format_value("%.*lf %s", nDigits, first, unit).c_str());
            }
        }
    }
    // 8. Mark lines.
    g.SetColor(kGrey, 2, 0, 0);
    for (float m : marks) {
        if (vertical)
            g.Line(m, yOffset, m, Y(minValue) + 2 * tu);
        else
            g.Line(m, Y(minValue), m, yOffset - 2 * tu);
    }
    // 9. Ticks.
    for (double t : axis.ticks) {
        g.SetColor(kBlack, 2, 0, 0);
        const std::string text = digits_text(axis.decimals, bAbsolute ? std::fabs(t) : t);
        if (vertical)
            g.Text(-4 * tu, Y(t) + 0.5 * tu, textAngle, tu, text.c_str());
        else
            g.Text(textAngle != 0.0 ? -tu : -4 * tu, Y(t) - 0.5 * tu, textAngle, tu, text.c_str());
        g.SetColor(kGrey, 2, 0, 0);
        g.Line(xFirst, Y(t), xLast, Y(t));
    }
    // 10. Zero line.
    if (minValue < kTolerance && maxValue > -kTolerance) {
        g.SetColor(kBlack, 1, 3, 0);
        g.Line(xFirst - tu, Y(0), xLast, Y(0));
    }
    // 11. Value texts.
    if (type == 0 || type == 2) {
        g.SetColor(kBlack, 0, 0, 0);
        auto valueText = [&](double x, double v) {
            const std::string text = format_value("%.*lf %s", nDigits, bAbsolute ? std::fabs(v) : v, unit);
            g.long_text(x, Y(v), 3 * tu * dir, 0, valueTextAngle, tu, text.c_str());
        };
        if (!pointFlags.empty()) {
            std::vector<std::pair<double, double>> gathered;  // x, value, in point order
            for (int i = 0; i < points && i < static_cast<int>(pointFlags.size()); ++i) {
                if (pointFlags[i] == 0) continue;
                double v = V(i, 1);
                if (type == 2 && std::fabs(V(i, 2)) > std::fabs(V(i, 1))) v = V(i, 2);
                auto same =
                    std::find_if(gathered.begin(), gathered.end(), [&](const auto& p) { return p.first == X(i); });
                if (same == gathered.end())
                    gathered.emplace_back(X(i), v);
                else if (std::fabs(v) >= std::fabs(same->second))
                    same->second = v;
            }
            for (const auto& [x, v] : gathered) valueText(x, v);
        } else {
            valueText(xAtMin, minValue);
            valueText(xAtMax, maxValue);
        }
    }
    // 12. Title.
    if (showTitle == 1) {
        std::string text = title;
        if (!unit.empty()) text += " (" + unit + ")";
        g.SetColor(kBlack, 0, 0, 0);
        const double x0 = textAngle != 0.0 ? xLast : xFirst;
        if (vertical && !titleAbove)
            g.Text(xFirst, yOffset - 2 * tu, textAngle, 1.5 * tu, text.c_str());
        else if (!vertical && titleAbove)
            g.Text(x0 - 2 * tu, Y(minValue) + 2 * tu, textAngle, 1.5 * tu, text.c_str());
        else
            g.Text(x0, Y(minValue) + 2 * tu, textAngle, 1.5 * tu, text.c_str());
    }
    // 13. Mark texts.
    g.SetColor(kBlack, 0, 0, 0);
    for (float m : marks) {
        const std::string text = digits_text(nDigits, m);
        if (vertical)
            g.Text(m - 0.5 * tu, Y(minValue) + 4 * tu, textAngle + 90, tu, text.c_str());
        else
            g.Text(m + 0.5 * tu, yOffset - 4 * tu, textAngle + 90, tu, text.c_str());
    }
}

void CGraphicHitList::Clear()
{
    xs.clear();
    ys.clear();
    ids.clear();
    scaleX = scaleY = 0.0;
    tolerance = 0.1;
}

void CGraphicHitList::AddPoint(double x, double y, int id)
{
    xs.push_back(x);
    ys.push_back(y);
    ids.push_back(id);
}

int CGraphicHitList::HitTest(double x, double y, double* outX, double* outY) const
{
    double best = tolerance;
    int index = -1;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double d = std::sqrt((x - xs[i]) * (x - xs[i]) + (y - ys[i]) * (y - ys[i]));
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    auto round = [](double u) { return u >= 0 ? std::trunc(u + 0.5) : std::trunc(u - 0.5); };
    if (index >= 0 && (scaleX == 0.0 || best <= scaleX)) {
        *outX = xs[index];
        *outY = ys[index];
        return ids[index];
    }
    if (scaleX == 0.0) {
        *outX = x;
        *outY = y;
        return 0;
    }
    *outX = round(x / scaleX) * scaleX;
    *outY = round(y / scaleX) * scaleX;
    return 1;
}
