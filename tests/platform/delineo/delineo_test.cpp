// The drawing control: the recorded list, measuring, extents and the list
// painted as a metafile (read back by our own walk and by libemf2svg).
#include "delineo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gdi.h"
#include "metafile_check.h"
#include "pictor.h"

TEST(Delineo, RecordsOperationsWithTheStyleInForce)
{
    delineo::CDelineo2D g;
    int changes = 0;
    g.onChanged = [&] { ++changes; };
    g.SetColor(delineo::rgb(255, 90, 90), 2, 3, 0);
    const double x[] = {0, 1, 1}, y[] = {0, 0, 2};
    g.Polygon(3, x, y);
    g.Line(-1, 0, 4, 5);
    g.Text(2, 2, 90, 0.5, "Mmax");
    ASSERT_EQ(g.operations().size(), 4u);
    EXPECT_EQ(g.operations()[1].color, delineo::rgb(255, 90, 90));
    EXPECT_EQ(g.operations()[1].fillStyle, 3);
    EXPECT_EQ(g.operations()[3].text, "Mmax");
    double x0, y0, x1, y1;
    ASSERT_TRUE(g.bounds(x0, y0, x1, y1));
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(y1, 5);
    EXPECT_EQ(changes, 4);
    double picked = 0;
    g.onClick = [&](double px, double) { picked = px; };
    g.click(3.5, 1);
    EXPECT_EQ(picked, 3.5);
    g.Clear();
    EXPECT_FALSE(g.bounds(x0, y0, x1, y1));
}

// ---- styles, rectangles, measuring and the metafile ---------------------------------------

namespace {

// A drawing like a reinforcement diagram: an axis, a filled and outlined
// rectangle, a red line and a label with the diameter sign.
void draw_sample(delineo::CDelineo2D& g)
{
    g.SetStyle(delineo::rgb(0, 0, 0), 1, 3, 0);
    g.Line(0, 0, 11, 0);
    g.SetStyle(delineo::rgb(236, 236, 236), 4, 0, 0);
    g.Rectangle(0, 0, 5, -2);
    g.SetStyle(delineo::rgb(0, 0, 0), 0, 3, 0);
    g.Rectangle(0, 0, 5, -2);
    g.SetStyle(delineo::rgb(192, 64, 64), 1, 3, 0);
    g.Line(0, 0, 5, -2.5);
    g.SetStyle(delineo::rgb(0, 0, 0), 0, 3, 0);
    g.Text(2, -1.2, 0, 0.25,
           "3\xc3\x98"
           "16");
}

}  // namespace

TEST(Delineo, StyleAndRectangleAreRecordedAsColourAndPolygon)
{
    delineo::CDelineo2D g;
    g.SetStyle(delineo::rgb(236, 236, 236), 4, 0, 0);
    g.Rectangle(1, 2, 3, -1);
    ASSERT_EQ(g.operations().size(), 2u);
    const delineo::Op& style = g.operations()[0];
    EXPECT_EQ(style.kind, delineo::OpKind::SetColor);
    EXPECT_EQ(style.width, 4);
    EXPECT_EQ(style.fillStyle, 0);
    const delineo::Op& box = g.operations()[1];
    EXPECT_EQ(box.kind, delineo::OpKind::Polygon);
    EXPECT_EQ(box.color, delineo::rgb(236, 236, 236));
    EXPECT_EQ(box.x, (std::vector<double>{1, 3, 3, 1}));
    EXPECT_EQ(box.y, (std::vector<double>{2, 2, -1, -1}));
}

// A polygon's corners are kept in place up to four and on the heap beyond:
// every count on both sides of that keeps its values through a copy of the
// list, a move of the object and points added one by one.
TEST(Delineo, PolygonCornersKeepTheirValuesInPlaceAndBeyond)
{
    for (const int count : {1, 2, 3, 4, 5, 9}) {
        std::vector<double> x, y;
        for (int i = 0; i < count; ++i) {
            x.push_back(0.5 * i - 1.0);
            y.push_back(3.0 - 0.25 * i * i);
        }
        delineo::CDelineo2D g;
        g.BeginObject(7, 0);
        g.Polygon(count, x.data(), y.data());
        g.Line(1, 2, 3, 4);
        const std::vector<delineo::Op> copy = g.operations();
        g.MoveObject(7, 10.0, -1.0);
        const delineo::Op& moved = g.operations()[0];
        ASSERT_EQ(moved.x.size(), static_cast<std::size_t>(count)) << count;
        EXPECT_EQ(copy[0].x, x) << count;
        EXPECT_EQ(copy[0].y, y) << count;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(moved.x[i], x[i] + 10.0) << count << " " << i;
            EXPECT_EQ(moved.y[i], y[i] - 1.0) << count << " " << i;
        }
        EXPECT_EQ(g.operations()[1].x, (std::vector<double>{11, 13})) << count;
        delineo::Coords added;
        for (double v : x) added.push_back(v);
        EXPECT_EQ(added, x) << count;
        delineo::Coords taken = std::move(added);
        EXPECT_EQ(taken, x) << count;
        EXPECT_TRUE(added.empty()) << count;
    }
}

