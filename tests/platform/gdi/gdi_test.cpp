// The recording device context: records, bounds, text metrics, and the
// written metafile read back by an independent reader.
#include <ft2build.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "gdi.h"
#include "metafile_check.h"
#include "text_metrics.h"

namespace {

using metafile_check::Count;

TEST(GdiContext, LineBoundsIncludeHalfThePenWidth)
{
    gdi::DeviceContext dc;
    const gdi::Handle pen = dc.create_pen({gdi::kPsSolid, 4, 0x0000FF});
    dc.select_object(pen);
    dc.MoveTo(10, 20);
    dc.LineTo(110, 20);
    ASSERT_TRUE(dc.has_bounds());
    EXPECT_EQ(dc.bounds().left, 8);
    EXPECT_EQ(dc.bounds().top, 18);
    EXPECT_EQ(dc.bounds().right, 112);
    EXPECT_EQ(dc.bounds().bottom, 22);
    // A move alone covers nothing; the null pen still widens the bounds by its point.
    gdi::DeviceContext empty;
    empty.MoveTo(500, 500);
    EXPECT_FALSE(empty.has_bounds());
    empty.select_object(gdi::DeviceContext::stock_object(gdi::kNullPen));
    empty.MoveTo(-5, 7);
    empty.LineTo(-4, 8);
    EXPECT_EQ(empty.bounds().left, -5);
    EXPECT_EQ(empty.bounds().bottom, 8);
}

// The bounds of an arc as all 257 points sampled along it give them.
gdi::Rect SampledArcBounds(const gdi::Rect& box, gdi::Point start, gdi::Point end, bool pie, int halfPen)
{
    const double pi = 3.14159265358979323846;
    const double cx = 0.5 * (box.left + box.right), cy = 0.5 * (box.top + box.bottom);
    const double rx = 0.5 * std::abs(box.right - box.left), ry = 0.5 * std::abs(box.bottom - box.top);
    const double a0 = std::atan2(-(start.y - cy), start.x - cx);
    double a1 = std::atan2(-(end.y - cy), end.x - cx);
    while (a1 <= a0) a1 += 2 * pi;
    gdi::Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    auto include = [&](std::int32_t x, std::int32_t y) {
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
    };
    for (int i = 0; i <= 256; ++i) {
        const double a = a0 + (a1 - a0) * i / 256;
        const auto x = static_cast<std::int32_t>(std::lround(cx + rx * std::cos(a)));
        const auto y = static_cast<std::int32_t>(std::lround(cy - ry * std::sin(a)));
        include(x - halfPen, y - halfPen);
        include(x + halfPen, y + halfPen);
    }
    if (pie) include(static_cast<std::int32_t>(std::lround(cx)), static_cast<std::int32_t>(std::lround(cy)));
    return r;
}

TEST(GdiContext, ArcBoundsAreThoseOfEveryPointSampledAlongTheCurve)
{
    // Boxes of every size the drawings use and some odd ones (flipped, flat,
    // a point), with start and end rays all round, full circles included.
    const gdi::Rect boxes[] = {{0, 0, 20, 20}, {-35, 10, 65, 47}, {1000, 2000, 1003, 2999},   {50, 50, 10, 10},
                               {7, 7, 7, 40},  {5, 5, 5, 5},      {-20000, -300, 20000, 300}, {123, 456, 789, 1011}};
    int cases = 0;
    for (const gdi::Rect& box : boxes)
        for (int s = 0; s < 24; ++s)
            for (int e = 0; e < 24; e += 5)
                for (int pen : {0, 3})
                    for (bool pie : {false, true}) {
                        const double ds = s * 0.2617993877991494, de = e * 0.2617993877991494 + 0.01 * s;
                        const gdi::Point start{static_cast<std::int32_t>(box.left + 400 * std::cos(ds)),
                                               static_cast<std::int32_t>(box.top - 400 * std::sin(ds))};
                        const gdi::Point end = e == 0
                                                   ? start
                                                   : gdi::Point{static_cast<std::int32_t>(box.left + 50 * std::cos(de)),
                                                                static_cast<std::int32_t>(box.top + 50 * std::sin(de))};
                        gdi::DeviceContext dc;
                        dc.select_object(dc.create_pen({gdi::kPsSolid, 2 * pen, 0}));
                        if (pie)
                            dc.Pie(box, start, end);
                        else
                            dc.Arc(box, start, end);
                        const gdi::Rect want = SampledArcBounds(box, start, end, pie, pen);
                        ASSERT_TRUE(dc.has_bounds());
                        const gdi::Rect got = dc.bounds();
                        ASSERT_EQ(got.left, want.left) << cases;
                        ASSERT_EQ(got.top, want.top) << cases;
                        ASSERT_EQ(got.right, want.right) << cases;
                        ASSERT_EQ(got.bottom, want.bottom) << cases;
                        ++cases;
                    }
    EXPECT_EQ(cases, 8 * 24 * 5 * 2 * 2);
}

TEST(GdiContext, TurnedTextCoversItsTurnedBox)
{
    gdi::DeviceContext dc;
    gdi::LogFont font;
    font.height = 20;
    font.escapement = font.orientation = 900;  // reads upwards
    dc.select_object(dc.CreateFont(font));
    const gdi::TextSize size = dc.MeasureText("Achse");
    dc.TextOut(100, 100, "Achse");
    // Turned a quarter counter-clockwise about its top-left corner: the text
    // runs upwards from (100, 100), its cell lies to the right.
    EXPECT_EQ(dc.bounds().left, 100);
    EXPECT_EQ(dc.bounds().right, 100 + size.height);
    EXPECT_EQ(dc.bounds().bottom, 100);
    EXPECT_EQ(dc.bounds().top, 100 - size.width);
}

TEST(GdiMetrics, WidthsAreThoseOfTheFaceArial)
{
    ASSERT_TRUE(gdi::fonts_available());
    // Cell height = the face's Windows ascent + descent in font units, so the
    // widths come out in font units: "H" 1479, "i" 455, digits 1139 (regular and bold alike for digits).
    gdi::LogFont font;
    font.height = 2288;
    EXPECT_EQ(gdi::MeasureText(font, "H").width, 1479);
    EXPECT_EQ(gdi::MeasureText(font, "i").width, 455);
    EXPECT_EQ(gdi::MeasureText(font, "0123").width, 4 * 1139);
    EXPECT_EQ(gdi::MeasureText(font, "0123").height, 2288);
    font.weight = gdi::kFwBold;
    EXPECT_EQ(gdi::MeasureText(font, "0123").width, 4 * 1139);
    EXPECT_GT(gdi::MeasureText(font, "m").width, 1706);  // bold "m" is wider than regular
    EXPECT_EQ(gdi::MeasureText(font, "").width, 0);
}

// The folder the metrics read the faces from, as the library looks for it.
std::string font_folder()
{
    if (const char* dir = std::getenv("LINTRA_FONT_DIR"); dir != nullptr && *dir != '\0') return dir;
    const std::string second = "/usr/share/fonts/truetype/liberation2";
    FILE* probe = std::fopen((second + "/LiberationSans-Regular.ttf").c_str(), "rb");
    if (probe == nullptr) return "/usr/share/fonts/truetype/liberation";
    std::fclose(probe);
    return second;
}

// Every byte's advance and the cell height of both faces, against FreeType's
// reading of the same files (the character map FreeType chooses, the
// unscaled advance): at a height of the cell in font units a width is the
// advance itself.
TEST(GdiMetrics, EveryByteAdvancesAsFreeTypeReadsTheFace)
{
    ASSERT_TRUE(gdi::fonts_available());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const struct {
        const char* file;
        std::int32_t weight;
    } faces[] = {{"LiberationSans-Regular.ttf", gdi::kFwDontCare}, {"LiberationSans-Bold.ttf", gdi::kFwBold}};
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        FT_Face f = nullptr;
        ASSERT_EQ(FT_New_Face(library, (font_folder() + "/" + face.file).c_str(), 0, &f), 0);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        ASSERT_NE(os2, nullptr);
        gdi::LogFont font;
        font.height = std::int32_t(os2->usWinAscent) + std::int32_t(os2->usWinDescent);
        font.weight = face.weight;
        int differing = 0;
        for (int c = 0; c < 256; ++c) {
            const char16_t u = gdi::cp1252_to_unicode(static_cast<unsigned char>(c));
            FT_Fixed advance = 0;
            FT_Get_Advance(f, FT_Get_Char_Index(f, u != 0 ? u : u'?'), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance);
            const char byte = static_cast<char>(c);
            if (gdi::text_advances(font, std::string_view(&byte, 1), nullptr) != std::int32_t(advance)) {
                ++differing;
                ADD_FAILURE() << "byte " << c << ": FreeType " << advance;
            }
        }
        EXPECT_EQ(differing, 0);
        FT_Done_Face(f);
    }
    FT_Done_FreeType(library);
}

