// The beam graphic as the drawing control records it: body, dimensions,
// supports, openings, stacked loads, climate load, takeovers and a result
// curve; the interaction (pick, drag with raster and snapping, release,
// highlighting) and the 3-D sketch.
#include "beam_fixture.h"
#include "beam_graphic.h"
#include "delineo.h"
#include "delineo3d.h"
#include "results_page.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The calls of one name, in order.
std::vector<delineo::Call> calls_named(const std::vector<delineo::Call>& calls, const std::string& name)
{
    std::vector<delineo::Call> out;
    for (const delineo::Call& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> call_names(const std::vector<delineo::Call>& calls)
{
    std::vector<std::string> names;
    for (const delineo::Call& c : calls) names.push_back(c.name);
    return names;
}

// A takeover list with fixed entries (position, start, length, flags x, y, z).
class FixedTakeovers : public CTakeoverList {
public:
    struct Entry {
        std::string position;
        double xa, xl;
        bool x, y, z;
    };
    std::vector<Entry> entries;
    std::vector<std::string> none;
    void ReadData(int32_t) override {}
    void WriteData(int32_t) override {}
    void Regenerate() override {}
    void set_owner(CBaseData*) override {}
    int GetSize() const override { return static_cast<int>(entries.size()); }
    bool GetInfo(int index, std::string& position, std::string& support, double& xa, double& xl, bool& x, bool& y,
                 bool& z) const override
    {
        if (index < 0 || index >= GetSize()) return false;
        const Entry& e = entries[static_cast<std::size_t>(index)];
        position = e.position, support.clear(), xa = e.xa, xl = e.xl, x = e.x, y = e.y, z = e.z;
        return true;
    }
    const std::vector<std::string>& messages() const override { return none; }
};

}  // namespace

class BeamGraphicTest : public BeamTest {
protected:
    void SetUp() override
    {
        BeamTest::SetUp();
        // Two spans of 5 m and 4 m on rigid supports (L = 9 m), a rectangle
        // 30/50 over the whole beam, 10 kN/m on span 1 and 20 kN at 2 m in
        // span 2 (x = 7 m), both in action 1.
        data.fields = {Field(0.0), Field(5.0), Field(4.0)};
        CValueList section;
        section.type = 0;
        section.x = 0.0;
        section.l = -2000.0;
        section.values = {CFormulaValue(30.0), CFormulaValue(50.0), CFormulaValue(0.0), CFormulaValue(0.0)};
        data.sections = {section};
        data.loads = {Uniform(1, 0.0, 5.0, 10.0), Point(2, 2.0, 20.0)};
        data.loecher.clear();
        data.set_design_code(kCodeEC2);
        data.FillVarTable();
        graphic.controls2D = {&g};
        graphic.recalc = [] { return RecalcStatus{}; };
    }

    static CLastRecord Uniform(int field, double la, double ll, double q)
    {
        CLastRecord r;
        r.art = kLoadUniform;
        r.spanNumber = field;
        r.la = la;
        r.ll = ll;
        r.q1 = r.q2 = q;
        return r;
    }
    static CLastRecord Point(int field, double la, double force)
    {
        CLastRecord r;
        r.art = kLoadPointOrMoment;
        r.spanNumber = field;
        r.la = la;
        r.q1 = force;
        r.q2 = 0.0;
        r.withoutLength = true;
        return r;
    }

    LintraData data;
    CBeamGraphic graphic{data};
    delineo::CDelineo2D g;
};

TEST_F(BeamGraphicTest, TwoSpanBeamIsRecordedInTheDrawingOrder)
{
    graphic.DrawGraphic(1);
    const auto& calls = g.calls();
    const std::vector<std::string> expected = {"Clear", "SetAxes",
                                               // body: filled, then outlined
                                               "SetStyle", "Rectangle", "SetStyle", "Rectangle", "MarkBase",
                                               // spans and the total dimension
                                               "BeginObject", "SetStyle", "DimensionAuto", "BeginObject", "SetStyle",
                                               "DimensionAuto", "BeginObject", "SetStyle", "DimensionAuto",
                                               // three supports
                                               "BeginObject", "SetStyle", "Support", "BeginObject", "SetStyle",
                                               "Support", "BeginObject", "SetStyle", "Support",
                                               // the openings' styles, the line load, the point load
                                               "BeginObject", "SetStyle", "SetStyle", "BeginObject", "SetStyle",
                                               "LineLoad", "BeginObject", "SetStyle", "Arrow", "BeginObject", "SetFlag",
                                               "Refresh"};
    EXPECT_EQ(call_names(calls), expected);
    EXPECT_EQ(calls[1].texts, (std::vector<std::string>{"X", "Z"}));

    // Body from (0, -hz) to (L, -hz - h) with hz = 0, h = 0.50 m.
    const auto rectangles = calls_named(calls, "Rectangle");
    EXPECT_EQ(rectangles[0].numbers, (std::vector<double>{0, 0, 9, -0.5}));

    // Span dimensions at the deepest bottom D = 0.5, offset 0.08 L = 0.72,
    // the total one 0.12 L = 1.08; tick size L/64.
    const auto dims = calls_named(calls, "DimensionAuto");
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_DOUBLE_EQ(dims[0].numbers[2], 5.0);
    EXPECT_DOUBLE_EQ(dims[0].numbers[1], -0.5);
    EXPECT_DOUBLE_EQ(dims[0].numbers[5], -0.72);
    EXPECT_DOUBLE_EQ(dims[1].numbers[0], 5.0);
    EXPECT_DOUBLE_EQ(dims[1].numbers[2], 9.0);
    EXPECT_DOUBLE_EQ(dims[2].numbers[5], -1.08);
    EXPECT_DOUBLE_EQ(dims[2].numbers[7], 9.0 / 64);
    EXPECT_EQ(dims[0].object, 1 * 65536 + 0);
    EXPECT_EQ(dims[1].object, 2 * 65536 + 0);

    // Supports at x = 0, 5, 9 under the section (y = -0.5); only the first
    // restrained one holds horizontally.
    const auto supports = calls_named(calls, "Support");
    ASSERT_EQ(supports.size(), 3u);
    const double xs[] = {0, 5, 9}, horizontal[] = {-1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(supports[i].numbers[0], xs[i]);
        EXPECT_DOUBLE_EQ(supports[i].numbers[1], -0.5);
        EXPECT_DOUBLE_EQ(supports[i].numbers[4], -1.0);
        EXPECT_DOUBLE_EQ(supports[i].numbers[5], horizontal[i]);
        EXPECT_EQ(supports[i].object, i * 65536 + 1);
    }

    // qmax = 20 (the point force), h0 = 0.06 L = 0.54, base line y0 =
    // 0 - T + 0.02 L = 0.18. Line load: hu = max(10 * 0.7 * 0.54 / 20,
    // 0.25 * 0.54) = 0.189, raised by 0.0001 as both ends are equal.
    const auto line = calls_named(calls, "LineLoad");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0].numbers[1], 0.18, 1e-6);
    EXPECT_NEAR(line[0].numbers[2], 5.0, 1e-6);
    EXPECT_NEAR(line[0].numbers[5], -0.081, 1e-6);
    EXPECT_NEAR(line[0].numbers[6], 0.1891, 1e-6);
    EXPECT_NEAR(line[0].numbers[7], 0.189, 1e-6);
    EXPECT_EQ(line[0].texts, (std::vector<std::string>{"10.0 kN/m (Einw 1)", "10.0 kN/m"}));
    EXPECT_EQ(line[0].object, 0 * 65536 + 3);
    // Point force at x = 5 + 2: arrow length max(20 * 0.7 * 0.54 / 20, 0.135) = 0.378.
    const auto arrows = calls_named(calls, "Arrow");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].numbers[0], 7.0, 1e-6);
    EXPECT_NEAR(arrows[0].numbers[1], 0.18, 1e-6);
    EXPECT_NEAR(arrows[0].numbers[3], -0.081, 1e-6);
    EXPECT_NEAR(arrows[0].numbers[4], 0.378, 1e-6);
    EXPECT_EQ(arrows[0].texts[0], "20.0 kN (Einw 1)");
    EXPECT_EQ(arrows[0].object, 1 * 65536 + 3);
    EXPECT_TRUE(g.is_flag_set());
}