TEST(Delineo, TextWidthsScaleWithHeightAndFollowTheFace)
{
    delineo::CDelineo2D g;
    const double m = g.TextWidth(1.0, "M");
    // The advance of M is 1706/2048 em, the text height the cell of 2288/2048 em.
    EXPECT_NEAR(m, 1706.0 / 2288.0, 0.002);
    EXPECT_NEAR(g.TextWidth(2.0, "MM"), 4 * m, 0.005);
    EXPECT_LT(g.TextWidth(1.0, "i"), m);
    EXPECT_GT(g.TextWidth(1.0, "\xc3\x98"), 0.0);  // Ø measured, not dropped
    EXPECT_EQ(g.TextWidth(0.0, "M"), 0.0);
    EXPECT_EQ(g.TextWidth(1.0, nullptr), 0.0);
}

TEST(Delineo, ExtentsHoldWholeTextBoxesAndTheFrame)
{
    delineo::CDelineo2D g;
    double x0 = 1, y0 = 1, x1 = 1, y1 = 1;
    g.GetExtents(x0, y0, x1, y1);
    EXPECT_EQ(x0, 0.0);
    EXPECT_EQ(x1, 0.0);  // an empty drawing has no size
    g.Line(0, 0, 10, 0);
    g.Text(9, 0, 0, 1.0, "MMM");  // runs on past the line's end
    g.Text(0, 0, 90, 1.0, "MM");  // turned: stands above its anchor, to its left
    g.GetExtents(x0, y0, x1, y1);
    EXPECT_NEAR(x1, 9 + g.TextWidth(1.0, "MMM"), 1e-9);
    EXPECT_NEAR(y1, g.TextWidth(1.0, "MM"), 1e-9);
    EXPECT_NEAR(x0, -1.0, 1e-9);
    EXPECT_NEAR(y0, 0.0, 1e-9);
    g.SetFrame(0.5, 0.25, 1, 2);
    double f0, g0, f1, g1;
    g.GetExtents(f0, g0, f1, g1);
    EXPECT_NEAR(f0, x0 - 0.5, 1e-12);
    EXPECT_NEAR(g0, y0 - 0.25, 1e-12);
    EXPECT_NEAR(f1, x1 + 1, 1e-12);
    EXPECT_NEAR(g1, y1 + 2, 1e-12);
}

// The extents are measured once and kept: each way the list changes (a call
// that adds, a polygon, a text, a move of an object, a clear) gives the new
// extents on the next asking.
TEST(Delineo, ExtentsFollowEveryChangeOfTheList)
{
    struct Case {
        const char* change;
        void (*apply)(delineo::CDelineo2D&);
        double x0, y0, x1, y1;
    };
    static constexpr double kX[3] = {-3, 0, 0}, kY[3] = {0, 5, 0};
    const Case cases[] = {
        {"line", [](delineo::CDelineo2D& g) { g.Line(2, 2, 12, -1); }, 0, -1, 12, 2},
        {"polygon", [](delineo::CDelineo2D& g) { g.Polygon(3, kX, kY); }, -3, 0, 2, 5},
        {"rectangle", [](delineo::CDelineo2D& g) { g.Rectangle(1, 1, 4, 7); }, 0, 0, 4, 7},
        {"text", [](delineo::CDelineo2D& g) { g.Text(0, 0, 0, 2.0, "M"); }, 0, 0, 2, 2},
        {"moved object", [](delineo::CDelineo2D& g) { g.MoveObject(5, 1.0, -4.0); }, 1, -4, 3, -2},
        {"cleared", [](delineo::CDelineo2D& g) { g.Clear(); }, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        delineo::CDelineo2D g;
        g.BeginObject(5, 0);
        g.Line(0, 0, 2, 2);
        double x0, y0, x1, y1;
        g.GetExtents(x0, y0, x1, y1);
        ASSERT_EQ(x1, 2.0) << c.change;
        c.apply(g);
        g.GetExtents(x0, y0, x1, y1);
        const double text = std::string(c.change) == "text" ? g.TextWidth(2.0, "M") : 0.0;
        EXPECT_EQ(x0, c.x0) << c.change;
        EXPECT_EQ(y0, c.y0) << c.change;
        EXPECT_NEAR(x1, std::max(c.x1, text), 1e-12) << c.change;
        EXPECT_EQ(y1, c.y1) << c.change;
    }
}

TEST(Delineo, MetafileFitsTheWindowAndReadsBack)
{
    delineo::CDelineo2D g;
    g.set_window_size(800, 500);
    draw_sample(g);
    const std::vector<unsigned char> bytes = g.metafile();
    const metafile_check::Contents c = metafile_check::Read(bytes);
    ASSERT_TRUE(c.valid);
    // 11 units wide, 2.5 high: the width fills the window's 800 pixels.
    EXPECT_NEAR(c.header.bounds[2] - c.header.bounds[0], 800, 3);
    EXPECT_LE(c.header.bounds[3] - c.header.bounds[1], 500);
    EXPECT_EQ(c.counts.at(gdi::kEmrPolygon16), 2);  // the rectangle filled and outlined
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0], u"3\u00d816");
    const std::string svg = metafile_check::ToSvg(bytes);
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find("#ECECEC"), std::string::npos);  // the grey fill
    EXPECT_NE(svg.find("#C04040"), std::string::npos);  // the red line
}

