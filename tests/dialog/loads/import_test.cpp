// Single values taken over from another position's exports: the path, the
// refresh with its statuses, plain names in the project folder.
#include "kvdom.h"
#include "kvrrtfx.h"
#include "lu_data.h"
#include "system.h"
#include "translated_format.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A position "P1" with exports F\V = 12.5 kN and a second V under F further on.
class ImportFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvr_host_reset();
        kvr_host_set_position((folder.path() + "/Self.kvx").c_str(), folder.path().c_str());
        const int32_t doc = KVDOM_CreateDoc("P1");
        const int32_t root = KVDOM_GetRootElement(doc);
        KVDOM_SetString(root, "progname", "LintraDINr");
        KVDOM_SetString(root, "modulename", "Lintra");
        const int32_t exports = KVDOM_AddChildElement(root, "exports");
        const int32_t f = KVDOM_AddChildElement(exports, "folder");
        KVDOM_SetString(f, "desc", "F");
        const int32_t v = KVDOM_AddChildElement(f, "value");
        KVDOM_SetString(v, "desc", "V");
        KVDOM_SetDouble(v, "val", 12.5);
        KVDOM_SetString(v, "unit", "kN");
        const int32_t f2 = KVDOM_AddChildElement(exports, "folder");
        KVDOM_SetString(f2, "desc", "F");
        const int32_t v2 = KVDOM_AddChildElement(f2, "value");
        KVDOM_SetString(v2, "desc", "V");
        KVDOM_SetDouble(v2, "val", 99.0);
        ASSERT_EQ(KVDOM_SaveDocAs(doc, (folder.path() + "/P1.kvx").c_str()), 1);
        KVDOM_CloseDoc(doc);
    }
    void TearDown() override { kvr_host_reset(); }
    sys::TempFolder folder;
};

TEST(ImportPath, SplitIntoFileAndComponents)
{
    std::string file;
    std::vector<std::string> parts;
    ImportData::SplitPath("A\\B\\C", file, parts);
    EXPECT_EQ(file, "A.kvx");
    EXPECT_EQ(parts, (std::vector<std::string>{"B", "C"}));
    ImportData::SplitPath("A", file, parts);
    EXPECT_EQ(file, "A.kvx");
    EXPECT_TRUE(parts.empty());
    ImportData::SplitPath("A\\\\C\\", file, parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"", "C"}));
    ImportData::SplitPath("", file, parts);
    EXPECT_EQ(file, "");
}

TEST_F(ImportFolder, RefreshReadsTheFirstMatchAndReportsLosses)
{
    ImportData data;
    data.varName = "Av";
    data.varPath = "P1\\F\\V";
    EXPECT_EQ(data.Refresh(), ImportData::kRead);
    EXPECT_EQ(data.value, 12.5);  // the second "F" is never reached
    EXPECT_EQ(data.unit, "kN");
    EXPECT_TRUE(data.statusText.empty());

    data.varPath = "P1\\F\\W";
    EXPECT_EQ(data.Refresh(), ImportData::kNoValue);
    EXPECT_EQ(data.statusText, "Datei 'P1.kvx': Variable 'W' nicht gefunden (alter Wert:12.50 kN).");
    EXPECT_EQ(data.value, 12.5);

    data.varPath = "P2\\F\\V";
    EXPECT_EQ(data.Refresh(), ImportData::kNoDocument);
    EXPECT_EQ(data.statusText, "Datei 'P2.kvx' nicht gefunden (alter Wert Av=12.50 kN).");

    data.varPath = "P1\\F\\V";  // a later success empties the status again
    EXPECT_EQ(data.Refresh(), ImportData::kRead);
    EXPECT_TRUE(data.statusText.empty());

    ImportData other;
    other.statusText = "kept";
    other = data;
    EXPECT_EQ(other.statusText, "kept");
    EXPECT_EQ(other.value, 12.5);

    ImportData empty;
    empty.value = 3.0;
    EXPECT_EQ(empty.Refresh(), ImportData::kRead);
    EXPECT_EQ(empty.value, 3.0);
}

TEST_F(ImportFolder, PathsFromADocumentNeverLeaveTheProjectFolder)
{
    // a copy of P1 one folder up must not be reachable through the path
    std::filesystem::create_directory(folder.path() + "/project");
    kvr_host_set_position((folder.path() + "/project/Self.kvx").c_str(), (folder.path() + "/project").c_str());
    ImportData data;
    data.value = 1.0;
    for (const char* path : {"../P1\\F\\V", "/etc/passwd\\F\\V", "..\\F\\V"}) {
        data.varPath = path;
        EXPECT_EQ(data.Refresh(), ImportData::kNoDocument) << path;
        EXPECT_EQ(data.value, 1.0);
    }
    EXPECT_EQ(resolve_position_file("P1.kvx"), folder.path() + "/project/P1.kvx");
    EXPECT_EQ(resolve_position_file("a/b.kvx"), "");
}

TEST(TranslatedFormat, ATranslationWithOtherConversionsIsNotUsed)
{
    EXPECT_EQ(format_translated("Wert %s = %.2lf", "Value %s = %.2lf", "x", 1.5), "Wert x = 1.50");
    // a dictionary entry that reads a string where a double was passed
    EXPECT_EQ(format_translated("Wert %s = %s", "Value %s = %.2lf", "x", 1.5), "Value x = 1.50");
    EXPECT_EQ(format_translated("Wert %n", "Value %d", 3), "Value 3");
    EXPECT_EQ(format_translated("100%% %d", "%d", 3), "100% 3");
}

}  // namespace