TEST_F(BeamGraphicTest, LoadsStackAndFollowTheirKindsRules)
{
    // Overlapping loads take the next level; a triangle labels its second
    // piece only; a temperature load shows both temperatures; a value of
    // 0.001 or less gives height 0; a negative force reverses its arrow.
    CLastRecord triangle;
    triangle.art = kLoadTriangular;
    triangle.spanNumber = 2;
    triangle.la = 0.0;
    triangle.ll = 4.0;
    triangle.a = 1.0;
    triangle.c = 3.0;
    triangle.q1 = 8.0;
    CLastRecord temperature = Uniform(2, 0.0, 4.0, 5.0);
    temperature.art = kLoadTemperature;
    temperature.q2 = 10.0;
    CLastRecord trapezoid = Uniform(1, 0.0, 2.0, 0.0005);
    trapezoid.art = kLoadTrapezoidal;
    trapezoid.q2 = 10.0;
    data.loads = {Uniform(1, 0.0, 5.0, 10.0), Uniform(1, 1.0, 2.0, 20.0), triangle, temperature, trapezoid,
                  Point(2, 2.0, -20.0)};
    graphic.DrawGraphic(0);
    const auto line = calls_named(g.calls(), "LineLoad");
    ASSERT_EQ(line.size(), 6u);
    // qmax = 20, h0 = 0.54: levels 0 and h0 above y0 = 0.18.
    EXPECT_NEAR(line[0].numbers[1], 0.18, 1e-6);
    EXPECT_NEAR(line[1].numbers[1], 0.18 + 0.54, 1e-6);
    // Triangle: 0 to 8 over 1 m without labels, 8 to 0 over 3 m with the first label.
    EXPECT_EQ(line[2].texts, (std::vector<std::string>{"", ""}));
    EXPECT_NEAR(line[2].numbers[2] - line[2].numbers[0], 1.0, 1e-6);
    EXPECT_EQ(line[3].texts, (std::vector<std::string>{"8.0 kN/m (Einw 1)", ""}));
    EXPECT_NEAR(line[3].numbers[0], 6.0, 1e-6);
    EXPECT_DOUBLE_EQ(line[3].numbers[7], 0.0);
    // Temperature: equal heights (raised by 0.0001), its own label.
    EXPECT_EQ(line[4].texts[0], "5.0 °K / 10.0°K");
    EXPECT_NEAR(line[4].numbers[6] - line[4].numbers[7], 0.0001, 1e-6);
    // 0.0005 at the start: height 0 there.
    EXPECT_DOUBLE_EQ(line[5].numbers[6], 0.0);
    EXPECT_NEAR(line[5].numbers[7], 0.189, 1e-6);
    const auto arrows = calls_named(g.calls(), "Arrow");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].numbers[3], +0.081, 1e-6);
    EXPECT_EQ(arrows[0].texts[0], "-20.0 kN (Einw 1)");
}

