// Result curves, value ticks and the pick list.
#include "base_data.h"
#include "delineo.h"
#include "kvdom.h"
#include "result_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(CalcNiceTicks, WorkedCases)
{
    const struct {
        double min, max;
        std::vector<double> ticks;
    } cases[] = {
        {0, 7.3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 2, {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2}},
        {-3.2, 4, {-3, -2, -1, 0, 1, 2, 3, 4}},
        {2, 2, {2}},
    };
    for (const auto& c : cases) {
        std::vector<double> ticks;
        CalcNiceTicks(c.min, c.max, 5, ticks);
        EXPECT_EQ(ticks, c.ticks) << c.min << " " << c.max;
    }
}

TEST(CalcNiceTicks, BadRangesNeverLoop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double min, max;
        int n;
    } cases[] = {
        {5, 1, 5}, {nan, 1, 5}, {0, nan, 5}, {-inf, inf, 5}, {0, 1e300, 5}, {0, 1, 1000000000}, {-1e-300, 1e300, 5},
    };
    for (const auto& c : cases) {
        std::vector<double> ticks;
        CalcNiceTicks(c.min, c.max, c.n, ticks);
        EXPECT_LE(ticks.size(), 10001u);
    }
    std::vector<double> ticks;
    CalcNiceTicks(5, 1, 5, ticks);
    EXPECT_TRUE(ticks.empty());
}

// Hand values: the step is the shortest of 1, 2, 5 times a power of ten not
// below range / (2 wanted) nor below the shortest step; the ticks are its
// multiples within the range, printed with the decimals the step needs.
TEST(ValueAxis, StepsLabelsAndTicks)
{
    const struct {
        const char* name;
        double min, max, shortest;
        int digits;
        double step;
        int decimals;
        std::vector<double> ticks;
    } cases[] = {
        {"whole numbers", 0, 7.3, 0, 2, 1, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"small deflection", -0.000397, 0.0515, 0, 2, 0.01, 2, {0, 0.01, 0.02, 0.03, 0.04, 0.05}},
        {"below the digits shown", 0, 0.003, 0, 2, 0.0005, 4, {0, 0.0005, 0.001, 0.0015, 0.002, 0.0025, 0.003}},
        {"large moments", -253.12, 162, 0, 2, 50, 2, {-250, -200, -150, -100, -50, 0, 50, 100, 150}},
        {"negative only", -8.4375, 0, 0, 2, 1, 2, {-8, -7, -6, -5, -4, -3, -2, -1, 0}},
        {"whole digits", 0, 5000, 0, 0, 500, 0, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}},
        {"labels kept apart", 0, 2, 0.3, 2, 0.5, 2, {0, 0.5, 1, 1.5, 2}},
        {"all zero", 0, 0, 0, 2, 0, 2, {0}},
    };
    for (const auto& c : cases) {
        const ValueAxis axis = value_axis(c.min, c.max, 5, c.shortest, c.digits);
        EXPECT_NEAR(axis.step, c.step, 1e-12) << c.name;
        EXPECT_EQ(axis.decimals, c.decimals) << c.name;
        ASSERT_EQ(axis.ticks.size(), c.ticks.size()) << c.name;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(axis.ticks[i], c.ticks[i], 1e-12) << c.name;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [min, max, shortest] :
         std::vector<std::tuple<double, double, double>>{{5, 1, 0}, {nan, 1, 0}, {0, inf, 0}, {0, 1, inf}, {0, 1, nan}})
        EXPECT_TRUE(value_axis(min, max, 5, shortest, 2).ticks.empty()) << min << " " << max << " " << shortest;
    EXPECT_TRUE(value_axis(0, 1e300, 5, 1e-300, 2).ticks.size() <= 11u);
}

CResultCurve Curve(int type, std::vector<float> values)
{
    CResultCurve c;
    c.type = type;
    c.values = std::move(values);
    return c;
}

