// The cross-section library over the shipped catalogue: section values
// against the published profile tables, the folder walk, the records it
// hands out and the cache document written at build time.
#include "kvdom.h"
#include "profile_records.h"
#include "system.h"
#include "vsxreg.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

struct Published {
    const char* name;
    double A, Iy, Wy, Iz, Wply, It, Avz;  // cm2, cm4, cm3, cm4, cm3, cm4, cm2
};

// Rolled sections after EN 10365 / DIN 1025 (dimensions) with the section
// values of the common profile tables (e.g. the tables of Euronorm 53-62
// reprinted in the engineering handbooks).
constexpr Published kTable[] = {
    {"HEB\\HEB 200", 78.1, 5696, 570, 2003, 642.5, 59.28, 24.83},
    {"IPE\\IPE 300", 53.8, 8356, 557, 604, 628, 20.12, 25.68},
    {"HEA\\HEA 400", 159.0, 45070, 2311, 8564, 2562, 189.0, 57.33},
};

}  // namespace

TEST(VsxReg, SectionValuesAgreeWithThePublishedTables)
{
    const int32_t db = VSX_DB_Open(vsx_default_database().c_str(), 0);
    ASSERT_NE(db, -1);
    for (const Published& p : kTable) {
        const int32_t project = VSX_PRO_Create();
        ASSERT_EQ(VSX_DB_GetProject(db, p.name, project), 0) << p.name;
        ASSERT_EQ(VSX_PRO_Calculate(project), 1);
        VsxSectionValues v;
        ASSERT_EQ(vsx_pro_get_values(project, &v), 1);
        EXPECT_NEAR(v.A, p.A, 0.005 * p.A) << p.name;
        EXPECT_NEAR(v.Iy, p.Iy, 0.005 * p.Iy) << p.name;
        EXPECT_NEAR(v.Wy, p.Wy, 0.005 * p.Wy) << p.name;
        EXPECT_NEAR(v.Iz, p.Iz, 0.005 * p.Iz) << p.name;
        EXPECT_NEAR(v.Wply, p.Wply, 0.005 * p.Wply) << p.name;
        EXPECT_NEAR(v.Avz, p.Avz, 0.005 * p.Avz) << p.name;
        // The torsion constant with the fillets (the records' formula), in mm4.
        VsxProfileRecords records;
        ASSERT_TRUE(vsx_read_profile_records(project, records));
        EXPECT_NEAR(records.gqs.Ito / 1e4, p.It, 0.005 * p.It) << p.name;
        EXPECT_NEAR(records.gqs.A / 100, p.A, 0.005 * p.A);
        EXPECT_EQ(records.sqs.Ptyp, 0);
        EXPECT_EQ(records.points.size(), 12u);
        EXPECT_EQ(records.radii.size(), 3u);
        VSX_PRO_Delete(project);
    }
    // The folder may be named with a leading "\" as the catalogue names it.
    const int32_t project = VSX_PRO_Create();
    EXPECT_EQ(VSX_DB_GetProject(db, "\\HEB\\HEB 200", project), 0);
    EXPECT_EQ(VSX_DB_GetProject(db, "HEB 200", project), 0);
    EXPECT_EQ(VSX_DB_GetProject(db, "\\IPE\\HEB 200", project), -1);
    VSX_PRO_Delete(project);
    VSX_DB_Close(db);
}

TEST(VsxReg, FolderWalkAndLongNames)
{
    sys::TempFolder folder;
    const std::string long36(36, 'X');
    std::ofstream(folder.file("user.vxw"))
        << "<root progname=\"VsxReg\" modulename=\"Profile\" version=\"1\">\n"
        << "<profil name=\"s:Eigen 1\" h=\"d:100\" b=\"d:50\" tw=\"d:5\" tf=\"d:6\" r=\"d:5\"/>\n"
        << "<folder name=\"s:Aussen\"><folder name=\"s:Innen\">"
        << "<profil name=\"s:" << long36 << "\" h=\"d:100\" b=\"d:50\" tw=\"d:5\" tf=\"d:6\" r=\"d:5\"/>"
        << "<profil name=\"s:Kurz\" h=\"d:100\" b=\"d:50\" tw=\"d:5\" tf=\"d:6\" r=\"d:5\"/>"
        << "</folder></folder></root>\n";
    const int32_t db = VSX_DB_Open(folder.file("user.vxw").c_str(), 0);
    ASSERT_NE(db, -1);
    char name[36];
    EXPECT_EQ(VSX_DB_GetFirstFolderMember(db, "", name), 1);
    EXPECT_STREQ(name, "Aussen");
    EXPECT_EQ(VSX_DB_GetNextFolderMember(db, name), 0);
    EXPECT_STREQ(name, "Eigen 1");
    EXPECT_EQ(VSX_DB_GetNextFolderMember(db, name), -1);
    // A name that does not fit the buffer is passed over, never cut.
    EXPECT_EQ(VSX_DB_GetFirstFolderMember(db, "\\Aussen\\Innen", name), 0);
    EXPECT_STREQ(name, "Kurz");
    EXPECT_EQ(VSX_DB_GetNextFolderMember(db, name), -1);
    const auto members = vsx_folder_members(db, "\\Aussen\\Innen");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].first, long36);
    EXPECT_EQ(VSX_DB_GetFirstFolderMember(db, "\\Nirgends", name), -1);
    char path[260];
    EXPECT_EQ(VSX_DB_GetFilePath(db, path), static_cast<int32_t>(folder.file("user.vxw").size()));
    EXPECT_EQ(std::string(path), folder.file("user.vxw"));
    VSX_DB_Close(db);
    EXPECT_EQ(VSX_DB_GetFilePath(db, path), -1);
}