// Open lengths are drawn over what the calculation loads: -2000 and, for a
// line load, 0 up to the end of the beam; -1000 up to the end of the span.
// A beam of no finite length (a span "inf", two spans of 1e308 m typed) is
// drawn in bounded time: the labels of its loads find their levels at once.
TEST_F(BeamGraphicTest, ABeamOfNoFiniteLengthIsDrawnInBoundedTime)
{
    for (const std::vector<double>& spans :
         {std::vector<double>{std::numeric_limits<double>::infinity()}, std::vector<double>{1e308, 1e308},
          std::vector<double>{std::numeric_limits<double>::quiet_NaN(), 4.0}}) {
        data.fields = {Field(0.0)};
        for (double span : spans) data.fields.push_back(Field(span));
        data.loads = {Uniform(1, 0.0, 5.0, 10.0), Uniform(1, 1.0, -2000.0, 20.0), Point(1, 2.0, 20.0),
                      Uniform(1, 0.0, 0.0, 5.0)};
        data.FillVarTable();
        graphic.DrawGraphic(0);
        EXPECT_FALSE(calls_named(g.calls(), "LineLoad").empty());
    }
}

TEST_F(BeamGraphicTest, LoadsOverTheWholeBeamOrUpToTheSpansEndAreDrawn)
{
    data.loads = {Uniform(1, 0.0, -2000.0, 10.0), Uniform(2, 1.0, 0.0, 5.0), Uniform(1, 2.0, -1000.0, 4.0)};
    graphic.DrawGraphic(0);
    const auto line = calls_named(g.calls(), "LineLoad");
    ASSERT_EQ(line.size(), 3u);
    const std::pair<double, double> expected[] = {{0.0, 9.0}, {6.0, 9.0}, {2.0, 5.0}};
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_NEAR(line[i].numbers[0], expected[i].first, 1e-6) << i;
        EXPECT_NEAR(line[i].numbers[2], expected[i].second, 1e-6) << i;
    }
    delineo::CDelineo3D sketch;
    graphic.controls3D = {&sketch};
    graphic.DrawSystem(0);
    const auto sketched = calls_named(sketch.calls(), "LineLoad");
    ASSERT_EQ(sketched.size(), 3u);
    for (std::size_t i = 0; i < sketched.size(); ++i) {
        EXPECT_NEAR(sketched[i].numbers[0], expected[i].first, 1e-6) << i;
        EXPECT_NEAR(sketched[i].numbers[3], expected[i].second, 1e-6) << i;
    }
}

TEST_F(BeamGraphicTest, ClimateLoadShowsItsTextAndLeavesTheLoadList)
{
    data.loads.clear();
    data.climateLoad.building.activate = 1;
    data.climateLoad.sk = 0.85;
    graphic.DrawGraphic(0);
    const auto line = calls_named(g.calls(), "LineLoad");
    ASSERT_EQ(line.size(), 1u);
    // No loads: qmax = 1, so the climate load stands at 1 with height
    // max(1 * 0.7 * h0 / 1, 0.25 h0) = 0.7 * 0.54 = 0.378 (+0.0001).
    EXPECT_EQ(line[0].texts, (std::vector<std::string>{"KlimaLasten", ""}));
    EXPECT_NEAR(line[0].numbers[2], 9.0, 1e-6);
    EXPECT_NEAR(line[0].numbers[6], 0.3781, 1e-6);
    EXPECT_TRUE(data.loads.empty());
}

TEST_F(BeamGraphicTest, TakeoversDrawnByComponentAndLength)
{
    auto takeovers = std::make_unique<FixedTakeovers>();
    // P1: vertical over 2 m from 1 m; P2: vertical of 0.01 m (neither line
    // nor point); P3: vertical point (0.005 m) at 6 m; P4: horizontal only.
    takeovers->entries = {{"P1", 1.0, 2.0, true, false, true},
                          {"P2", 3.0, 0.01, false, false, true},
                          {"P3", 6.0, 0.005, false, false, true},
                          {"P4", 2.0, 3.0, false, true, false}};
    data.m_luData = std::move(takeovers);
    graphic.DrawGraphic(0);
    const auto line = calls_named(g.calls(), "LineLoad");
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1].texts[0], "Pos. P1");
    // Loads 0, 1; takeover 0 vertical component: n = 2 + 3 * 0 + 1.
    EXPECT_EQ(line[1].object, 3 * 65536 + 3);
    const auto arrows = calls_named(g.calls(), "Arrow");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[1].texts[0], "Pos. P3");
    EXPECT_NEAR(arrows[1].numbers[0], 6.0, 1e-6);

    // The plan view shows the horizontal component of P4 only.
    graphic.viewKind = 1;
    graphic.DrawGraphic(0);
    const auto plan = calls_named(g.calls(), "LineLoad");
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].texts[0], "Pos. P4");
    EXPECT_EQ(g.axis_name_y(), "Y");
}

