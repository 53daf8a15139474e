// The profile catalogue over the shipped database and a user database.
#include "kvdom.h"
#include "std_profile.h"
#include "system.h"
#include "vsxreg.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void WriteUserDatabase(const std::string& file, const std::string& extra = "")
{
    std::ofstream(file) << "<root progname=\"VsxReg\" modulename=\"Profile\" version=\"1\">\n"
                        << "<profil name=\"s: Eigen 1 \" h=\"d:200\" b=\"d:200\" tw=\"d:9\" tf=\"d:15\" r=\"d:18\"/>\n"
                        << "<profil name=\"s:eigen 1\" h=\"d:100\" b=\"d:100\" tw=\"d:6\" tf=\"d:10\" r=\"d:12\"/>\n"
                        << extra << "</root>\n";
}

}  // namespace

TEST(StdProfile, UserDatabaseFromTheSetting)
{
    EXPECT_EQ(CStdProfile::user_profile_path("/home/u/prof", "/inst"), "/home/u/prof/userProfil.vxw");
    EXPECT_EQ(CStdProfile::user_profile_path("/home/u/prof/userProfil.vxw", "/inst"), "/home/u/prof/userProfil.vxw");
    EXPECT_EQ(CStdProfile::user_profile_path("D:\\Prof\\userProfil.vxw", "/inst"), "D:\\Prof/userProfil.vxw");
    EXPECT_EQ(CStdProfile::user_profile_path("", "/inst"), "/inst/userProfil.vxw");
}

TEST(StdProfile, FoldersProfilesAndSectionRecords)
{
    sys::TempFolder folder;
    const std::string user = folder.file("userProfil.vxw");
    WriteUserDatabase(user);
    CStdProfile catalogue(vsx_default_database(), user, folder.file("startup.log"));
    const std::vector<std::string> expected{"HEA", "HEB", "IPE", folder.path() + "/userProfil"};
    EXPECT_EQ(catalogue.folder_names(), expected);

    int f = -1, p = -1;
    catalogue.FindProfile("heb", "heb 200", f, p);
    ASSERT_EQ(f, 1);
    ASSERT_GE(p, 0);
    // Two names that differ in case: the later one.
    int uf = -1, up = -1;
    catalogue.FindProfile(folder.path() + "/userProfil", "EIGEN 1", uf, up);
    EXPECT_EQ(uf, 3);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(catalogue.FindFolder("Rohre"), -1);

    // HEB 200 from the cache document, moved to the centroid.
    VsxGqs gqs;
    VsxSqs sqs;
    std::vector<VsxRadii> radii(1);
    ASSERT_TRUE(catalogue.GetProfileData(f, p, &gqs, &sqs, &radii));
    EXPECT_NEAR(gqs.Ito, 592811, 1);  // the fillet formula's value (see the library's test)
    EXPECT_NEAR(gqs.A, 7808.1, 0.1);
    EXPECT_EQ(gqs.y0, 0.0);
    EXPECT_EQ(gqs.z0, 0.0);
    EXPECT_NEAR(sqs.z1, -100.0, 1e-9);  // the upper edge, 100 mm above the centroid
    EXPECT_EQ(sqs.bo, 200.0);
    EXPECT_EQ(radii.size(), 4u);  // appended to the caller's list
    std::string path;
    EXPECT_EQ(catalogue.GetProfileType(f, p, &path), 0);
    EXPECT_EQ(path, vsx_default_database());
    EXPECT_EQ(catalogue.GetProfileType(9, 0), -1);

    // The user's profile is computed (its database has no cache): the same
    // dimensions as HEB 200 give the same records.
    VsxGqs computed;
    ASSERT_TRUE(catalogue.GetProfileData(uf, 0, &computed, nullptr, nullptr));
    EXPECT_NEAR(computed.Ito, gqs.Ito, 1e-6 * gqs.Ito);
    EXPECT_NEAR(computed.Ayy, gqs.Ayy, 1e-9 * gqs.Ayy);

    // Filters and lists.
    std::vector<std::string> list{"keep"};
    catalogue.GetProfilesOfFolder("Rohre", list);
    EXPECT_EQ(list, std::vector<std::string>{"keep"});
    catalogue.GetProfilesOfFolder("IPE", list, 0);
    EXPECT_EQ(list.size(), 18u);
    EXPECT_EQ(list.front(), "IPE 80");
    catalogue.GetProfilesOfFolder("IPE", list, 4);
    EXPECT_TRUE(list.empty());

    // The document form.
    const int32_t doc = KVDOM_CreateDoc("t");
    const int32_t e = KVDOM_AddChildElement(KVDOM_GetRootElement(doc), "profData");
    catalogue.WriteProfileData(uf, 0, e);
    EXPECT_EQ(kvdom::GetString(e, "profName"), "Eigen 1");
    EXPECT_EQ(kvdom::GetString(e, "DBPath"), user);
    EXPECT_EQ(KVDOM_GetDouble(e, "Ptyp"), 0.0);
    EXPECT_EQ(KVDOM_GetDouble(e, "hs"), 170.0);
    int plates = 0;
    for (int32_t b = KVDOM_FindFirstChild(e, "blech"); b; b = KVDOM_FindNextChild(b, "blech")) ++plates;
    EXPECT_EQ(plates, 3);
    KVDOM_CloseDoc(doc);
}