// The shipped cache holds the records of every catalogue profile, keyed as
// the catalogue looks them up.
TEST(VsxReg, ShippedCacheDocument)
{
    const std::string cache = vsx_cache_path(vsx_default_database());
    EXPECT_EQ(cache.substr(cache.size() - 19), "stahlprofile.v2.vxb");
    EXPECT_EQ(vsx_cache_path("abc"), "");
    EXPECT_EQ(vsx_cache_folder_key("\\HEB"), "HEB");
    EXPECT_EQ(vsx_cache_profile_key("HEB 200"), "HEB_200");
    EXPECT_EQ(vsx_cache_profile_key("Rohr\\RO 88.9/4"), "RO_88.94");
    const int32_t doc = KVDOM_OpenDoc(cache.c_str());
    ASSERT_NE(doc, 0);
    const int32_t heb = KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "HEB");
    const int32_t e = KVDOM_FindFirstChild(heb, "HEB_200");
    ASSERT_NE(e, 0);
    EXPECT_EQ(kvdom::GetString(e, "profName"), "HEB 200");
    VsxGqs gqs;
    ASSERT_EQ(KVDOM_GetBinData(e, "Gqs", &gqs, sizeof gqs), static_cast<int32_t>(sizeof gqs));
    // It of the fillet formula: D = ((9/4 + 18) 9 + 33^2) / 51 = 24.9265,
    // alpha = (0.1 * 18 / 15 + 0.145) 9 / 15 = 0.159,
    // It = 2 (0.159 * 24.9265^4 + 200 * 15^3 / 3 (1 - 0.63 * 15 / 200)) + 170 * 9^3 / 3
    //    = 592 811 mm4.
    EXPECT_NEAR(gqs.Ito, 592811, 1);
    EXPECT_NEAR(gqs.y0, 100, 1e-9);  // before the centroid shift
    EXPECT_EQ(KVDOM_GetBinDataLength(e, "drawingPoints"), 12 * 24);
    EXPECT_EQ(KVDOM_GetBinDataLength(e, "blechradien"), 3 * 32);
    KVDOM_CloseDoc(doc);
}