// A load list longer than the graphic draws: the first loads of the list are
// drawn as symbols (in both views), the climate load and the takeovers still
// are, and a note says how many loads there are; at the limit there is none.
TEST_F(BeamGraphicTest, ManyLoadsAreDrawnUpToTheLimitAndTheNoteSaysHowMany)
{
    const int listed = kMaxDrawnLoads + 7;
    data.loads.clear();
    for (int n = 0; n < listed; ++n)
        data.loads.push_back(n % 2 == 0 ? Uniform(1, 0.01 * n, 1.0, 10.0) : Point(2, 0.01 * n, 20.0));
    auto takeovers = std::make_unique<FixedTakeovers>();
    takeovers->entries = {{"P1", 1.0, 2.0, false, false, true}};
    data.m_luData = std::move(takeovers);
    data.climateLoad.building.activate = 1;
    data.climateLoad.sk = 0.85;
    delineo::CDelineo3D sketch;
    graphic.controls3D = {&sketch};
    graphic.DrawGraphic(0);
    graphic.DrawSystem(0);

    std::vector<int> loadObjects;
    std::vector<std::string> lineTexts;
    for (const delineo::Call& c : g.calls()) {
        if (c.name == "LineLoad") lineTexts.push_back(c.texts[0]);
        if ((c.name == "LineLoad" || c.name == "Arrow") && graphic_item_kind(c.object) == kItemLoad)
            loadObjects.push_back(graphic_item_index(c.object));
    }
    // Loads 0 .. limit-1, the climate load (appended as load `listed`) and
    // the takeover's vertical component (n = listed + 1 + 1).
    std::vector<int> expected;
    for (int n = 0; n < kMaxDrawnLoads; ++n) expected.push_back(n);
    expected.push_back(listed);
    expected.push_back(listed + 2);
    std::sort(loadObjects.begin(), loadObjects.end());
    EXPECT_EQ(loadObjects, expected);
    ASSERT_GE(lineTexts.size(), 2u);
    EXPECT_EQ(lineTexts[lineTexts.size() - 2], "KlimaLasten");
    EXPECT_EQ(lineTexts.back(), "Pos. P1");
    EXPECT_EQ(data.loads.size(), static_cast<std::size_t>(listed));

    const auto texts = calls_named(g.calls(), "Text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().texts[0], "Gezeichnet: die ersten 300 von 307 Lasten");
    const std::size_t sketched =
        calls_named(sketch.calls(), "LineLoad").size() + calls_named(sketch.calls(), "Arrow").size();
    EXPECT_LE(sketched, static_cast<std::size_t>(kMaxDrawnLoads) + 1);  // the climate load of the sketch

    // Behind 40,000 loads the takeover's number does not fit an identifier:
    // it is drawn, and picking it cannot name a load.
    data.loads.resize(40000, Uniform(1, 0.0, 1.0, 10.0));
    graphic.DrawGraphic(0);
    const auto far = calls_named(g.calls(), "LineLoad");
    ASSERT_FALSE(far.empty());
    EXPECT_EQ(far.back().texts[0], "Pos. P1");
    EXPECT_EQ(far.back().object, 0);

    data.loads.resize(static_cast<std::size_t>(kMaxDrawnLoads));
    graphic.DrawGraphic(0);
    for (const delineo::Call& c : calls_named(g.calls(), "Text"))
        EXPECT_EQ(c.texts[0].find("Gezeichnet"), std::string::npos);
    EXPECT_EQ(undrawn_loads_note(kMaxDrawnLoads), "");
}

TEST_F(BeamGraphicTest, HaunchesRestAndOpeningsByNorm)
{
    // Section 1 from 0 to 3 m (50 cm), a haunch to section 2 from 4 m to
    // 7 m (70 cm); the rest to 9 m in light grey.
    data.FillVarTable();
    CValueList second = data.sections[0];
    data.sections[0].l = 3.0;
    second.x = 4.0;
    second.l = 3.0;
    second.values[1] = 70.0;
    data.sections.push_back(second);
    CLochRecord rectangle;
    rectangle.bearing = 1;
    rectangle.xa = 1.0;
    rectangle.b = 20.0;
    rectangle.h = 10.0;
    rectangle.z = 15.0;
    CLochRecord circle = rectangle;
    circle.art = 1;
    circle.xa = 2.0;
    data.loecher = {rectangle, circle};

    graphic.DrawGraphic(0);  // Eurocode 2: no openings
    EXPECT_TRUE(calls_named(g.calls(), "Arc").empty());
    const auto polygons = calls_named(g.calls(), "Polygon");
    ASSERT_EQ(polygons.size(), 2u);  // the haunch filled and outlined
    const std::vector<double> haunch = {4, 3, 4, 4, 3, 0, 0, -0.7, -0.5};
    for (std::size_t i = 0; i < haunch.size(); ++i) EXPECT_NEAR(polygons[0].numbers[i], haunch[i], 1e-12);
    const auto rectangles = calls_named(g.calls(), "Rectangle");
    ASSERT_EQ(rectangles.size(), 6u);
    const std::vector<double> rest = {7, 0, 9, -0.7};
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_NEAR(rectangles[4].numbers[i], rest[i], 1e-12);
    // The rest's fill is light grey.
    bool lightGrey = false;
    for (const delineo::Op& op : g.operations())
        if (op.kind == delineo::OpKind::Polygon && op.color == delineo::rgb(235, 235, 235)) lightGrey = true;
    EXPECT_TRUE(lightGrey);

    data.set_design_code(kCodeDIN1045_1);
    graphic.DrawGraphic(0);
    const auto withOpenings = calls_named(g.calls(), "Rectangle");
    ASSERT_EQ(withOpenings.size(), 7u);
    // x = 5 + 1 = 6 lies in section 2 (hz 0): from (6 - 0.1, -0.15 - 0.10) to (6 + 0.1, -0.15).
    const std::vector<double> expected = {5.9, -0.25, 6.1, -0.15};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(withOpenings[6].numbers[i], expected[i], 1e-9);
    const auto arcs = calls_named(g.calls(), "Arc");
    ASSERT_EQ(arcs.size(), 1u);
    // Circle of diameter 0.2 at x = 7: centre (7, -0.15 - 0.1), start = end.
    EXPECT_NEAR(arcs[0].numbers[0], 7.0, 1e-9);
    EXPECT_NEAR(arcs[0].numbers[1], -0.25, 1e-9);
    EXPECT_EQ(arcs[0].numbers[2], arcs[0].numbers[4]);
}

TEST_F(BeamGraphicTest, FewFieldsOrOtherControlsAreOnlyCleared)
{
    delineo::CDelineo2D section;
    graphic.controls2D = {&g, &section};
    graphic.DrawGraphic(0);
    EXPECT_EQ(call_names(section.calls()), (std::vector<std::string>{"Clear", "SetAxes", "Refresh"}));
    EXPECT_EQ(section.axis_name_x(), "Y");
    data.fields.resize(1);
    graphic.DrawGraphic(0);
    EXPECT_EQ(call_names(g.calls()), (std::vector<std::string>{"Clear", "SetAxes", "Refresh"}));
}

TEST_F(BeamGraphicTest, PickedResultCurveReplacesLoadsAndDimensions)
{
    CResultCurve curve;
    curve.type = 0;
    curve.values = {0.0f, 0.0f, 4.5f, -30.0f, 9.0f, 10.0f};
    curve.ComputeRange();
    data.m_results = {curve};
    data.m_iCurResult = 0;
    int calculations = 0;
    graphic.recalc = [&] {
        ++calculations;
        return RecalcStatus{};  // the calculation did not run
    };
    graphic.DrawGraphic(0);
    EXPECT_EQ(calculations, 1);
    EXPECT_TRUE(calls_named(g.calls(), "DimensionAuto").empty());
    EXPECT_TRUE(calls_named(g.calls(), "LineLoad").empty());
    // Range 10 - (-30) = 40: offset -0.5 L, scale 0.25 L / 40.
    EXPECT_FLOAT_EQ(data.m_results[0].yOffset, -4.5f);
    EXPECT_FLOAT_EQ(data.m_results[0].yScale, 0.25f * 9.0f / 40.0f);

    // A calculation that ran draws once more with its results, without
    // asking again.
    graphic.recalc = [&] {
        ++calculations;
        RecalcStatus ok;
        ok.calcOk = 1;
        return ok;
    };
    graphic.DrawGraphic(0);
    EXPECT_EQ(calculations, 2);
    EXPECT_EQ(calls_named(g.calls(), "Clear").size(), 1u);
}

// ---- interaction ---------------------------------------------------------------------------

TEST_F(BeamGraphicTest, SupportDragOnTheFiveCentimetreRaster)
{
    graphic.DrawGraphic(0);
    int reloads = 0;
    graphic.onGridReload = [&](BeamGrid) { ++reloads; };
    const int support = graphic_item(1, kItemSupportXZ);
    graphic.OnGraphicSelect(&g, support);
    // 5.00 + 0.23 = 5.23 -> trunc(5.23 / 0.05 + 0.5) = 105 -> 5.25; the
    // next span gives the same 0.25 m: 4.00 - 0.25 = 3.75.
    graphic.OnGraphicDrag(&g, support, 0.23, 0.4, 0.05, 0);
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.25, 1e-12);
    EXPECT_NEAR(data.fields[2].length.GetValue(), 3.75, 1e-12);
    EXPECT_EQ(reloads, 2);  // system grid and load grid
    EXPECT_EQ(graphic.moved, 1);
    const auto move = calls_named(g.calls(), "MoveObject");
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].numbers, (std::vector<double>{support, 0.23, 0.0}));  // dy dropped
    // A further step refers to the snapshot: 5.23 + 0.04 = 5.27 -> 5.25.
    graphic.OnGraphicDrag(&g, support, 0.04, 0, 0.05, 0);
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.25, 1e-12);
    EXPECT_NEAR(data.fields[2].length.GetValue(), 3.75, 1e-12);
    graphic.OnGraphicDrag(&g, support, 0.02, 0, 0.05, 0);  // 5.29 -> 5.30
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.30, 1e-12);
    EXPECT_NEAR(data.fields[2].length.GetValue(), 3.70, 1e-12);

    // Release: redrawn with the new spans, the focus in column 11 of the
    // support's row.
    std::vector<std::vector<int>> focus;
    graphic.onFocusCell = [&](BeamGrid grid, int row, int column) {
        focus.push_back({static_cast<int>(grid), row, column});
    };
    graphic.OnGraphicRelease(support);
    EXPECT_EQ(graphic.moved, 0);
    EXPECT_EQ(focus, (std::vector<std::vector<int>>{{static_cast<int>(BeamGrid::System), 2, 11}}));
    const auto supports = calls_named(g.calls(), "Support");
    EXPECT_NEAR(supports[1].numbers[0], 5.30, 1e-12);
    EXPECT_NEAR(supports[2].numbers[0], 9.0, 1e-12);
}

