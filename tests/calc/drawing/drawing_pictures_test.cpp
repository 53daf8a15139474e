// Every kind of report picture drawn through the drawing interface, its
// metafile read back (our own record walk and an independent reader), and the
// faults of the picture road: own files, errors, re-initialisation, long texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "c1exception.h"
#include "drawing.h"
#include "kvrrtfx_report.h"
#include "library_calls_stand_in.h"
#include "metafile_check.h"
#include "plot_data.h"
#include "plot_bindings.h"
#include "plot_interface.h"
#include "report.h"
#include "system.h"

namespace {

namespace fs = std::filesystem;
using metafile_check::Contents;
using metafile_check::HasText;

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<sys::TempFolder>();
        PlotT_Init(1, 0.0f, 0.0f, 0);
    }
    void TearDown() override { PlotT_Close(); }

    // A two-span beam 5 m + 5 m with supports A, B, C.
    void Beam()
    {
        PlotT_SetAufl(1, 1, "A", 0.0f, 1, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0);
        PlotT_SetAufl(1, 2, "B", 5.0f, 2, 0, 0, 24, 0, 0, 0, 0, 0, 0, 5000.0f, 0);
        PlotT_SetAufl(1, 3, "C", 10.0f, 1, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    std::string File(const std::string& name) const { return folder->file(name); }
    static std::vector<unsigned char> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void ExpectSound(const std::vector<unsigned char>& bytes, const Contents& c)
    {
        ASSERT_TRUE(c.valid);
        // The frame (0.01 mm) is the bounds at 96 units per inch.
        EXPECT_EQ(c.header.frame[0], static_cast<int32_t>(std::lround(c.header.bounds[0] * 2540.0 / 96)));
        EXPECT_LT(c.header.bounds[0], c.header.bounds[2]);
        EXPECT_LT(c.header.bounds[1], c.header.bounds[3]);
        const std::string svg = metafile_check::ToSvg(bytes);
        ASSERT_FALSE(svg.empty());
        EXPECT_NE(svg.find("<svg"), std::string::npos);
    }

    std::unique_ptr<sys::TempFolder> folder;
};

TEST_F(Pictures, SystemAndLoadsWithSupportsChainAndValues)
{
    Beam();
    PlotT_SetLast(1, 1, 1, 0.0f, 5.0f, 10.0f, 10.0f, 0, 2, "Einw g", "", 0);
    PlotT_SetLast(1, 2, 2, 2.5f, 0.0f, 50.0f, 0.0f, 1, 3, "Einw q", "", 0);
    PlotT_SetLast(1, 3, 1, 1.0f, 0.0f, 4.0f, 0.0f, 1, 3, "Einw q", "", 0);
    const std::string file = File("system.emf");
    const int32_t h = PlotT_LastF(1, "System", 160, 0, 0, 3, 0, 1, file.c_str(), "");
    ASSERT_NE(h, 0) << plot_t_last_error();
    const auto bytes = Bytes(file);
    ASSERT_EQ(bytes, *plot_t_metafile_bytes(h));
    const Contents c = metafile_check::Read(bytes);
    ExpectSound(bytes, c);
    for (const char* text :
         {"A", "B", "C", "CZ=5000 kN/m", "5.00", "10.00", "10.0", "50.0", "4.00", "Einw g", "Einw q"})
        EXPECT_TRUE(HasText(c, text)) << text;
    EXPECT_GE(c.counts.at(gdi::kEmrPolygon16), 6);  // symbols, arrows, supports
    EXPECT_EQ(c.counts.count(gdi::kEmrArc), 1u);    // the moment
    // The beam spans 1000 units; the invisible margin dots (one-unit lines) lie a tenth of it
    // beyond both ends, on the line y = 0. The axis lies at 0.2 of the square picture's height
    // (200), the loads above it, the dimension chain below it.
    EXPECT_EQ(c.header.bounds[0], -100);
    EXPECT_EQ(c.header.bounds[2], 1101);
    EXPECT_LE(c.header.bounds[1], 0);
    EXPECT_GT(c.header.bounds[3], 260);
    EXPECT_EQ(PlotT_CloseEMF(h), 1);
    EXPECT_EQ(PlotT_CloseEMF(h), 0);
}

// The boxes of a metafile's texts and polygons, as the records give them.
struct DrawnBox {
    std::u16string text;  // empty for a polygon
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<DrawnBox> TextAndPolygonBoxes(const std::vector<unsigned char>& b)
{
    std::vector<DrawnBox> boxes;
    for (size_t at = 0; at + 8 <= b.size();) {
        const uint32_t type = metafile_check::U32(b, at), size = metafile_check::U32(b, at + 4);
        if (size < 8) break;
        if (type == gdi::kEmrExtTextOutW || type == gdi::kEmrPolygon16) {
            DrawnBox d;
            std::memcpy(&d.left, b.data() + at + 8, 16);
            if (type == gdi::kEmrExtTextOutW) {
                const uint32_t chars = metafile_check::U32(b, at + 44), offset = metafile_check::U32(b, at + 48);
                d.text.resize(chars);
                std::memcpy(d.text.data(), b.data() + at + offset, 2 * chars);
            }
            boxes.push_back(d);
        }
        at += size;
    }
    return boxes;
}

TEST_F(Pictures, LoadCaseNamesStandBesideTheirRowsWithoutTouchingThem)
{
    // One strip per load case over the whole beam, with small values, as the
    // generated snow and wind loads give them: a name too long for the margin
    // before the beam must not run into its strip; a short one keeps its place.
    Beam();
    PlotT_SetLast(1, 1, 1, 0.0f, 10.0f, 2.0f, 2.0f, 0, 2, "Einw g", "", 0);
    PlotT_SetLast(1, 1, 1, 0.0f, 0.8f, 2.34f, 2.34f, 1, 16, "Wind Giebel,min", "", 0);
    PlotT_SetLast(1, 1, 1, 0.8f, 9.2f, 1.10f, 1.10f, 1, 16, "Wind Giebel,min", "", 0);
    PlotT_SetLast(1, 1, 1, 0.0f, 10.0f, 0.33f, 0.33f, 1, 12, "Wind links,min", "", 0);
    const std::string file = File("namen.emf");
    const int32_t h = PlotT_LastF(1, "System", 160, 0, 0, 3, 0, 1, file.c_str(), "");
    ASSERT_NE(h, 0) << plot_t_last_error();
    const std::vector<DrawnBox> boxes = TextAndPolygonBoxes(Bytes(file));
    PlotT_CloseEMF(h);
    auto caption = [&](const std::string& name) {
        for (const DrawnBox& d : boxes)
            if (d.text == std::u16string(name.begin(), name.end())) return d;
        ADD_FAILURE() << "no caption " << name;
        return DrawnBox{};
    };
    // The beam spans 1000 units from x = 0; the names start 90 units before it.
    const DrawnBox shortName = caption("Einw g");
    EXPECT_NEAR(shortName.left, -90, 1);
    EXPECT_LT(shortName.right, 0);
    for (const char* name : {"Wind Giebel,min", "Wind links,min"}) {
        const DrawnBox c = caption(name);
        EXPECT_LT(c.left, -90) << name << ": moved back into the margin";
        EXPECT_NEAR(c.right, -10, 2) << name << ": ends a gap before the beam";
        for (const DrawnBox& d : boxes) {
            if (!d.text.empty()) continue;
            const bool overlaps = c.left <= d.right && d.left <= c.right && c.top <= d.bottom && d.top <= c.bottom;
            EXPECT_FALSE(overlaps) << name << " crosses a symbol at x " << d.left << " to " << d.right << ", y "
                                   << d.top << " to " << d.bottom;
        }
    }
}

TEST_F(Pictures, StateLinesWithTheirExtremeLabels)
{
    Beam();
    for (int i = 0; i <= 20; ++i) {
        const float x = 0.5f * i;
        const float m = x <= 5 ? 20.0f * x - 4.0f * x * x : 20.0f * (10 - x) - 4.0f * (10 - x) * (10 - x);
        PlotT_SetZ(1, x, m + 6.0f);
        PlotT_SetZ(2, x, m - 31.25f * (x <= 5 ? x / 5 : (10 - x) / 5));
    }
    const std::string file = File("moment.emf");
    const int32_t h = PlotT_ZLinie(1, 1, 1, 1, 1, 1, 2, 1, "My", 160, 70, 0, file.c_str(), "", 0, "My", "kNm", 0);
    ASSERT_NE(h, 0) << plot_t_last_error();
    const auto bytes = Bytes(file);
    const Contents c = metafile_check::Read(bytes);
    ExpectSound(bytes, c);
    EXPECT_TRUE(HasText(c, "-31.25") || HasText(c, "-25.25")) << "support moment labelled";
    EXPECT_TRUE(HasText(c, "31.0")) << "largest span moment";
    EXPECT_EQ(plot_t_line(1)->point_count(), 0);  // the lines are consumed
    PlotT_CloseEMF(h);
}

// A deflection line over a spring support that settles: the upper line is
// labelled at its downward peak, the lower at its upward one and nowhere else
// (label modes 5 and 6); the support symbols are drawn after the area, so the
// area of a settling spring does not hide its symbol.
TEST_F(Pictures, DeflectionLineLabelsItsExtremesAndKeepsTheSupportsVisible)
{
    Beam();  // B is a spring support at 5 m
    for (int i = 0; i <= 20; ++i) {
        const float x = 0.5f * i;
        // Both lines 1.5 mm at B; the upper one sags to 4.0 mm in span 1, the
        // lower one lifts to -0.8 mm in span 2 and sags to 2.5 mm in span 1.
        const float upper = x <= 5 ? 1.5f * x / 5 + 10.0f * (x / 5) * (1 - x / 5) : 1.5f * (10 - x) / 5;
        const float lower = x <= 5 ? 1.5f * x / 5 + 4.0f * (x / 5) * (1 - x / 5)
                                   : 1.5f * (10 - x) / 5 - 9.2f * ((x - 5) / 5) * (1 - (x - 5) / 5);
        PlotT_SetZ(1, x, upper);
        PlotT_SetZ(2, x, lower);
    }
    const std::string file = File("wz.emf");
    const int32_t h = PlotT_ZLinie(1, 1, 1, kLabelPositivePeaks, kLabelNegativePeaks, 1, 0, 0, "wz", 160, 70, 0,
                                   file.c_str(), "", 0, "wz", "mm", 0);
    ASSERT_NE(h, 0) << plot_t_last_error();
    const auto bytes = Bytes(file);
    const Contents c = metafile_check::Read(bytes);
    ExpectSound(bytes, c);
    // At the points (every 0.5 m): the upper line 0.3·x + 10·(x/5)(1 − x/5)
    // peaks at x = 3 with 0.9 + 2.4 = 3.30 mm; the lower line lifts most at
    // x = 8: 1.5·2/5 − 9.2·0.6·0.4 = −1.608, written as a magnitude.
    EXPECT_TRUE(HasText(c, "3.30"));
    EXPECT_TRUE(HasText(c, "1.61"));
    // The lower line's downward peak (1.05 + 4·0.7·0.3 = 1.89 at 3.5) is no
    // extreme of the envelope, nor is the upper line's 1.50 over the spring.
    EXPECT_FALSE(HasText(c, "1.89"));
    EXPECT_FALSE(HasText(c, "1.50"));
    // The area is the first large polygon; the pin at A (a triangle) comes after it.
    const std::vector<DrawnBox> boxes = TextAndPolygonBoxes(bytes);
    int area = -1, lastSymbol = -1;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const DrawnBox& d = boxes[i];
        if (!d.text.empty()) continue;
        if (area < 0 && d.right - d.left > 500) area = i;
        if (d.right - d.left < 100) lastSymbol = i;
    }
    ASSERT_GE(area, 0);
    EXPECT_GT(lastSymbol, area) << "the support symbols lie under the area";
    PlotT_CloseEMF(h);
}

TEST_F(Pictures, SectionsAlongTheBeamWithAnOpeningAndTheirDetails)
{
    Beam();
    float values[79] = {};
    values[1] = 30;  // width
    values[2] = 60;  // height
    char name1[] = "Rechteck";
    PlotT_SetQuer(1, 0.0f, 6.0f, name1, 4, 1, 0, 1, values, 0, 5, 5, 0, 0);
    float tee[79] = {};
    tee[1] = 80, tee[2] = 20, tee[3] = 30, tee[4] = 40, tee[5] = 10;
    char name2[] = "";
    PlotT_SetQuer(2, 6.0f, 10.0f, name2, 4, 2, 0, 1, tee, 0, 5, 5, 0, 0);
    PlotT_SetLoch(1, 2, 3.0f, 20.0f, 20.0f, 20.0f);
    const std::string file = File("quer.emf");
    const int32_t h = PlotT_QuerF(1, "Quer", 160, 0, 0, 3, 3, 1, file.c_str(), "");
    ASSERT_NE(h, 0) << plot_t_last_error();
    const auto bytes = Bytes(file);
    const Contents c = metafile_check::Read(bytes);
    ExpectSound(bytes, c);
    for (const char* text : {"Rechteck", "Q 2", "30", "60", "80", "6.00", "4.00"})
        EXPECT_TRUE(HasText(c, text)) << text;
    EXPECT_GE(c.counts.at(gdi::kEmrEllipse), 1);  // the circular opening
    PlotT_CloseEMF(h);
}

// A T-beam of absurd size (1e9 cm) beside an ordinary rectangle: the picture
// is still drawn, its coordinates held within the integer range (no sum of
// coordinates overflows, which the sanitizer build checks).
TEST_F(Pictures, SectionsOfAbsurdSizeGiveCoordinatesThatFit)
{
    Beam();
    float values[79] = {};
    values[1] = 30;
    values[2] = 60;
    char name1[] = "Rechteck";
    PlotT_SetQuer(1, 0.0f, 6.0f, name1, 4, 1, 0, 1, values, 0, 5, 5, 0, 0);
    float tee[79] = {};
    tee[1] = 1e9f, tee[2] = 20, tee[3] = 1e9f, tee[4] = 1e9f, tee[5] = 1e9f;
    char name2[] = "Riese";
    PlotT_SetQuer(2, 6.0f, 10.0f, name2, 4, 2, 0, 1, tee, 0, 5, 5, 0, 0);
    const std::string file = File("riese.emf");
    const int32_t h = PlotT_QuerF(1, "Quer", 160, 0, 0, 3, 3, 1, file.c_str(), "");
    ASSERT_NE(h, 0) << plot_t_last_error();
    const auto bytes = Bytes(file);
    ExpectSound(bytes, metafile_check::Read(bytes));
    PlotT_CloseEMF(h);
}

TEST_F(Pictures, BlankPictureWhenThereIsNothingToDraw)
{
    const std::string file = File("leer.emf");
    const int32_t h = PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), "");  // no beam
    ASSERT_NE(h, 0);
    const Contents c = metafile_check::Read(Bytes(file));
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.counts.count(gdi::kEmrExtTextOutW), 0u);
    EXPECT_EQ(c.counts.at(gdi::kEmrLineTo), 1);
    EXPECT_EQ(PlotT_ZLinie(1, 0, 0, 1, 1, 1, 1, 1, "", 160, 70, 0, "", "", 0, "", "", 0), 0);
    PlotT_CloseEMF(h);
}