// A welded I-section of thin walls (cm): flanges 20 x 1 at z = -15 and +15,
// web 30 x 0.6 between them. By hand (each wall a rectangle l x t):
//   A  = 20 + 20 + 18 = 58 cm2
//   Iy = 2 (20 1^3 / 12 + 20 15^2) + 0.6 30^3 / 12 = 2 (1.667 + 4500) + 1350 = 10353.33 cm4
//   Iz = 2 (1 20^3 / 12) + 30 0.6^3 / 12 = 1333.33 + 0.54 = 1333.87 cm4
//   It = (20 1^3 + 20 1^3 + 30 0.6^3) / 3 = 15.493 cm4
// extents 20 x 31 cm.
TEST(VsxReg, WallLineSectionValues)
{
    const int32_t o = VSX_PRO_Create();
    EXPECT_EQ(VSX_PRO_GetType(o), 0);
    EXPECT_EQ(VSX_PRO_AddWLine(o, nullptr), -1);
    ASSERT_EQ(VSX_PRO_Init(o, VSX_TYPE_WALLS), 1);
    EXPECT_EQ(VSX_PRO_GetType(o), VSX_TYPE_WALLS);
    EXPECT_EQ(VSX_PRO_Calculate(o), 0);  // no walls
    const VsxWLine walls[3] = {
        {-10, -15, 10, -15, 1.0, 0, 0}, {-10, 15, 10, 15, 1.0, 0, 0}, {0, -15, 0, 15, 0.6, 0, 0}};
    for (const VsxWLine& w : walls) VSX_PRO_AddWLine(o, &w);
    EXPECT_EQ(VSX_PRO_GetnWLine(o), 3);
    ASSERT_EQ(VSX_PRO_Calculate(o), 1);
    VsxTqs t;
    ASSERT_EQ(VSX_PRO_GetResultTqs(o, 0, &t), 0);
    EXPECT_NEAR(t.A, 58, 1e-9);
    EXPECT_NEAR(t.Iy, 10353.333, 1e-3);
    EXPECT_NEAR(t.Iz, 1333.873, 1e-3);
    EXPECT_NEAR(t.It, 15.4933, 1e-4);
    EXPECT_EQ(t.ItClosed, 0.0);
    EXPECT_EQ(t.alpha, 0.0);
    EXPECT_NEAR(t.ymax - t.ymin, 20, 1e-9);
    EXPECT_NEAR(t.zmax - t.zmin, 31, 1e-9);
    EXPECT_NEAR(t.y0, 0, 1e-12);
    // Moved: the centroid moves, the values stay; the records of a database
    // profile are not there for such an object.
    ASSERT_EQ(VSX_PRO_Move(o, 5, 2), 1);
    ASSERT_EQ(VSX_PRO_Calculate(o), 1);
    ASSERT_EQ(VSX_PRO_GetResultTqs(o, 0, &t), 0);
    EXPECT_NEAR(t.y0, 5, 1e-12);
    EXPECT_NEAR(t.z0, 2, 1e-12);
    EXPECT_NEAR(t.Iy, 10353.333, 1e-3);
    VsxSqs sqs;
    EXPECT_EQ(VSX_PRO_GetResultSqs(o, &sqs), -1);
    EXPECT_EQ(VSX_PRO_GetnTqe(o, 0), 0);
    // Groups and the calculation type.
    EXPECT_EQ(VSX_PRO_GetWLineGroup(o, 1), -1);
    EXPECT_EQ(VSX_PRO_SetWLineGroup(o, 1, 4), 1);
    EXPECT_EQ(VSX_PRO_GetWLineGroup(o, 1), 4);
    EXPECT_EQ(VSX_PRO_SetWLineGroup(o, 3, 4), 0);
    double p1[VSX_CALC_PARAMETERS] = {1, 2}, p2[VSX_CALC_PARAMETERS] = {3};
    EXPECT_EQ(VSX_PRO_GetCalcType(o, nullptr, nullptr), -1);
    EXPECT_EQ(VSX_PRO_SetCalcType(o, 2, p1, p2), 1);
    double q1[VSX_CALC_PARAMETERS] = {}, q2[VSX_CALC_PARAMETERS] = {};
    EXPECT_EQ(VSX_PRO_GetCalcType(o, q1, q2), 2);
    EXPECT_EQ(q1[1], 2.0);
    EXPECT_EQ(q2[0], 3.0);
    VsxWLine back;
    EXPECT_EQ(VSX_PRO_GetWLine(o, 2, &back), 0);
    EXPECT_EQ(back.t, 0.6);
    EXPECT_EQ(VSX_PRO_GetWLine(o, 3, &back), -1);
    VSX_PRO_Delete(o);
    EXPECT_EQ(VSX_PRO_GetType(o), 0);
}

// One wall at 45 degrees, l = sqrt(200), t = 1: about the y and z axes Iy = Iz,
// so the principal axes lie at 45 degrees with l t^3 / 12 = 1.1785 across the
// wall and t l^3 / 12 = 235.70 along it.
TEST(VsxReg, PrincipalAxesOfAnInclinedWall)
{
    const int32_t o = VSX_PRO_Create();
    VSX_PRO_Init(o, VSX_TYPE_WALLS);
    const VsxWLine w{0, 0, 10, 10, 1.0, 0, 0};
    VSX_PRO_AddWLine(o, &w);
    ASSERT_EQ(VSX_PRO_Calculate(o), 1);
    VsxTqs t;
    ASSERT_EQ(VSX_PRO_GetResultTqs(o, 0, &t), 0);
    EXPECT_NEAR(t.alpha, std::atan(1.0), 1e-12);
    EXPECT_NEAR(t.Iy, std::sqrt(200.0) / 12, 1e-9);
    EXPECT_NEAR(t.Iz, std::pow(std::sqrt(200.0), 3) / 12, 1e-9);
    VSX_PRO_Delete(o);
}