// A support dragged onto or past its neighbour leaves each of its spans one
// raster step long (a centimetre without raster), never a span of 0 or less;
// a raster longer than the spans moves nothing.
TEST_F(BeamGraphicTest, ASupportDragLeavesNoSpanOfZeroOrLess)
{
    graphic.DrawGraphic(0);
    const int support = graphic_item(1, kItemSupportXZ);
    struct Case {
        double dx, raster, first, second;
    };
    for (const Case& c : {Case{-6.0, 0.05, 0.05, 8.95}, Case{6.0, 0.05, 8.95, 0.05}, Case{-5.0, 0.0, 0.01, 8.99},
                          Case{4.0, 0.0, 8.99, 0.01}, Case{0.3, 20.0, 5.0, 4.0}}) {
        data.fields[1].length = 5.0;
        data.fields[2].length = 4.0;
        graphic.OnGraphicSelect(&g, support);
        graphic.OnGraphicDrag(&g, support, c.dx, 0, c.raster, 0);
        EXPECT_NEAR(data.fields[1].length.GetValue(), c.first, 1e-9) << c.dx << " " << c.raster;
        EXPECT_NEAR(data.fields[2].length.GetValue(), c.second, 1e-9) << c.dx << " " << c.raster;
    }
}

TEST_F(BeamGraphicTest, LastSupportChangesOnlyTheLastSpanAndOtherViewsNothing)
{
    graphic.DrawGraphic(0);
    const int last = graphic_item(2, kItemSupportXZ);
    graphic.OnGraphicSelect(&g, last);
    graphic.OnGraphicDrag(&g, last, -0.5, 0, 0.0, 0);
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.0, 1e-12);
    EXPECT_NEAR(data.fields[2].length.GetValue(), 3.5, 1e-12);
    // The YZ and cross-section view code changes nothing.
    graphic.OnGraphicDrag(&g, last, 1.0, 0, 0.0, 2);
    EXPECT_NEAR(data.fields[2].length.GetValue(), 3.5, 1e-12);
    // The first support is the beam's left end: its entry keeps the length 0
    // (a length there would shift the whole beam in the stored position).
    const int first = graphic_item(0, kItemSupportXZ);
    graphic.OnGraphicSelect(&g, first);
    graphic.OnGraphicDrag(&g, first, 0.5, 0, 0.05, 0);
    EXPECT_EQ(data.fields[0].length.GetValue(), 0.0);
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.0, 1e-12);
}

