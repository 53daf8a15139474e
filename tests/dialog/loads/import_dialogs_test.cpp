// Single values taken over from other positions: the candidates of a
// position's exports, generated names, the variable definitions after OK,
// one registered value, and the list of lost imports.
#include "base_data.h"
#include "import_dialogs.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "system.h"
#include "ui.h"
#include "variable_table.h"
#include "vardef.h"

#include <gtest/gtest.h>

namespace {

class Model : public CBaseData {
public:
    bool CheckPlausibility(std::vector<std::string>&, int) override { return true; }
};

ImportData record(const char* path, const char* name, double value = 1.0)
{
    ImportData d;
    d.varPath = path;
    d.varName = name;
    d.value = value;
    d.unit = "kN";
    return d;
}

std::vector<std::string> kinds_and_paths(const CVarDef& v)
{
    std::vector<std::string> out;
    for (const auto& e : v.entries) {
        if (e->type == CVarDefEntry::Import)
            out.push_back("I " + static_cast<CVarDefImport&>(*e).record.varPath);
        else if (e->type == CVarDefEntry::Title)
            out.push_back("T " + static_cast<CVarDefTitle&>(*e).title);
        else
            out.push_back("V");
    }
    return out;
}

TEST(ImportNames, GeneratedFromPositionAndSourceName)
{
    const struct {
        const char* file;
        const char* source;
        const char* expected;
    } cases[] = {
        {"12 OG.kvx", "A max", "P_12_OG_A_max"},
        {"3a.kvx", "M-Feld", "P_3a_M_Feld"},
        {"/projekt/Decke.KVX", "Az", "Decke_Az"},
        {"Träger.kvx", "q", "Tr__ger_q"},  // the two bytes of "ä" count as such characters
        // a formula name starts with a letter
        {"Übergang.kvx", "q", "P___bergang_q"},
        {"_alt.kvx", "q", "P__alt_q"},
    };
    for (const auto& c : cases) {
        const std::string name = generated_variable_name(c.file, c.source);
        EXPECT_EQ(name, c.expected) << c.file;
        // the name stands in a formula for its value
        CVariableTable table;
        table.SetVariable(name.c_str(), "", "", 2.5);
        double value = 0.0;
        EXPECT_TRUE(table.Evaluate((name + " * 2").c_str(), &value)) << name;
        EXPECT_EQ(value, 5.0) << name;
    }
}

TEST(ImportCandidatesOfAFile, ValuesBeforeFoldersAndMissingExports)
{
    sys::TempFolder folder;
    const std::string file = folder.path() + "/Decke.kvx";
    const int32_t doc = KVDOM_CreateDoc("d");
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "progname", "LintraDINr");
    KVDOM_SetString(root, "modulename", "Lintra");
    const int32_t exports = KVDOM_AddChildElement(root, "exports");
    const int32_t support = KVDOM_AddChildElement(exports, "folder");
    KVDOM_SetString(support, "desc", "Auflager A");
    const int32_t v = KVDOM_AddChildElement(support, "value");
    KVDOM_SetString(v, "desc", "max Az");
    KVDOM_SetString(v, "varName", "maxA_z_extr");
    KVDOM_SetString(v, "unit", "kN");
    KVDOM_SetDouble(v, "val", 62.5);
    const int32_t top = KVDOM_AddChildElement(exports, "value");
    KVDOM_SetString(top, "desc", "Länge");
    KVDOM_SetDouble(top, "val", 10.0);
    ASSERT_EQ(KVDOM_SaveDocAs(doc, file.c_str()), 1);
    KVDOM_CloseDoc(doc);
    const ImportCandidates c = read_import_candidates(file);
    ASSERT_EQ(c.values.size(), 2u);
    EXPECT_EQ(c.values[0].varPath, "Decke\\Länge");
    EXPECT_EQ(c.values[1].varPath, "Decke\\Auflager A\\max Az");
    EXPECT_EQ(c.texts[1], "Decke\\Auflager A\\max Az [kN] =  62.50");

    EXPECT_TRUE(read_import_candidates(folder.path() + "/fehlt.kvx").texts.empty());
    const int32_t bare = KVDOM_CreateDoc("d");
    KVDOM_SetString(KVDOM_GetRootElement(bare), "progname", "LintraDINr");
    KVDOM_SetString(KVDOM_GetRootElement(bare), "modulename", "Lintra");
    KVDOM_SaveDocAs(bare, (folder.path() + "/Leer.kvx").c_str());
    KVDOM_CloseDoc(bare);
    EXPECT_EQ(read_import_candidates(folder.path() + "/Leer.kvx").texts,
              std::vector<std::string>{"Die Datei 'Leer.kvx' exportiert keine Ergebnisse!"});
}

TEST(ImportWriteBack, TitleOnlyBeforeTheFirstImportOfOtherVariables)
{
    Model m;
    m.m_varDef.entries.push_back(CVarDefEntry::Create(CVarDefEntry::Variable));
    DlgImportVal::write_back(m.m_varDef, {record("Decke\\A", "a")});
    EXPECT_EQ(kinds_and_paths(m.m_varDef), (std::vector<std::string>{"V", "T Lastübernahmen", "I Decke\\A"}));

    Model empty;
    DlgImportVal::write_back(empty.m_varDef, {record("Decke\\A", "a")});
    EXPECT_EQ(kinds_and_paths(empty.m_varDef), std::vector<std::string>{"I Decke\\A"});
}

