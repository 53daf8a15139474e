// The standard material database against the codes' tables.
#include "kvmate.h"

#include <gtest/gtest.h>

#include "kvdom.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Value(const kvmate::Object& o, const char* name)
{
    for (const auto& [k, v] : o.properties)
        if (k == name) return v;
    return {};
}

const kvmate::Object* Find(const std::vector<kvmate::Object>& list, const char* name)
{
    for (const auto& o : list)
        if (o.name == name) return &o;
    return nullptr;
}

TEST(KVMate, NormalConcreteDin1045_1Table9)
{
    setenv("LINTRA_SETTINGS", "/nonexistent/settings", 1);  // no user database
    const auto grades = kvmate::objects_of("Beton", "Normalbeton", "DIN 1045-I");
    ASSERT_EQ(grades.size(), 15u);
    EXPECT_EQ(grades.front().name, "C12/15");
    EXPECT_EQ(grades.back().name, "C100/115");
    const auto* c30 = Find(grades, "C30/37");
    ASSERT_NE(c30, nullptr);
    EXPECT_EQ(Value(*c30, "fck"), "30");
    EXPECT_EQ(Value(*c30, "fctm"), "2.9");
    EXPECT_EQ(Value(*c30, "Ecm"), "31900");
    EXPECT_EQ(Value(*c30, "epsilon_c2u"), "3.5");
    const auto* c80 = Find(grades, "C80/95");
    EXPECT_EQ(Value(*c80, "fctm"), "4.8");
    EXPECT_EQ(Value(*c80, "epsilon_c2u"), "2.4");
    const auto ec2 = kvmate::objects_of("Beton", "Normalbeton", "EC2");
    EXPECT_EQ(ec2.size(), 14u);  // EN 1992-1-1 ends at C90/105
    EXPECT_EQ(Value(*Find(ec2, "C30/37"), "Ecm"), "33000");
    EXPECT_EQ(Value(*Find(ec2, "C60/75"), "epsilon_c2u"), "2.9");
    EXPECT_EQ(Value(*Find(ec2, "C60/75"), "n"), "1.6");
}

TEST(KVMate, LightweightAndSteel)
{
    const auto light = kvmate::objects_of("Beton", "Leichtbeton", "DIN 1045-I");
    ASSERT_EQ(light.size(), 11u);
    EXPECT_EQ(light.front().name, "LC12/13");
    EXPECT_EQ(Value(*Find(light, "LC25/28"), "fck"), "25");
    // lfctm = fctm * (0.40 + 0.60 * 1800/2200) = 2.6 * 0.8909 = 2.32
    EXPECT_EQ(Value(*Find(light, "LC25/28"), "fctm"), "2.32");
    const auto steel = kvmate::objects_of("Stahl", "Betonstahl", "DIN 1045-I");
    ASSERT_EQ(steel.size(), 3u);
    EXPECT_EQ(Value(*Find(steel, "B500B"), "epsilon_uk"), "50");
    EXPECT_EQ(Value(*Find(steel, "B500A"), "ftk"), "525");
    // The ribbed bars of DIN 488-1 (1984): Rm >= 550 N/mm2, high ductility.
    EXPECT_EQ(Value(*Find(steel, "BSt 500S"), "ftk"), "550");
    EXPECT_EQ(Value(*Find(steel, "BSt 500S"), "epsilon_uk"), "50");
    EXPECT_TRUE(kvmate::objects_of("Beton", "Normalbeton", "unbekannt").empty());
}

// The user's database with one steel under "Stahl" > "Betonstahl" > "Test".
void WriteUserDatabase(const std::string& path, const char* steelName)
{
    const int32_t doc = KVDOM_CreateDoc("KVMate");
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "progname", "KVMate");
    KVDOM_SetString(root, "modulename", "Benutzer");
    const int32_t type = KVDOM_AddChildElement(root, "Typ");
    KVDOM_SetString(type, "Name", "Stahl");
    const int32_t category = KVDOM_AddChildElement(type, "Kategorie");
    KVDOM_SetString(category, "Name", "Betonstahl");
    const int32_t norm = KVDOM_AddChildElement(category, "Norm");
    KVDOM_SetString(norm, "Name", "Test");
    const int32_t object = KVDOM_AddChildElement(norm, "Objekt");
    KVDOM_SetString(object, "Name", steelName);
    char error[256] = "";
    const int32_t saved = KVDOM_SaveDocAs(doc, path.c_str());
    KVDOM_GetLastErrorStringP(error, sizeof error);
    ASSERT_EQ(saved, 1) << error;
    KVDOM_CloseDoc(doc);
}

// The databases are kept between lookups; a database file that changes, appears
// or disappears is read again at the next lookup.
TEST(KVMate, ChangedUserDatabaseIsReadAgain)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kvmate_user_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("LINTRA_SETTINGS", (folder / "settings").c_str(), 1);
    const std::string user = kvmate::user_database_path();
    ASSERT_EQ(user, (folder / "KVMateUser.kvx").string());

    EXPECT_TRUE(kvmate::objects_of("Stahl", "Betonstahl", "Test").empty());
    WriteUserDatabase(user, "S1");
    auto steels = kvmate::objects_of("Stahl", "Betonstahl", "Test");
    ASSERT_EQ(steels.size(), 1u);
    EXPECT_EQ(steels[0].name, "S1");
    WriteUserDatabase(user, "S2 neu");
    steels = kvmate::objects_of("Stahl", "Betonstahl", "Test");
    ASSERT_EQ(steels.size(), 1u);
    EXPECT_EQ(steels[0].name, "S2 neu");
    // The kept objects handed out without copies are those of the file read again.
    std::vector<std::string> used;
    kvmate::use_objects("Stahl", "Betonstahl", "Test", [&used](const std::vector<const kvmate::Object*>& objects) {
        for (const kvmate::Object* o : objects) used.push_back(o->name);
    });
    EXPECT_EQ(used, std::vector<std::string>{"S2 neu"});
    std::filesystem::remove(user);
    EXPECT_TRUE(kvmate::objects_of("Stahl", "Betonstahl", "Test").empty());
    // The standard database stays readable throughout.
    EXPECT_EQ(kvmate::objects_of("Beton", "Normalbeton", "DIN 1045-I").size(), 15u);
    std::filesystem::remove_all(folder);
    setenv("LINTRA_SETTINGS", "/nonexistent/settings", 1);
}

}  // namespace
