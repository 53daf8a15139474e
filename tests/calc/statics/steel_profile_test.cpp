// Steel members take their section values from the shipped profile database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "c1exception.h"
#include "c1quer.h"
#include "kvdom.h"

namespace {

std::string database()
{
    const char* bin = std::getenv("LINTRA_BIN_DIR");
    return std::string(bin ? bin : ".") + "/profiles/stahlprofile.kvx";
}

C1Quer Profile(const std::string& folder, const std::string& name)
{
    C1Quer q;
    q.group = 2;
    q.database = database();
    q.profFolder = folder;
    q.text = name;
    return q;
}

}  // namespace

// Published values (profile tables, rounded as printed there).
TEST(SteelProfile, ValuesAgainstThePublishedTables)
{
    struct Case {
        const char* folder;
        const char* name;
        double A, Iy, Wy, Iz;
    };
    const Case cases[] = {{"HEA", "HEA 120", 25.3, 606, 106, 231},
                          {"IPE", "IPE 200", 28.5, 1943, 194, 142},
                          {"HEB", "HEB 200", 78.1, 5696, 570, 2003}};
    C1Beme steel;
    steel.kind = 2;
    for (const Case& c : cases) {
        C1Quer q = Profile(c.folder, c.name);
        ASSERT_EQ(steel.SetQuer(q), 0) << c.name;
        EXPECT_NEAR(q.A, c.A, 0.006 * c.A) << c.name;
        EXPECT_NEAR(q.Iy, c.Iy, 0.006 * c.Iy) << c.name;
        EXPECT_NEAR(q.Wy, c.Wy, 0.006 * c.Wy) << c.name;
        EXPECT_NEAR(q.Iz, c.Iz, 0.006 * c.Iz) << c.name;
        EXPECT_GT(q.GetH(), 0);
    }
    // HEA 120: height 11.4 cm, width 12 cm, centroid at mid-height.
    C1Quer hea = Profile("HEA", "HEA 120");
    steel.SetQuer(hea);
    EXPECT_NEAR(hea.GetH(), 11.4, 1e-9);
    EXPECT_NEAR(hea.GetB(), 12.0, 1e-9);
    EXPECT_NEAR(hea.GetZs(), 5.7, 1e-9);
    EXPECT_EQ(steel.successes, 4);
    EXPECT_EQ(steel.profileCache.size(), 3u);  // the second HEA 120 came from the cache
    EXPECT_EQ(steel.GetEModul(), 210000.0);
}

TEST(SteelProfile, UnknownNamesAndDatabasesAreClearErrors)
{
    C1Beme steel;
    steel.kind = 2;
    C1Quer unknown = Profile("HEA", "HEA 125");
    try {
        steel.SetQuer(unknown);
        FAIL();
    } catch (const C1Exception& e) {
        EXPECT_NE(e.message.find("Profil HEA\\HEA 125 konnte in Datenbank"), std::string::npos);
    }
    C1Quer longName = Profile("HEA", std::string(10000, 'X'));
    EXPECT_THROW(steel.SetQuer(longName), C1Exception);
    C1Quer missing = Profile("HEA", "HEA 120");
    missing.database = "/nonexistent/folder/profile.kvx";
    EXPECT_THROW(steel.SetQuer(missing), C1Exception);
    EXPECT_EQ(steel.successes, 0);
    EXPECT_EQ(steel.lookups, 3);
}

// A profile named by the document's "profData" elements.
TEST(SteelProfile, ProfileFromTheDocument)
{
    const int32_t doc = KVDOM_CreateDoc("steel");
    const int32_t root = KVDOM_GetRootElement(doc);
    const int32_t first = KVDOM_AddChildElement(root, "profData");
    const int32_t second = KVDOM_AddChildElement(root, "profData");
    KVDOM_SetString(first, "DBPath", database().c_str());
    KVDOM_SetString(first, "profName", "IPE 200");
    KVDOM_SetString(second, "DBPath", database().c_str());
    KVDOM_SetString(second, "profName", "HEB 200");
    C1Beme steel;
    steel.kind = 2;
    C1Quer q = Profile("HEB", "");
    q.parts = 2, q.profElement = first, q.partIndex = 2;
    ASSERT_EQ(steel.SetQuer(q), 0);
    EXPECT_EQ(q.text, "HEB 200");
    EXPECT_NEAR(q.A, 78.1, 0.5);
    q.partIndex = 3;
    EXPECT_EQ(steel.SetQuer(q), 3);
    q.partIndex = 0;
    EXPECT_EQ(steel.SetQuer(q), 3);
    KVDOM_CloseDoc(doc);
}

// A database path keeps its letters: a folder with capitals is found (file
// names are case-sensitive on this system).
TEST(SteelProfile, ProfileFromTheDocumentInAFolderWithCapitals)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("SteelProfile_Capitals_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string copy = (folder / "StahlProfile.kvx").string();
    fs::copy_file(database(), copy, fs::copy_options::overwrite_existing);
    const int32_t doc = KVDOM_CreateDoc("steel");
    const int32_t first = KVDOM_AddChildElement(KVDOM_GetRootElement(doc), "profData");
    KVDOM_SetString(first, "DBPath", copy.c_str());
    KVDOM_SetString(first, "profName", "HEB 200");
    C1Beme steel;
    steel.kind = 2;
    C1Quer q = Profile("HEB", "");
    q.database = copy;
    q.parts = 2, q.profElement = first, q.partIndex = 1;
    EXPECT_EQ(steel.SetQuer(q), 0);
    EXPECT_NEAR(q.A, 78.1, 0.5);
    KVDOM_CloseDoc(doc);
    fs::remove_all(folder);
}