TEST(ImportWriteBack, KeepsOrderRemovesReleasedAndInsertsBehindTheLastImport)
{
    Model m;
    DlgImportVal::write_back(m.m_varDef, {record("P\\A", "a"), record("P\\B", "b")});
    m.m_varDef.entries.push_back(CVarDefEntry::Create(CVarDefEntry::Variable));
    // B released, A renamed (path differs in case only: the same import), C new
    ImportData renamed = record("p\\a", "neu", 2.0);
    DlgImportVal::write_back(m.m_varDef, {renamed, record("P\\C", "c")});
    EXPECT_EQ(kinds_and_paths(m.m_varDef), (std::vector<std::string>{"I p\\a", "I P\\C", "V"}));
    EXPECT_EQ(static_cast<CVarDefImport&>(*m.m_varDef.entries[0]).record.varName, "neu");
    // an empty taken list removes every import and keeps the rest
    DlgImportVal::write_back(m.m_varDef, {});
    EXPECT_EQ(kinds_and_paths(m.m_varDef), std::vector<std::string>{"V"});
}

TEST(ImportSimple, RegistersOnceAndReplacesBySamePath)
{
    Model m;
    m.m_varDef.entries.push_back(CVarDefEntry::Create(CVarDefEntry::Variable));
    DlgSimpleImportVal::ApplyImport(m, record("P\\A", "a", 1.0));
    DlgSimpleImportVal::ApplyImport(m, record("P\\a", "a", 5.0));
    EXPECT_EQ(kinds_and_paths(m.m_varDef), (std::vector<std::string>{"V", "T Lastübernahmen", "I P\\a"}));
    EXPECT_EQ(static_cast<CVarDefImport&>(*m.m_varDef.entries[2]).record.value, 5.0);
}

TEST(ImportLost, RemovingAPositionNodeEmptiesAllItsValues)
{
    CImportLostDlg dlg;
    dlg.m_texts = {"Decke\\Auflager A\\max Az [kN] = 62.50", "Decke\\Auflager B\\max Az [kN] = 80.00",
                   "Wand\\Kopf\\N [kN] = 12.00"};
    ASSERT_TRUE(dlg.OnInitDialog());
    const auto& items = dlg.get_dlg_item(CImportLostDlg::kTree)->tree_items();
    ASSERT_EQ(items.size(), 8u);  // Decke, A, value, B, value, Wand, Kopf, value
    EXPECT_EQ(items[0].text, "Decke");
    dlg.on_remove_item(items[0].id);
    EXPECT_EQ(dlg.m_texts, (std::vector<std::string>{"", "", "Wand\\Kopf\\N [kN] = 12.00"}));
    EXPECT_EQ(dlg.get_dlg_item(CImportLostDlg::kTree)->tree_items().size(), 3u);
    dlg.get_dlg_item(CImportLostDlg::kRemoveAll)->fire_event();
    EXPECT_EQ(dlg.m_texts, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(dlg.modal_result(), ui::kIdOk);
}

// The window opens with its two fixed texts and the first item selected; the
// popup menu offers its one entry only on a selected item.
TEST(ImportLost, OpensSelectedAndRemovesThroughThePopupMenu)
{
    CImportLostDlg dlg;
    EXPECT_NE(dlg.get_dlg_item(CImportLostDlg::kInfo)->get_window_text().find("\"Alle entfernen\""), std::string::npos);
    EXPECT_EQ(dlg.get_dlg_item(CImportLostDlg::kHint)->get_window_text().rfind("HINWEIS: ", 0), 0u);
    EXPECT_TRUE(dlg.context_menu().empty());  // nothing to remove yet
    dlg.m_texts = {"Decke\\Auflager A\\max Az [kN] = 62.50", "", "Wand\\N [kN] = 12.00"};
    ASSERT_TRUE(dlg.OnInitDialog());
    ui::CControl& tree = *dlg.get_dlg_item(CImportLostDlg::kTree);
    ASSERT_EQ(tree.selected_item(), tree.tree_items().front().id);
    EXPECT_EQ(dlg.context_menu(), std::vector<std::string>{"Übernahme entfernen"});
    const int wandValue = tree.find_child_item(tree.find_child_item(0, "Wand"), "N [kN] = 12.00");
    ASSERT_NE(wandValue, 0);
    tree.select_item(wandValue);
    dlg.on_context_command(0);
    EXPECT_EQ(dlg.m_texts, (std::vector<std::string>{"Decke\\Auflager A\\max Az [kN] = 62.50", "", ""}));
    EXPECT_EQ(tree.find_child_item(0, "Wand"), 0);
}

// Installed, the window is what the variable definitions show: cancelled it
// keeps every takeover, "Alle entfernen" drops them all.
TEST(ImportLost, ShownByTheVariableDefinitions)
{
    sys::TempFolder folder;
    kvr_host_reset();
    kvr_host_set_position((folder.path() + "/Pos1.kvx").c_str(), nullptr);
    install_lost_imports_dialog();
    for (const bool removeAll : {false, true}) {
        ui::ScriptedResponder responder;
        responder.modalScript = [&](ui::CDialog& d) {
            EXPECT_EQ(d.get_dlg_item(CImportLostDlg::kTree)->tree_items().front().text, "Alt");
            if (!removeAll) return static_cast<int>(ui::kIdCancel);
            d.get_dlg_item(CImportLostDlg::kRemoveAll)->fire_event();
            return d.modal_result();
        };
        CVarDef list;
        list.SetSize(2);
        list.SetEntryType(0, CVarDefEntry::Import);
        static_cast<CVarDefImport*>(list.get_at(0))->record.varPath = "Alt\\A";
        list.SetEntryType(1, CVarDefEntry::Import);
        static_cast<CVarDefImport*>(list.get_at(1))->record.varPath = "Alt\\B";
        list.Update();
        EXPECT_EQ(responder.modals, std::vector<std::string>{"CImportLostDlg"});
        EXPECT_EQ(list.GetSize(), removeAll ? 0 : 2);
    }
    set_lost_imports_prompt(nullptr);
    kvr_host_reset();
}

}  // namespace