// The value table of the profile program for HEB 200 (S235, fy = 23.5 kN/cm2):
// Mpl,y = 642.5 cm3 * 23.5 / 100 = 151.0 kNm, Npl = 78.1 * 23.5 = 1835 kN,
// Vpl,z = 24.83 * 23.5 / sqrt 3 = 336.9 kN.
TEST(StdProfile, ValueTable)
{
    sys::TempFolder folder;
    CStdProfile catalogue(vsx_default_database(), folder.file("userProfil.vxw"), folder.file("startup.log"));
    int f = -1, p = -1;
    catalogue.FindProfile("HEB", "HEB 200", f, p);
    std::vector<std::string> names, symbols, units;
    std::vector<double> values;
    catalogue.WriteValueTable(f, p, names, symbols, values, units);
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[0], "Querschnittsfläche");
    EXPECT_NEAR(values[0], 78.1, 0.05);
    EXPECT_EQ(symbols[1], "I\\sub y\\nosupersub ");
    EXPECT_NEAR(values[1], 5696, 3);
    EXPECT_EQ(names[7], "Höhe");
    EXPECT_EQ(values[7], 200.0);
    EXPECT_NEAR(values[11], 59.28, 0.01);
    EXPECT_NEAR(values[12], 151.0, 0.1);
    EXPECT_NEAR(values[14], 1835, 1);
    EXPECT_NEAR(values[16], 336.9, 0.2);
    EXPECT_EQ(units[12], "kNm");
    catalogue.WriteValueTable(99, 0, names, symbols, values, units);
    EXPECT_EQ(names.size(), 17u);
}

// A changed user file is read again at the next query; an unchanged one not.
TEST(StdProfile, ReloadsWhenTheUserFileChanges)
{
    sys::TempFolder folder;
    const std::string user = folder.file("userProfil.vxw");
    WriteUserDatabase(user);
    CStdProfile catalogue(vsx_default_database(), user, folder.file("startup.log"));
    EXPECT_EQ(catalogue.FindFolder("Eigene"), -1);
    const std::size_t folders = catalogue.folder_names().size();
    WriteUserDatabase(user,
                      "<folder name=\"s:Eigene\"><profil name=\"s:E2\" h=\"d:100\" b=\"d:100\" tw=\"d:6\" "
                      "tf=\"d:10\" r=\"d:12\"/></folder>\n");
    EXPECT_EQ(catalogue.FindFolder("Eigene"), static_cast<int>(folders));
    EXPECT_EQ(catalogue.folder_names().size(), folders + 1);
    std::string log;
    std::ifstream in(folder.file("startup.log"));
    for (std::string line; std::getline(in, line);) log += line.substr(line.find(']') + 2) + "\n";
    EXPECT_NE(log.find("CStdProfile():34\nCStdProfile():41\nCStdProfile():132 start reading profil.vxw\n"),
              std::string::npos);
}

TEST(StdProfile, PoolCountsOpenings)
{
    CProfileDbPool pool;
    const int32_t a = pool.Open(vsx_default_database(), 0);
    ASSERT_NE(a, -1);
    EXPECT_EQ(pool.Open(vsx_default_database(), 0), a);
    EXPECT_EQ(pool.Close(a), 1);
    EXPECT_EQ(pool.Close(a), 0);
    EXPECT_EQ(pool.Open("/nonexistent/profil.vxw", 0), -1);
}