// A font file cut short anywhere, no font at all, or no file is either not
// read (its texts then take the average advance) or read with the metrics of
// the whole file: nothing is taken from beyond a file's end.
TEST(GdiMetrics, AFontFileCutShortIsNotReadOrReadWhole)
{
    const std::string path = font_folder() + "/LiberationSans-Regular.ttf";
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    gdi::FaceMetrics expected;
    ASSERT_TRUE(gdi::read_face_metrics(path, expected));
    char folder[] = "/tmp/gdi_font_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string cut_path = std::string(folder) + "/cut.ttf";
    // The middle of the advances' table, wherever the file holds it.
    const auto number = [&whole](std::size_t at, int bytes) {
        std::size_t n = 0;
        for (int k = 0; k < bytes; ++k) n = n << 8 | static_cast<unsigned char>(whole[at + std::size_t(k)]);
        return n;
    };
    std::size_t advances_middle = 0;
    for (std::size_t k = 0, at = 12; k < number(4, 2); ++k, at += 16)
        if (whole.compare(at, 4, "hmtx") == 0) advances_middle = number(at + 8, 4) + number(at + 12, 4) / 2;
    ASSERT_GT(advances_middle, 0u);
    for (const std::size_t length : {std::size_t{0}, std::size_t{4}, std::size_t{12}, std::size_t{200}, advances_middle,
                                     whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(length);
        std::ofstream(cut_path, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
        gdi::FaceMetrics cut;
        if (gdi::read_face_metrics(cut_path, cut)) {
            EXPECT_EQ(cut.cell_units, expected.cell_units);
            EXPECT_EQ(cut.advance, expected.advance);
        } else {
            EXPECT_FALSE(cut.loaded);
        }
    }
    std::ofstream(cut_path, std::ios::binary | std::ios::trunc) << "Keine Schrift";
    gdi::FaceMetrics text;
    EXPECT_FALSE(gdi::read_face_metrics(cut_path, text));
    EXPECT_FALSE(gdi::read_face_metrics(std::string(folder) + "/missing.ttf", text));
    std::remove(cut_path.c_str());
    rmdir(folder);
}

TEST(GdiMetafile, RecordsChainAndTheFrameFollowsTheBounds)
{
    gdi::DeviceContext dc;
    dc.set_bk_mode(gdi::kTransparent);
    dc.select_object(dc.create_brush({gdi::kBsSolid, 0xE9E9E9}));
    const gdi::Point tri[3] = {{0, 0}, {96, 0}, {48, 96}};
    dc.Polygon(tri, 3);
    const gdi::Point far[2] = {{0, 0}, {40000, 10}};  // beyond 16 bits: the 32-bit record
    dc.polyline(far, 2);
    dc.Ellipse({10, 10, 30, 30});
    dc.Arc({0, 0, 20, 20}, {20, 10}, {0, 10});
    dc.TextOut(5, 5, "Q 1 \xe4");
    const auto bytes = dc.metafile();
    const auto c = metafile_check::Read(bytes);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.counts.at(gdi::kEmrPolygon16), 1);
    EXPECT_EQ(c.counts.at(gdi::kEmrPolyline), 1);
    EXPECT_EQ(c.counts.at(gdi::kEmrEllipse), 1);
    EXPECT_EQ(c.counts.at(gdi::kEmrArc), 1);
    EXPECT_EQ(c.counts.at(gdi::kEmrExtTextOutW), 1);
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0], u"Q 1 \u00e4");
    EXPECT_EQ(c.header.bounds[2], 40000);
    // 96 units per inch: 96 units are 2540 hundredths of a millimetre.
    EXPECT_EQ(c.header.frame[0], 0);
    EXPECT_EQ(c.header.frame[3], (c.header.bounds[3] + 1) * 2540 / 96);
}

