// The standard material database against the codes' tables.
#include "kvmate.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    const auto grades = kvmate::Objects("Beton", "Normalbeton", "DIN 1045-I");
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
    const auto ec2 = kvmate::Objects("Beton", "Normalbeton", "EC2");
    EXPECT_EQ(ec2.size(), 14u);  // EN 1992-1-1 ends at C90/105
    EXPECT_EQ(Value(*Find(ec2, "C30/37"), "Ecm"), "33000");
    EXPECT_EQ(Value(*Find(ec2, "C60/75"), "epsilon_c2u"), "2.9");
    EXPECT_EQ(Value(*Find(ec2, "C60/75"), "n"), "1.6");
}

TEST(KVMate, LightweightAndSteel)
{
    const auto light = kvmate::Objects("Beton", "Leichtbeton", "DIN 1045-I");
    ASSERT_EQ(light.size(), 11u);
    EXPECT_EQ(light.front().name, "LC12/13");
    EXPECT_EQ(Value(*Find(light, "LC25/28"), "fck"), "25");
    // lfctm = fctm * (0.40 + 0.60 * 1800/2200) = 2.6 * 0.8909 = 2.32
    EXPECT_EQ(Value(*Find(light, "LC25/28"), "fctm"), "2.32");
    const auto steel = kvmate::Objects("Stahl", "Betonstahl", "DIN 1045-I");
    ASSERT_EQ(steel.size(), 2u);
    EXPECT_EQ(Value(*Find(steel, "B500B"), "epsilon_uk"), "50");
    EXPECT_EQ(Value(*Find(steel, "B500A"), "ftk"), "525");
    EXPECT_TRUE(kvmate::Objects("Beton", "Normalbeton", "unbekannt").empty());
}

}  // namespace