// Texts reach the metafile and are measured in code page 1252: ASCII as it
// is, other characters converted, those the code page lacks as '?'.
TEST(Delineo, TextsAreWrittenAndMeasuredInTheReportsCodePage)
{
    struct Case {
        const char* utf8;
        const char* cp1252;
        std::u16string written;
    };
    const Case cases[] = {
        {"Mz 3", "Mz 3", u"Mz 3"},
        {"3\xc3\x98"
         "16",
         "3\xd8"
         "16",
         u"3\u00d816"},
        {"\xe2\x82\xac 5", "\x80 5", u"\u20ac 5"},                               // the euro sign, 0x80 in the code page
        {"a\xce\xa9", "a?", u"a?"},                                              // omega: not in the code page
        {"\x7f~", "\x7f~", u"\u007f~"},                                          // the last ASCII bytes
        {"\xc2\xb2 \xc2\xa0\xc3\xbf", "\xb2 \xa0\xff", u"\u00b2 \u00a0\u00ff"},  // Latin-1: the same codes
        {"\xc5\xb8", "\x9f", u"\u0178"},                                         // the last of 0x80 to 0x9F
        {"\xc2\x85", "?", u"?"},  // a control of 0x80 to 0x9F: not in the code page
    };
    for (const Case& c : cases) {
        delineo::CDelineo2D g;
        g.Line(0, 0, 10, 2);
        g.Text(1, 1, 0, 1.0, c.utf8);
        const metafile_check::Contents read = metafile_check::Read(g.metafile());
        ASSERT_TRUE(read.valid) << c.cp1252;
        ASSERT_EQ(read.texts.size(), 1u) << c.cp1252;
        EXPECT_EQ(read.texts[0], c.written) << c.cp1252;
        gdi::LogFont font;
        font.height = 1000;
        EXPECT_EQ(g.TextWidth(2.0, c.utf8), gdi::MeasureText(font, c.cp1252).width * 2.0 / 1000) << c.cp1252;
    }
}

TEST(Delineo, TextsKeepTheirPlaceOnTheSurface)
{
    // y upwards in the drawing, downwards on the surface: a text above the
    // line lies above it in the metafile too, its foot on the anchor.
    delineo::CDelineo2D g;
    g.set_window_size(1001, 1001);
    g.Line(0, 0, 10, 0);
    g.Line(0, 10, 0, 0);
    g.Text(5, 1, 0, 1, "M");
    const std::vector<unsigned char> bytes = g.metafile();
    const metafile_check::Contents c = metafile_check::Read(bytes);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.header.bounds[1], 0);
    EXPECT_EQ(c.header.bounds[3], 1000);
    // 100 units per drawing unit: the text's top left corner (5, 2) lies at
    // (500, 800) on the surface; its cell is 100 units high.
    for (size_t at = 0; at + 8 <= bytes.size(); at += metafile_check::U32(bytes, at + 4))
        if (metafile_check::U32(bytes, at) == gdi::kEmrExtTextOutW) {
            EXPECT_EQ(static_cast<int32_t>(metafile_check::U32(bytes, at + 36)), 500);
            EXPECT_EQ(static_cast<int32_t>(metafile_check::U32(bytes, at + 40)), 800);
        }
    EXPECT_EQ(c.counts.at(gdi::kEmrExtTextOutW), 1);
}

TEST(Delineo, SaveMetafileWritesTheFileAndReportsFailure)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("delineo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    delineo::CDelineo2D g;
    draw_sample(g);
    const fs::path file = dir / "picture.emf";
    ASSERT_TRUE(g.SaveMetafile(file.c_str()));
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, g.metafile());
    EXPECT_FALSE(g.SaveMetafile((dir / "missing" / "picture.emf").c_str()));
    EXPECT_FALSE(g.SaveMetafile(""));
    fs::remove_all(dir);
}

TEST(Pictor, ImagesOwnTheirControlOfTheirSize)
{
    const int32_t a = Pictor_Create2D(800, 500, 3);
    const int32_t b = Pictor_Create2D(300, 200, 3);
    ASSERT_GT(a, 0);
    ASSERT_NE(a, b);
    delineo::CDelineo2D* g = Pictor_GetDelineo2DPtr(a);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->window_width(), 800);
    EXPECT_EQ(g->window_height(), 500);
    EXPECT_NE(Pictor_GetDelineo2DPtr(b), g);
    Pictor_Destroy(a);
    EXPECT_EQ(Pictor_GetDelineo2DPtr(a), nullptr);
    Pictor_Destroy(a);  // twice: nothing
    EXPECT_EQ(Pictor_GetDelineo2DPtr(0), nullptr);
    Pictor_Destroy(b);
}
