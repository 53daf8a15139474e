// Values of a material or profile as a table in the sheet: active flags per
// entry, value texts, and the table with database texts escaped.
#include "database_import.h"

#include "rtf_document.h"

#include <gtest/gtest.h>

namespace {

MatValueRecord value(const char* name, const char* variable, const char* v, const char* unit, int active = 1)
{
    return MatValueRecord{active, name, variable, v, unit};
}

TEST(DatabaseImport, FirstThirtyTwoFlagsAreRemembered)
{
    std::vector<MatValueRecord> records(40);
    for (std::size_t i = 0; i < records.size(); ++i) records[i].active = i % 3 == 0 || i >= 30;
    const uint32_t mask = active_mask(records);
    std::vector<MatValueRecord> again(40);
    apply_active_mask(again, mask);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(again[i].active, records[i].active) << i;
    for (std::size_t i = 32; i < 40; ++i) EXPECT_EQ(again[i].active, 0) << i;
}

TEST(DatabaseImport, ProfileValuesOneDecimalInMillimetres)
{
    EXPECT_EQ(profile_value_text(12.345, "mm"), "12.3");
    EXPECT_EQ(profile_value_text(12.345, "cm²"), "12.35");
}

TEST(DatabaseImport, OneActiveValueGivesOneRowNamingObjectAndValue)
{
    int rows = 0;
    const auto cells = database_table_cells(
        "Normalbeton - EC2 - C30/37",
        {value("Druckfestigkeit", "fck", "30", "N/mm²"), value("Zugfestigkeit", "fctm", "2.9", "N/mm²", 0)}, rows);
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], "Normalbeton - EC2 - C30/37 - Druckfestigkeit");
    EXPECT_EQ(cells[1], "\\cf2 fck");
    EXPECT_EQ(cells[2], "=");
    EXPECT_EQ(cells[3], "\\qr 30");
    EXPECT_EQ(cells[4], "\\qr [N/mm\\'b2]\\cf0 ");
    EXPECT_EQ(database_table_cells("x", {value("a", "a", "1", "m", 0)}, rows).size(), 0u);
    EXPECT_EQ(rows, 0);
}

// Names, variables and units from the databases used to be pasted into the
// RTF as they were: a brace or backslash in them broke the table.
TEST(DatabaseImport, DatabaseTextsAreEscapedAndTheTableReadsBack)
{
    int rows = 0;
    const auto cells = database_table_cells(
        "Profil {HEB} \\par 200", {value("Fläche {A}", "A", "78.1", "cm²"), value("Trägheit \\b", "Iy", "5696", "cm4")},
        rows);
    ASSERT_EQ(rows, 3);
    EXPECT_EQ(cells[0], "\\b Profil \\{HEB\\} \\\\par 200\\b0");
    EXPECT_EQ(cells[5], "Fl\\'e4che \\{A\\}");
    OleRichEditCtrl editor;
    ASSERT_TRUE(
        InsertDatabaseValues(editor, "Profil {HEB} \\par 200",
                             {value("Fläche {A}", "A", "78.1", "cm²"), value("Trägheit \\b", "Iy", "5696", "cm4")}));
    const std::string text = rtf::to_utf8(editor.editor().document().text());
    EXPECT_NE(text.find("Profil {HEB} \\par 200"), std::string::npos) << text;
    EXPECT_NE(text.find("Fläche {A}"), std::string::npos) << text;
    EXPECT_NE(text.find("Trägheit \\b"), std::string::npos) << text;
    EXPECT_NE(text.find("[cm²]"), std::string::npos) << text;
}

}  // namespace
