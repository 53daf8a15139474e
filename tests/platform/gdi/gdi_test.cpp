// The recording device context: records, bounds, text metrics, and the
// written metafile read back by an independent reader.
#include <gtest/gtest.h>

#include "gdi.h"
#include "metafile_check.h"

namespace {

using metafile_check::Count;

TEST(GdiContext, LineBoundsIncludeHalfThePenWidth)
{
    gdi::DeviceContext dc;
    const gdi::Handle pen = dc.CreatePen({gdi::PS_SOLID, 4, 0x0000FF});
    dc.SelectObject(pen);
    dc.MoveTo(10, 20);
    dc.LineTo(110, 20);
    ASSERT_TRUE(dc.HasBounds());
    EXPECT_EQ(dc.Bounds().left, 8);
    EXPECT_EQ(dc.Bounds().top, 18);
    EXPECT_EQ(dc.Bounds().right, 112);
    EXPECT_EQ(dc.Bounds().bottom, 22);
    // A move alone covers nothing; the null pen still widens the bounds by its point.
    gdi::DeviceContext empty;
    empty.MoveTo(500, 500);
    EXPECT_FALSE(empty.HasBounds());
    empty.SelectObject(gdi::DeviceContext::StockObject(gdi::NULL_PEN));
    empty.MoveTo(-5, 7);
    empty.LineTo(-4, 8);
    EXPECT_EQ(empty.Bounds().left, -5);
    EXPECT_EQ(empty.Bounds().bottom, 8);
}

TEST(GdiContext, TurnedTextCoversItsTurnedBox)
{
    gdi::DeviceContext dc;
    gdi::LogFont font;
    font.height = 20;
    font.escapement = font.orientation = 900;  // reads upwards
    dc.SelectObject(dc.CreateFont(font));
    const gdi::TextSize size = dc.MeasureText("Achse");
    dc.TextOut(100, 100, "Achse");
    // Turned a quarter counter-clockwise about its top-left corner: the text
    // runs upwards from (100, 100), its cell lies to the right.
    EXPECT_EQ(dc.Bounds().left, 100);
    EXPECT_EQ(dc.Bounds().right, 100 + size.height);
    EXPECT_EQ(dc.Bounds().bottom, 100);
    EXPECT_EQ(dc.Bounds().top, 100 - size.width);
}

TEST(GdiMetrics, WidthsAreThoseOfTheFaceArial)
{
    ASSERT_TRUE(gdi::FontsAvailable());
    // Cell height = the face's Windows ascent + descent in font units, so the
    // widths come out in font units: "H" 1479, "i" 455, digits 1139 (regular and bold alike for digits).
    gdi::LogFont font;
    font.height = 2288;
    EXPECT_EQ(gdi::MeasureText(font, "H").width, 1479);
    EXPECT_EQ(gdi::MeasureText(font, "i").width, 455);
    EXPECT_EQ(gdi::MeasureText(font, "0123").width, 4 * 1139);
    EXPECT_EQ(gdi::MeasureText(font, "0123").height, 2288);
    font.weight = gdi::FW_BOLD;
    EXPECT_EQ(gdi::MeasureText(font, "0123").width, 4 * 1139);
    EXPECT_GT(gdi::MeasureText(font, "m").width, 1706);  // bold "m" is wider than regular
    EXPECT_EQ(gdi::MeasureText(font, "").width, 0);
}

TEST(GdiMetafile, RecordsChainAndTheFrameFollowsTheBounds)
{
    gdi::DeviceContext dc;
    dc.SetBkMode(gdi::TRANSPARENT);
    dc.SelectObject(dc.CreateBrush({gdi::BS_SOLID, 0xE9E9E9}));
    const gdi::Point tri[3] = {{0, 0}, {96, 0}, {48, 96}};
    dc.Polygon(tri, 3);
    const gdi::Point far[2] = {{0, 0}, {40000, 10}};  // beyond 16 bits: the 32-bit record
    dc.Polyline(far, 2);
    dc.Ellipse({10, 10, 30, 30});
    dc.Arc({0, 0, 20, 20}, {20, 10}, {0, 10});
    dc.TextOut(5, 5, "Q 1 \xe4");
    const auto bytes = dc.Metafile();
    const auto c = metafile_check::Read(bytes);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.counts.at(gdi::EMR_POLYGON16), 1);
    EXPECT_EQ(c.counts.at(gdi::EMR_POLYLINE), 1);
    EXPECT_EQ(c.counts.at(gdi::EMR_ELLIPSE), 1);
    EXPECT_EQ(c.counts.at(gdi::EMR_ARC), 1);
    EXPECT_EQ(c.counts.at(gdi::EMR_EXTTEXTOUTW), 1);
    EXPECT_EQ(c.texts[0], u"Q 1 \u00e4");
    EXPECT_EQ(c.header.bounds[2], 40000);
    // 96 units per inch: 96 units are 2540 hundredths of a millimetre.
    EXPECT_EQ(c.header.frame[0], 0);
    EXPECT_EQ(c.header.frame[3], (c.header.bounds[3] + 1) * 2540 / 96);
}

TEST(GdiMetafile, AnIndependentReaderDrawsWhatWasRecorded)
{
    gdi::DeviceContext dc;
    dc.SelectObject(dc.CreatePen({gdi::PS_SOLID, 2, 0x0000FF}));
    dc.MoveTo(0, 0);
    dc.LineTo(200, 100);
    const gdi::Point quad[4] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}};
    dc.Polygon(quad, 4);
    gdi::LogFont font;
    font.height = 16;
    dc.SelectObject(dc.CreateFont(font));
    dc.TextOut(20, 60, "CZ=500");
    const std::string svg = metafile_check::ToSvg(dc.Metafile());
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("CZ=500"), std::string::npos);
    EXPECT_NE(svg.find("#FF0000"), std::string::npos) << svg;  // the red pen
    EXPECT_GE(Count(svg, "<svg:path"), 2);
}

}  // namespace