TEST_F(Pictures, InterfaceRulesForLoadsAndSections)
{
    Beam();
    C1PlotTraeger& t = *plot_t_object();
    EXPECT_EQ(PlotT_SetLast(1, 1, 1, 0, 1, 0.00005f, -0.0001f, 0, 3, "q", "", 0), 0);
    EXPECT_EQ(t.lastfall[3].enabled, 0);
    EXPECT_EQ(PlotT_SetLast(1, 1, 1, 0, 1, 0.0f, 0.00011f, 2, 0, "g", "", 0), 1);
    EXPECT_EQ(t.lastfall[2].enabled, 1);  // load case 0 is taken as 2
    EXPECT_EQ(t.lastfall[2].art, 'g');
    EXPECT_EQ(PlotT_SetLast(1, 7, 1, 0, 1, 1.0f, 0.0f, 1, 5, "x", "", 0), 1);
    EXPECT_EQ(t.lastfall[5].enabled, 1);
    EXPECT_EQ(t.loads.list_of_kind(1).size(), 1u);
    PlotT_SetLast(3, 1, 1, 0, 1, 1.0f, 1.0f, 1, 5, "x", "", 0);
    EXPECT_EQ(t.set3.loads.list_of_kind(1)[0].flag, 6);
    float v[79] = {};
    char n[] = "Tr\xe4ger\x01 ";
    EXPECT_EQ(PlotT_SetQuer(1, 0, 1, n, 4, 6, 0, 1, v, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(PlotT_SetQuer(1, 0, 1, n, 2, 3, 0, 1, v, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(t.crossSection[1].text, "Tr ger");
    PlotT_SetAufl(1, 120, "Z", 12.0f, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(t.nAufl, 3);
    EXPECT_DOUBLE_EQ(t.length, 12.0);
    PlotT_SetGele(3, 0.0f);
    EXPECT_EQ(t.set3.nGele, 1);
}

TEST_F(Pictures, PlotRoutinesSkipNegligibleLoadsAndNormaliseSections)
{
    EXPECT_EQ(set_drawing_load_checked(1, 1, 1, 0, 1, 0.0005f, -0.0009f, 0, 2, "EG", ""), 0);
    EXPECT_EQ(set_drawing_load_checked(1, 1, 1, 0, 1, 0.0005f, 0.001f, 0, 2, "EG", ""), 1);
    EXPECT_EQ(set_drawing_load_checked(1, 1, 1, 0, 0.005f, 1.0f, 1.0f, 0, 2, "EG", ""), 0);
    EXPECT_EQ(set_drawing_load_checked(1, 2, 1, 0, 0.005f, 1.0f, 1.0f, 0, 2, "EG", ""), 1);
    float values[80] = {20.0f, 30.0f};
    int32_t group = 2, type = 1, kind = 0, rotation = 0;
    set_drawing_section_values(1, 0, 1, "Profil", group, type, kind, rotation, values, 0, 0, 0, 0, 0);
    EXPECT_EQ(kind, 81);
    EXPECT_GE(rotation, 1);
    EXPECT_FLOAT_EQ(values[12], 300.0f);
    EXPECT_FLOAT_EQ(values[15], 200.0f);
    EXPECT_FLOAT_EQ(values[0], 20.0f);
    EXPECT_FLOAT_EQ(values[1], 20.0f);
    const struct {
        int32_t group, type, expected;
    } cases[] = {{5, 13, 3}, {6, 7, 2}, {4, 7, 7}, {2, 11, 1}};
    for (const auto& c : cases) {
        float v[80] = {};
        int32_t g = c.group, t = c.type, k = 0, r = 1;
        set_drawing_section_values(2, 0, 1, "", g, t, k, r, v, 0, 0, 0, 0, 0);
        EXPECT_EQ(t, c.expected) << c.group << "/" << c.type;
    }
}

TEST_F(Pictures, ReinitialisationReplacesTheDrawingObject)
{
    Beam();
    EXPECT_EQ(plot_t_object()->nAufl, 3);
    PlotT_Init(1, 0, 0, 0);  // the earlier object is released (the sanitizer build sees any leak)
    EXPECT_EQ(plot_t_object()->nAufl, 0);
    PlotT_Close();
    PlotT_Close();
    EXPECT_EQ(plot_t_object(), nullptr);
    // Without a drawing object nothing is stored and nothing drawn.
    EXPECT_EQ(PlotT_SetAufl(1, 1, "A", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, File("x.emf").c_str(), ""), 0);
    EXPECT_FALSE(plot_t_last_error().empty());
    PlotT_Init(1, 0, 0, 0);
}

TEST_F(Pictures, AnErrorWhileDrawingLeavesNoHandleButAReason)
{
    Beam();
    // More than a hundred loads with fixed placement end the picture with a program error.
    for (int i = 0; i < 120; ++i) PlotT_SetLast(1, 2, 1, 0.04f * i, 0.0f, 5.0f + i, 0.0f, 1, 3, "q", "", 0);
    C1PlotTraeger& t = *plot_t_object();
    gdi::DeviceContext dc;
    C1Plot plot(&dc, 10.0, 0.0, 160, 160, 100.0, 4.0, 1.0, 1, 0, 0, -1);
    C1PlotLevelList levels(10);
    EXPECT_THROW(plot.PlotLast(99, 11, 0, 0, 1000, 0, 10.0, "x", "", 1, 0, 1, 0, 500, 100, 100, 0, 80, levels, 1, 1, 0),
                 C1Exception);
    // At the interface the error is caught: no handle, the reason kept, the run goes on.
    const std::string unwritable = folder->path() + "/no/such/folder/x.emf";
    EXPECT_EQ(PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, unwritable.c_str(), ""), 0);
    EXPECT_NE(plot_t_last_error().find("Fehler in PlotT_Last"), std::string::npos);
    EXPECT_EQ(t.nAufl, 3);
}

TEST_F(Pictures, LongTextsAreNeverCutIntoABuffer)
{
    Beam();
    const std::string name(5000, 'N');
    PlotT_SetLast(1, 1, 1, 0.0f, 5.0f, 10.0f, 10.0f, 0, 2, name.c_str(), std::string(3000, 'T').c_str(), 0);
    EXPECT_EQ(plot_t_object()->lastfall[2].name.size(), 5000u);
    const std::string file = File("lang.emf");
    const int32_t h = PlotT_LastF(1, std::string(4000, 'X').c_str(), 160, 0, 0, 3, 0, 1, file.c_str(), "");
    ASSERT_NE(h, 0) << plot_t_last_error();
    const Contents c = metafile_check::Read(Bytes(file));
    EXPECT_TRUE(HasText(c, std::string(3000, 'T')));
    PlotT_CloseEMF(h);
}

TEST_F(Pictures, EachPictureHasItsOwnFileAndAFailedOneLeavesANote)
{
    std::vector<ReportLibraryCall> calls;
    record_library_calls(&calls);
    IPT_INIT(1, 0, 0);
    IPT_SETAUFL(1, 1, 'A', 0.0f, 1, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0);
    IPT_SETAUFL(1, 2, 'B', 6.0f, 1, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0);
    const std::string blank(256, ' ');
    IPT_LAST(1, "", blank, 16, 0, 1, 3, 0, 1, 1);  // picture option 1: inserted from its file
    IPT_LAST(1, "", blank, 16, 0, 1, 3, 0, 1, 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "IR_TP");
    const std::string first = calls[0].text.c_str(), second = calls[1].text.c_str();
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(sys::run_temp_folder()));
    EXPECT_TRUE(fs::exists(first));
    IPT_LAST(1, "", blank, 16, 0, 0, 3, 0, 1, 1);  // by its bytes, drawn in memory
    EXPECT_EQ(calls.back().op, "IR_EMF");
    IPT_LAST(1, "", blank, 16, 0, 0, 3, 0, 1, 0);  // not inserted: nothing reaches the report
    EXPECT_EQ(calls.size(), 3u);
    const int32_t options[5] = {1, 1, 1, 0, 0};
    IPT_SETZ(1, 0.0f, 0.0f);
    IPT_SETZ(1, 6.0f, 5.0f);
    IPT_ZLINIEXML(1, 1, 0, options, "", blank, 16, 7, 0.0f, 0, 0, 0, 0, "My", "kNm", 0);  // drawn for the export only
    EXPECT_EQ(calls.size(), 3u);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(sys::run_temp_folder()))
        if (e.path().extension() == ".emf") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> fromFile{first, second};
    std::sort(fromFile.begin(), fromFile.end());
    EXPECT_EQ(files, fromFile);            // only the pictures the report reads from their files
    EXPECT_EQ(plot_t_open_handles(), 0u);  // every handle released
    PlotT_Close();                         // a picture that cannot be drawn
    IPT_LAST(1, "", blank, 16, 0, 0, 3, 0, 1, 1);
    EXPECT_EQ(calls.back().op, "IR_ABSC");
    EXPECT_NE(calls.back().text.find("Zeichnung nicht erstellt"), std::string::npos);
    EXPECT_EQ(drawing_notes().size(), 1u);
    record_library_calls(nullptr);
    sys::end_run_temp_folder();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    PlotT_Init(1, 0, 0, 0);
}

TEST_F(Pictures, APictureGivenByItsWidthKeepsItsAspectRatioInTheReport)
{
    Beam();
    const std::string file = File("system.emf");
    const int32_t h = PlotT_LastF(1, "", 160, 0, 0, 3, 0, 1, file.c_str(), "");
    ASSERT_NE(h, 0);
    const auto c = metafile_check::Read(*plot_t_metafile_bytes(h));
    const double aspect = double(c.header.frame[3] - c.header.frame[1]) / (c.header.frame[2] - c.header.frame[0]);
    const std::string report = File("pos.rtf");
    kvrrtfx_set_report_file(report.c_str());
    std::string props = std::string("Name=KV") + '\0' + "Version=V 1" + '\0';
    ASSERT_EQ(kvrrtfx_open_report("", 0, 0, 1, props.data(), static_cast<int>(props.size())), 1);
    KvrMetafile metafile{*plot_t_metafile_bytes(h)};
    EXPECT_EQ(kvrrtfx_metafile(&metafile, 16.0, 0.0), 1);
    EXPECT_EQ(kvrrtfx_close_report(0), 1);
    kvrrtfx_set_report_file(nullptr);
    std::ifstream in(report);
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(rtf.find("\\emfblip"), std::string::npos);
    EXPECT_NE(rtf.find("\\picwgoal9072"), std::string::npos);  // 16 cm at 567 twips a centimetre
    const long goal = static_cast<long>(16.0 * aspect * 567 + 0.5);
    EXPECT_NE(rtf.find("\\pichgoal" + std::to_string(goal)), std::string::npos) << goal;
    PlotT_CloseEMF(h);
}

TEST(DrawingColours, SettingsOverrideTheDefaultPalette)
{
    sys::TempFolder folder;
    const std::string settings = folder.file("settings");
    setenv("LINTRA_SETTINGS", settings.c_str(), 1);
    sys::reload_settings();
    ASSERT_TRUE(sys::set_setting_string(kDrawingColourKey, "Farbe3", "255 0 0 1"));
    ASSERT_TRUE(sys::set_setting_string(kDrawingColourKey, "Farbe4", "0 0 0 1"));
    // Reading stops at the first field that is not a number; red and flag keep 0.
    ASSERT_TRUE(sys::set_setting_string(kDrawingColourKey, "Farbe6", " 16  32 x 1"));
    ASSERT_TRUE(sys::set_setting_string(kDrawingColourKey, "Farbe7", "300 0 0 2"));
    int flags[16];
    gdi::Color colours[16];
    read_drawing_colours(flags, colours);
    EXPECT_EQ(colours[2], 0x0000FFu);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(colours[3], 0x008080u);  // black cannot be set: the default stays
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[4], 0);  // no key: flag 0
    EXPECT_EQ(colours[4], 0x800000u);
    EXPECT_EQ(colours[5], 0x002010u);
    EXPECT_EQ(flags[5], 0);
    EXPECT_EQ(colours[6], 300u % 256);  // each part is taken modulo 256
    EXPECT_EQ(flags[6], 2);
    unsetenv("LINTRA_SETTINGS");
    sys::reload_settings();
}

TEST(DrawingSupports, SymbolCodesFollowTheSupportKinds)
{
    C1PlotTraeger t(1, 0, 4.0, 1.0);
    auto set = [&](int i, int V, int R, int H) { t.SetAufl(i, "", i, V, R, H, 24, 0, 0, 0, 0, 0, 0, 0, 0); };
    set(1, 1, 1, 0);
    set(2, 1, 1, 0);
    t.nAufl = 2;
    t.drawMode = 2;
    SupportSymbol first = t.support_symbol(1, 1000, 1000, 200, 200);
    EXPECT_EQ(first.code, 105);
    EXPECT_EQ(first.box.left, 1000 - 100 - 100);
    EXPECT_EQ(first.box.top, 1000 - 100);
    EXPECT_EQ(t.support_symbol(2, 1000, 1000, 200, 200).code, 106);
    t.nAufl = 1;
    EXPECT_EQ(t.support_symbol(1, 1000, 1000, 200, 200).code, 106);  // first and last: the last rule wins
    set(1, 0, 0, 1);
    t.drawMode = 1;
    const SupportSymbol horizontal = t.support_symbol(1, 1000, 1000, 200, 200);
    EXPECT_EQ(horizontal.code, 202);
    EXPECT_EQ(horizontal.box.left, 1000);
    EXPECT_EQ(horizontal.box.top, 900);
    EXPECT_EQ(horizontal.box.right, 1200);
    set(1, 1, 4, 0);
    t.drawMode = 2;
    const SupportSymbol stubs = t.support_symbol(1, 1000, 1000, 200, 200);
    EXPECT_TRUE(stubs.stubs);
    EXPECT_EQ(stubs.code, 100);
    C1PlotTraeger v(2, 0, 4.0, 1.0);
    v.SetAufl(1, "", 0, 1, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0);
    v.nAufl = 3;
    v.drawMode = 2;
    EXPECT_EQ(v.support_symbol(1, 0, 0, 100, 100).code, 101);
    const struct {
        int V, R, H, code;
    } table[] = {{1, 0, 1, 101}, {1, 0, 0, 102}, {1, 2, 1, 107}, {1, 2, 0, 108}, {2, 0, 1, 151},
                 {2, 0, 0, 152}, {2, 2, 1, 157}, {2, 2, 0, 158}, {1, 0, 2, 100}};
    t.nAufl = 3;
    for (const auto& row : table) {
        set(2, row.V, row.R, row.H);
        EXPECT_EQ(t.support_symbol(2, 0, 0, 100, 100).code, row.code) << row.V << row.R << row.H;
        EXPECT_TRUE(has_named_symbol("BITMAP_AUFL" + std::to_string(row.code)));
    }
    // Under a curve (mode 1) the symbols are simpler, but a spring support
    // still shows its spring; a clamped end stays a wall, sprung or not.
    t.drawMode = 1;
    const struct {
        int i, V, R, H, code;
    } curve[] = {{2, 1, 0, 0, 102}, {2, 2, 0, 0, 152}, {2, 2, 0, 1, 151}, {2, 2, 2, 0, 152},
                 {1, 1, 1, 0, 103}, {1, 2, 1, 0, 153}, {3, 2, 1, 0, 154}};
    for (const auto& row : curve) {
        set(row.i, row.V, row.R, row.H);
        EXPECT_EQ(t.support_symbol(row.i, 0, 0, 100, 100).code, row.code) << row.i << row.V << row.R << row.H;
        EXPECT_TRUE(has_named_symbol("BITMAP_AUFL" + std::to_string(row.code)));
    }
}

TEST(DrawingData, SettersKeepTheirLimits)
{
    C1PlotDaten d;
    EXPECT_EQ(d.SetAufl(0, "", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(d.SetAufl(100, "", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(d.SetAufl(99, "Z", 0, 1, 0, 0, 0, 3.0, 0, 0, 0, 0, 0, 0, 0), 1);
    d.SetAufl(98, "Y", 0, 1, 0, 0, 0, 2.5, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(d.maxPostTop, 3.0);
    EXPECT_EQ(d.GetAuflStielOben(98), 2.5);
    d.length = 10.0;
    EXPECT_EQ(d.SetGele(10.0), 1);
    EXPECT_EQ(d.SetGele(10.001), 0);
    EXPECT_EQ(d.SetGele(-0.1), 0);
    for (int i = 2; i <= 99; ++i) ASSERT_EQ(d.SetGele(1.0), 1);
    EXPECT_EQ(d.SetGele(1.0), 0);
    EXPECT_EQ(d.SetBettung(0.0, 10.0, 5.0), 1);
    EXPECT_EQ(d.SetBettung(5.0, 5.1, 5.0), 0);
    C1PlotQuer q;
    q.Init();
    q.type = 0;
    EXPECT_EQ(d.SetQuer(1, q), 0);
    q.type = 1;
    q.text = "  Balken ";
    EXPECT_EQ(d.SetQuer(50, q), 0);
    EXPECT_EQ(d.SetQuer(49, q), 1);
    EXPECT_EQ(d.crossSection[49].text, "Balken");
    EXPECT_EQ(d.SetLoch(100, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(d.SetLoch(1, 3, 0, 0, 0, 0), 0);
    EXPECT_EQ(d.GetLetzterLastfall(), 0);
    d.SetLastfall(3, 1, 1, 'g', "a");
    d.SetLastfall(7, 1, 1, 'q', "b");
    EXPECT_EQ(d.GetLetzterLastfall(), 7);
    EXPECT_EQ(d.SetLastfall(100, 1, 1, 'q', "c"), 0);
    EXPECT_EQ(d.GetAuflX(0), 0.0);
    EXPECT_EQ(d.GetAuflText(100), "");
}

}  // namespace