TEST_F(BeamGraphicTest, LoadDragSnapsToSpanEndsMiddlesAndRaster)
{
    data.loads = {Point(1, 4.5, 20.0)};
    graphic.DrawGraphic(0);
    const int load = graphic_item(0, kItemLoad);
    struct Case {
        double dx;     // from the pick at 4.5 m
        double la;     // the load's start afterwards
        int snapKind;  // 1 raster, 2 span end, 3 span middle
    };
    // Span end 5.0 within the tolerance of 0.1 m; span middle 2.5; else the
    // 5 cm raster: 3.23 -> 3.25.
    const Case cases[] = {{0.47, 5.0, 2}, {-1.97, 2.5, 3}, {-1.27, 3.25, 1}};
    for (const Case& c : cases) {
        graphic.OnGraphicSelect(&g, load);
        graphic.OnGraphicDrag(&g, load, c.dx, 0, 0.05, 0);
        EXPECT_NEAR(data.loads[0].la.GetValue(), c.la, 1e-12) << c.dx;
        EXPECT_EQ(graphic.snapKind, c.snapKind) << c.dx;
        EXPECT_EQ(g.snap_marker_kind(), c.snapKind);
        data.loads[0].la = 4.5;
    }
    // A takeover component is not moved.
    graphic.OnGraphicDrag(&g, graphic_item(5, kItemLoad), 1.0, 0, 0.05, 0);
    EXPECT_NEAR(data.loads[0].la.GetValue(), 4.5, 1e-12);
}

TEST_F(BeamGraphicTest, ReleaseFocusesTheGridCellOfThePickedKind)
{
    std::vector<std::vector<int>> focus;
    graphic.onFocusCell = [&](BeamGrid grid, int row, int column) {
        focus.push_back({static_cast<int>(grid), row, column});
    };
    const int system = static_cast<int>(BeamGrid::System), load = static_cast<int>(BeamGrid::Load),
              section = static_cast<int>(BeamGrid::Section);
    struct Case {
        int item;
        std::vector<std::vector<int>> focus;
    };
    const Case cases[] = {
        {graphic_item(1, kItemSpan), {{system, 2, 2}}},  // a span: its length, no drag needed
        {graphic_item(0, kItemSupportXZ), {{system, 1, 11}}},
        {graphic_item(2, kItemSupportXY), {{system, 3, 10}}},
        {graphic_item(1, kItemLoad), {{load, 2, 6}}},
        {graphic_item(2, kItemSection), {{section, 2, 1}}},
        {0, {{system, 1, 2}, {system, -1, -1}, {section, -1, -1}, {load, -1, -1}}},
    };
    for (const Case& c : cases) {
        focus.clear();
        graphic.OnGraphicRelease(c.item);
        EXPECT_EQ(focus, c.focus) << c.item;
    }
}

TEST_F(BeamGraphicTest, DragSessionDragsOnlyOnTheSecondPick)
{
    graphic.DrawGraphic(0);
    GraphicDragSession session(graphic, g, 0);
    double raster = 5.0;
    session.rasterCm = [&] { return raster; };
    // The support at x = 5 m: its triangle hangs under the beam.
    g.pointer_press(5.0, -0.55, 0.05);
    EXPECT_EQ(session.picked_item(), graphic_item(1, kItemSupportXZ));
    g.pointer_move(5.3, -0.55);
    g.pointer_release();
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.0, 1e-12);  // first pick: selected only
    g.pointer_press(5.0, -0.55, 0.05);
    g.pointer_move(5.3, -0.55);
    g.pointer_release();
    EXPECT_NEAR(data.fields[1].length.GetValue(), 5.3, 1e-12);
    EXPECT_NEAR(data.fields[2].length.GetValue(), 3.7, 1e-12);
    // Redrawn at the release: the support now stands at 5.3 m.
    EXPECT_NEAR(calls_named(g.calls(), "Support")[1].numbers[0], 5.3, 1e-12);
}