TEST(ResultCurve, RangeAndZeroCrossings)
{
    CResultCurve c = Curve(0, {0, 3, 5, -2});
    c.ComputeRange();
    EXPECT_EQ(c.minValue, -2);
    EXPECT_EQ(c.maxValue, 3);
    EXPECT_EQ(c.marks, (CResultArray{5, 0}));
    c.InsertZeroCrossings();
    EXPECT_EQ(c.values, (CResultArray{0, 3, 3, 0, 5, -2}));

    CResultCurve positive = Curve(0, {0, 1, 1, 4, 2, 2});
    positive.ComputeRange();
    EXPECT_EQ(positive.minValue, 0);
    EXPECT_EQ(positive.maxValue, 4);

    CResultCurve band = Curve(2, {0, 1, 1.001f, 1, 2, 2.001f});
    band.InsertZeroCrossings();
    EXPECT_EQ(band.values[1], 0);
    EXPECT_EQ(band.values[4], 0);
}

TEST(ResultCurve, DrawsIntoTheDisplayList)
{
    CResultCurve c = Curve(0, {0, 3, 5, -2});
    c.title = "M";
    c.unit = "kNm";
    c.showTitle = 1;
    c.nDigits = 2;
    c.ComputeRange();
    c.InsertZeroCrossings();
    delineo::CDelineo2D g;
    c.Draw(g);
    int polygons = 0, texts = 0;
    bool title = false, max = false;
    for (const auto& op : g.operations()) {
        polygons += op.kind == delineo::OpKind::Polygon;
        texts += op.kind == delineo::OpKind::Text || op.kind == delineo::OpKind::LongText;
        title = title || op.text == "M (kNm)";
        max = max || op.text == "3.00 kNm";
    }
    EXPECT_EQ(polygons, 2);
    EXPECT_GT(texts, 3);
    EXPECT_TRUE(title);
    EXPECT_TRUE(max);
    EXPECT_FLOAT_EQ(c.textUnit, 5.0f / 48);

    // A curve whose range was never computed draws no ticks and ends.
    CResultCurve odd = Curve(0, {0, std::numeric_limits<float>::quiet_NaN(), 1, 1});
    odd.ComputeRange();
    delineo::CDelineo2D g2;
    odd.Draw(g2);
    SUCCEED();
}