TEST(GdiMetafile, ALargePictureKeepsEveryRecordAndTextsArePaddedWithZeros)
{
    // Far more records than the body holds at first: it grows, and every
    // record reaches the metafile in order.
    gdi::DeviceContext dc;
    constexpr int kLines = 20000;  // 16 bytes a record, twice: about 640 kB
    for (int i = 0; i < kLines; ++i) {
        dc.MoveTo(i % 1000, i / 1000);
        dc.LineTo(i % 1000 + 5, i / 1000 + 5);
    }
    dc.TextOut(3, 4, "abc");  // three characters: two bytes of padding after the text
    const auto bytes = dc.metafile();
    const auto c = metafile_check::Read(bytes);
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.counts.at(gdi::kEmrMoveToEx), kLines);
    EXPECT_EQ(c.counts.at(gdi::kEmrLineTo), kLines);
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts.back(), u"abc");
    EXPECT_EQ(dc.record_count(gdi::kEmrLineTo), static_cast<std::size_t>(kLines));
    // The text record stands just before the end-of-file record (20 bytes):
    // head of 76 bytes, 6 bytes of text, 2 bytes of padding, 3 advances.
    const std::size_t text_record = bytes.size() - 20 - (76 + 8 + 12);
    ASSERT_EQ(bytes[text_record], gdi::kEmrExtTextOutW);
    EXPECT_EQ(bytes[text_record + 76 + 6], 0);
    EXPECT_EQ(bytes[text_record + 76 + 7], 0);
    // The last line: its end point is the last (x, y) pair before the text.
    std::int32_t last[2];
    std::memcpy(last, &bytes[text_record - 8], sizeof last);
    EXPECT_EQ(last[0], (kLines - 1) % 1000 + 5);
    EXPECT_EQ(last[1], (kLines - 1) / 1000 + 5);
}

TEST(GdiMetafile, AnIndependentReaderDrawsWhatWasRecorded)
{
    gdi::DeviceContext dc;
    dc.select_object(dc.create_pen({gdi::kPsSolid, 2, 0x0000FF}));
    dc.MoveTo(0, 0);
    dc.LineTo(200, 100);
    const gdi::Point quad[4] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}};
    dc.Polygon(quad, 4);
    gdi::LogFont font;
    font.height = 16;
    dc.select_object(dc.CreateFont(font));
    dc.TextOut(20, 60, "CZ=500");
    const std::string svg = metafile_check::ToSvg(dc.metafile());
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("CZ=500"), std::string::npos);
    EXPECT_NE(svg.find("#FF0000"), std::string::npos) << svg;  // the red pen
    EXPECT_GE(Count(svg, "<svg:path"), 2);
}

}  // namespace