TEST_F(BeamGraphicTest, HighlightingRecoloursTheRowsObjects)
{
    graphic.DrawGraphic(0);
    const std::uint32_t red = delineo::rgb(255, 90, 90), black = delineo::rgb(0, 0, 0),
                        blue = delineo::rgb(90, 90, 255);
    auto colours_of = [&](int object) {
        std::vector<std::uint32_t> colours;
        for (const delineo::Op& op : g.operations())
            if (op.object == object) colours.push_back(op.color);
        return colours;
    };
    auto all = [](const std::vector<std::uint32_t>& colours, std::uint32_t c) {
        return !colours.empty() && std::all_of(colours.begin(), colours.end(), [c](auto v) { return v == c; });
    };
    graphic.HighlightField(1);
    EXPECT_TRUE(all(colours_of(graphic_item(1, kItemSpan)), red));
    EXPECT_TRUE(all(colours_of(graphic_item(2, kItemSpan)), black));
    // A support row takes over: the span goes back to black.
    graphic.HighlightSupport(kItemSupportXZ, 2);
    EXPECT_TRUE(all(colours_of(graphic_item(1, kItemSpan)), black));
    EXPECT_TRUE(all(colours_of(graphic_item(2, kItemSupportXZ)), red));
    EXPECT_EQ(graphic.spanRow, -1);
    EXPECT_EQ(graphic.supportRow, 2);
    graphic.HighlightLoad(kItemLoad, 1);
    EXPECT_TRUE(all(colours_of(graphic_item(1, kItemLoad)), red));
    EXPECT_TRUE(all(colours_of(graphic_item(2, kItemSupportXZ)), black));
    graphic.HighlightLoad(kItemLoad, 0);
    EXPECT_TRUE(all(colours_of(graphic_item(1, kItemLoad)), blue));
    // A full redraw recolours the highlighted span black; the rows stay.
    graphic.HighlightField(2);
    graphic.DrawGraphic(0);
    const auto restyled = calls_named(g.calls(), "SetObjectStyle");
    ASSERT_EQ(restyled.size(), 1u);
    EXPECT_EQ(restyled[0].numbers, (std::vector<double>{2 * 65536, black, 0, 3}));
    EXPECT_EQ(graphic.spanRow, 2);
}

// ---- the 3-D sketch ------------------------------------------------------------------------

TEST_F(BeamGraphicTest, SketchOfTheTwoSpanBeam)
{
    delineo::CDelineo3D sketch, second;
    graphic.controls3D = {&sketch, &second};
    int returned = 0;
    graphic.onReturnToGraphic = [&] { ++returned; };
    data.loads.push_back(Point(2, 4.02, 5.0));  // 0.02 m beyond the end: not drawn
    graphic.DrawSystem(0);
    const auto& calls = sketch.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().name, "ResetView");
    EXPECT_EQ(second.calls().front().numbers[0], 0.0);  // only the first drawing resets the camera
    const auto profiles = calls_named(calls, "CreateProfile");
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].numbers[0], 4.0);
    const auto extrusions = calls_named(calls, "Extrude");
    ASSERT_EQ(extrusions.size(), 1u);
    EXPECT_EQ(extrusions[0].numbers, (std::vector<double>{0, 0, 0, 9, 0, 0, 1, 1, 0}));
    EXPECT_EQ(calls_named(calls, "SetTitle")[0].texts[0], "Stahlbetonträger, L = 9.00 m");
    // Span dimensions at the depth D = 0.5 set off L/8 across, in front of
    // the beam (away from the load labels behind it).
    const auto dims = calls_named(calls, "Dimension");
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_NEAR(dims[1].numbers[0], 5.0, 1e-6);
    EXPECT_NEAR(dims[1].numbers[7], -9.0 / 8, 1e-6);
    const auto supports = calls_named(calls, "Support");
    ASSERT_EQ(supports.size(), 3u);
    EXPECT_NEAR(supports[2].numbers[0], 9.0, 1e-6);
    EXPECT_NEAR(supports[2].numbers[2], 0.5, 1e-6);   // under the bottom
    EXPECT_NEAR(supports[2].numbers[5], -1.0, 1e-6);  // cz rigid
    EXPECT_NEAR(supports[2].numbers[9], 0.45, 1e-6);  // 0.05 L
    // Uniform load: one label; qmax = 20, h0 = 0.54: height max(10 * 0.7 *
    // 0.54 / 20, 0.3 * 0.54) = 0.189 above z = T - 0 - 0.03 L = -0.27.
    const auto line = calls_named(calls, "LineLoad");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].texts, (std::vector<std::string>{"10.0", ""}));
    EXPECT_NEAR(line[0].numbers[2], -0.27, 1e-6);
    EXPECT_NEAR(line[0].numbers[10], 0.189, 1e-6);
    EXPECT_EQ(line[0].numbers[12], 12.0);  // int(2.5 * 5)
    const auto arrows = calls_named(calls, "Arrow");
    ASSERT_EQ(arrows.size(), 1u);  // the force beyond the end is left out
    EXPECT_NEAR(arrows[0].numbers[0], 7.0, 1e-6);
    EXPECT_EQ(arrows[0].texts[0], "20.0");
    EXPECT_EQ(calls.back().name, "Update");
    EXPECT_EQ(returned, 1);
}

TEST_F(BeamGraphicTest, SketchEdgeCases)
{
    delineo::CDelineo3D sketch, second;
    graphic.controls3D = {&sketch, &second};
    // Temperature loads stay out of the scale: the 10 kN/m load alone sets
    // qmax = 10, height 10 * 0.7 * 0.54 / 10 = 0.378.
    CLastRecord temperature = Uniform(2, 0.0, 4.0, 100.0);
    temperature.art = kLoadTemperature;
    data.loads = {Uniform(1, 0.0, 5.0, 10.0), temperature};
    graphic.DrawSystem(0);
    const auto line = calls_named(sketch.calls(), "LineLoad");
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0].numbers[10], 0.378, 1e-6);

    // A picked curve of kind 1: supports, spans, title, no body, no loads.
    CResultCurve curve;
    curve.resType = 1;
    data.m_results = {curve};
    data.m_iCurResult = 0;
    graphic.DrawSystem(0);
    EXPECT_TRUE(calls_named(sketch.calls(), "Extrude").empty());
    EXPECT_TRUE(calls_named(sketch.calls(), "LineLoad").empty());
    EXPECT_EQ(calls_named(sketch.calls(), "Support").size(), 3u);
    EXPECT_EQ(calls_named(sketch.calls(), "SetTitle").size(), 1u);

    // One field entry: the first control is updated empty, no further one drawn.
    delineo::CDelineo3D third;
    graphic.controls3D = {&sketch, &third};
    data.fields.resize(1);
    graphic.DrawSystem(0);
    EXPECT_EQ(call_names(sketch.calls()), (std::vector<std::string>{"ResetView", "SetBackground", "Update"}));
    EXPECT_TRUE(third.calls().empty());
}