// The value labels of curves placed as the beam graphic places them (a
// quarter of the beam's length high): distinct, evenly stepped, a zero among
// them and none "-0", each at least a text height from the next.
TEST(ResultCurve, ValueLabelsReadEvenlyAndNeverOverlap)
{
    const struct {
        const char* name;
        int type, absolute;
        std::vector<float> values;
        std::vector<std::string> labels;
    } cases[] = {
        {"small deflection",
         2,
         1,
         {0, 0, 0, 3, -0.0004f, 0.0515f, 12, 0, 0},
         {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05"}},
        {"tiny deflection",
         2,
         1,
         {0, 0, 0, 6, 0.0011f, 0.0032f, 12, 0, 0},
         {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020", "0.0025", "0.0030"}},
        {"large moment",
         2,
         0,
         {0, 0, 0, 3, 0, 162, 6, -253.12f, 0, 12, 0, 0},
         {"-200.00", "-100.00", "0.00", "100.00"}},  // 50 would set the labels 1.45 text heights apart
        {"negative shear", 0, 0, {0, -8.44f, 6, -1, 12, 0}, {"-8.00", "-6.00", "-4.00", "-2.00", "0.00"}},
        {"support forces",
         3,
         0,
         {0, 56.25f, 56.25f, 6, 300, 120, 12, 56.25f, 56.25f},
         {"0.00", "50.00", "100.00", "150.00", "200.00", "250.00", "300.00"}},
    };
    for (const auto& c : cases) {
        CResultCurve curve = Curve(c.type, c.values);
        curve.bAbsolute = c.absolute;
        curve.nDigits = 2;
        curve.ComputeRange();
        const double total = 12.0;
        curve.yOffset = static_cast<float>(-0.5 * total);
        curve.yScale = static_cast<float>(0.25 * total / (curve.maxValue - curve.minValue));
        delineo::CDelineo2D g;
        curve.Draw(g);
        const double tu = curve.textUnit;
        std::vector<std::string> labels;
        std::vector<double> ys;
        for (const auto& op : g.operations())
            if (op.kind == delineo::OpKind::Text && op.angle == 0.0 && op.x[0] == -4 * tu) {
                labels.push_back(op.text);
                ys.push_back(op.y[0]);
            }
        EXPECT_EQ(labels, c.labels) << c.name;
        for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_GE(std::fabs(ys[i] - ys[i - 1]), tu) << c.name;
    }
    // All values zero: the one label "0.00".
    CResultCurve zero = Curve(3, {0, 0, 0, 5, 0, 0});
    zero.nDigits = 2;
    zero.ComputeRange();
    delineo::CDelineo2D g;
    zero.Draw(g);
    std::vector<std::string> labels;
    for (const auto& op : g.operations())
        if (op.kind == delineo::OpKind::Text && op.x[0] == -4 * zero.textUnit) labels.push_back(op.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0.00"}));
}

TEST(GraphicHitList, FirstNearestAndSnapping)
{
    CGraphicHitList list;
    list.Clear();
    list.AddPoint(0.05, 0, 7);
    list.AddPoint(0, 0.08, 8);
    double x = 0, y = 0;
    EXPECT_EQ(list.HitTest(0, 0, &x, &y), 7);
    EXPECT_EQ(x, 0.05);
    list.SetScale(0.01);
    EXPECT_EQ(list.HitTest(0.123, -0.456, &x, &y), 1);
    EXPECT_NEAR(x, 0.12, 1e-12);
    EXPECT_NEAR(y, -0.46, 1e-12);
    list.SetScale(0);
    EXPECT_EQ(list.HitTest(5, 5, &x, &y), 0);
    EXPECT_EQ(x, 5);
}

class Model : public CBaseData {
public:
    bool CheckPlausibility(std::vector<std::string>&, int) override { return true; }
};

TEST(ReadResults, FoldersAndCurves)
{
    const int32_t doc = KVDOM_CreateDoc("r");
    const int32_t result = KVDOM_AddChildElement(KVDOM_GetRootElement(doc), "result");
    KVDOM_SetString(result, "message", "ok");
    KVDOM_SetInt(result, "nNode", 2);
    const int32_t a = KVDOM_AddChildElement(result, "f");
    KVDOM_SetString(a, "title", "A");
    const int32_t b = KVDOM_AddChildElement(a, "f");
    KVDOM_SetString(b, "title", "B");
    const int32_t c = KVDOM_AddChildElement(b, "c");
    KVDOM_SetInt(c, "type", 0);
    KVDOM_SetString(c, "title", "C");
    KVDOM_SetString(c, "unit", "-");
    const float data[] = {0, 1, 4, 2, 99, 99};
    KVDOM_SetInt(c, "dataLength", 2);
    KVDOM_SetBinData(c, "data", sizeof data, data, 0);  // longer than dataLength: cut
    // A "data" block met before "dataLength" is not read.
    const int32_t early = KVDOM_AddChildElement(result, "c");
    KVDOM_SetString(early, "title", "E");
    KVDOM_SetBinData(early, "data", sizeof data, data, 0);
    KVDOM_SetInt(early, "dataLength", 2);
    const int32_t skipped = KVDOM_AddChildElement(result, "s");
    KVDOM_SetInt(skipped, "type", -1);
    Model m;
    m.ReadResults(doc);
    EXPECT_EQ(m.m_sMessage, "ok");
    ASSERT_EQ(m.m_results.size(), 2u);
    EXPECT_EQ(m.m_results[1].values, (CResultArray{0, 0, 0, 0}));
    EXPECT_EQ(m.m_results[0].fullTitle, "A\\B\\C");
    EXPECT_EQ(m.m_results[0].unit, "");
    EXPECT_EQ(m.m_results[0].perNode, 1);
    EXPECT_EQ(m.m_results[0].values, (CResultArray{0, 1, 4, 2}));
    EXPECT_EQ(m.m_results[0].nDigits, 2);
    KVDOM_CloseDoc(doc);
}

}  // namespace