// The results page's slider scales the deflection the sketch draws. The
// record (kind 1, in mm) has 4.0 mm at x = 4.5 m and 0 at both ends; the
// drawn offset is 4.0 mm * 0.001 m/mm * factor, the factor 10^(pos/10) cut
// to an integer:
//   pos  1: 10^0.1 = 1.26  ->   1 -> 0.004 m
//   pos  5: 10^0.5 = 3.16  ->   3 -> 0.012 m
//   pos 10: 10^1.0         ->  10 -> 0.040 m
//   pos 13: 10^1.3 = 19.95 ->  19 -> 0.076 m
//   pos 20: 10^2.0         -> 100 -> 0.400 m
TEST_F(BeamGraphicTest, TheSlidersFactorScalesTheDrawnDeflection)
{
    CResultCurve moment;
    moment.fullTitle = "Extremals\\My";
    moment.resType = 0;
    moment.values = {0.0f, 0.0f, 9.0f, 0.0f};
    CResultCurve deflection;
    deflection.fullTitle = "LK 1\\Verformung";
    deflection.resType = 1;
    deflection.unit = "mm";
    deflection.values = {0.0f, 0.0f, 4.5f, 4.0f, 9.0f, 0.0f};
    data.m_results = {moment, deflection};
    delineo::CDelineo3D sketch;
    data.graphic().controls3D = {&sketch};
    ResultsDlg page;
    page.SetData(&data, nullptr);
    page.OnInitDialog();
    data.m_iCurResult = 1;

    const struct {
        int slider;
        double offset;
    } cases[] = {{1, 0.004}, {5, 0.012}, {10, 0.040}, {13, 0.076}, {20, 0.400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        page.sliderPos = c.slider;
        page.ApplyDeformationFactor();
        // Two stretches of the section along the deflected axis, no body.
        const auto extrusions = calls_named(sketch.calls(), "Extrude");
        ASSERT_EQ(extrusions.size(), 2u);
        EXPECT_NEAR(extrusions[0].numbers[0], 0.0, 1e-6);
        EXPECT_NEAR(extrusions[0].numbers[2], 0.0, 1e-6);
        EXPECT_NEAR(extrusions[0].numbers[3], 4.5, 1e-6);
        EXPECT_NEAR(extrusions[0].numbers[5], c.offset, 1e-6);
        EXPECT_NEAR(extrusions[1].numbers[2], c.offset, 1e-6);
        EXPECT_NEAR(extrusions[1].numbers[5], 0.0, 1e-6);
        EXPECT_TRUE(calls_named(sketch.calls(), "LineLoad").empty());
    }

    // Another record shown: the slider leaves its scale alone and the
    // sketch shows the body undeflected again.
    data.m_iCurResult = 0;
    page.sliderPos = 10;
    page.ApplyDeformationFactor();
    EXPECT_EQ(data.m_results[0].displayScale, 1.0f);
    EXPECT_EQ(data.m_results[1].displayScale, 100.0f);
    const auto body = calls_named(sketch.calls(), "Extrude");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].numbers, (std::vector<double>{0, 0, 0, 9, 0, 0, 1, 1, 0}));
}

TEST(LabelLevels, LowestFreeLevelPerInterval)
{
    LabelLevelList list;
    // Intervals widened by half the gap each side.
    EXPECT_EQ(DrawLabelAlongLine(list, 0, 10, 0, 5, 0.5, 0.01), 0.0);
    EXPECT_EQ(DrawLabelAlongLine(list, 0, 10, 4, 6, 0.5, 0.01), 0.5);
    EXPECT_EQ(DrawLabelAlongLine(list, 0, 10, 5.02, 8, 0.5, 0.01), 0.0);
    EXPECT_EQ(DrawLabelAlongLine(list, 0, 10, 3, 5.5, 0.5, 0.01), 1.0);
    EXPECT_EQ(DrawLabelAlongLine(list, 0, 10, 6, 4.5, 0.5, 0.01), 1.5);  // ends in either order
}

// Levels that run out of range or of precision, and boxes without a finite
// extent, end the search: a box goes on a level, never into an endless walk.
TEST(LabelLevels, TheSearchEndsWhateverTheNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    LabelLevelList list;
    EXPECT_EQ(DrawLabelAlongLine(list, 0, inf, 0, inf, inf, 0.01), 0.0);
    EXPECT_EQ(DrawLabelAlongLine(list, 0, inf, 0, inf, inf, 0.01), 0.0);
    EXPECT_EQ(DrawLabelAlongLine(list, 0, 10, -inf, 5, 0.5, 0.01), 0.0);
    // A level height of 1e308: the second level is the last one in range.
    LabelLevelList huge;
    EXPECT_EQ(DrawLabelAlongLine(huge, 0, 10, 0, 5, 1e308, 0.01), 0.0);
    EXPECT_EQ(DrawLabelAlongLine(huge, 0, 10, 0, 5, 1e308, 0.01), 1e308);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DrawLabelAlongLine(huge, 0, 10, 0, 5, 1e308, 0.01), 1e308);
}
