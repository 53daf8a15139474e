// Single values of other positions kept as variables of this one: the
// candidates a position exports, the generated variable names, the writing
// of the taken set back into the variable definitions (the OK of
// `DlgImportVal`), the registration of one value (`DlgSimpleImportVal`) and
// the list of lost imports (`CImportLostDlg`).
#pragma once

#include "lu_data.h"
#include "ui.h"

#include <string>
#include <vector>

class CBaseData;
class CVarDef;

// The values a position file exports, values of an element before its
// sub-folders, with their display texts "%s\%s [%s] = %6.2lf". A file that
// cannot be opened gives none; one without "exports" gives only the text
// "Die Datei '%s' exportiert keine Ergebnisse!".
struct ImportCandidates {
    std::vector<ImportData> values;
    std::vector<std::string> texts;
};
ImportCandidates read_import_candidates(const std::string& file);

// The variable name of a taken value: the position's name (the file shown
// without folder and ".kvx", "P_" in front of a leading digit), "_" and the
// source's name; every character but 0-9, A-Z, a-z and "_" becomes "_".
std::string generated_variable_name(const std::string& fileShown, const std::string& sourceVarName);

class DlgImportVal {
public:
    // Makes the variable definitions hold exactly the taken imports: entries
    // of imports no longer taken are removed, kept ones overwritten, new ones
    // inserted behind the last import (a title "Lastübernahmen" first when
    // the definitions held no import and do not begin with a title).
    static void write_back(CVarDef& varDef, const std::vector<ImportData>& taken);
};

class DlgSimpleImportVal {
public:
    // Registers one record in the data model's variable definitions.
    static void ApplyImport(CBaseData& data, const ImportData& record);
};

// The imports whose source is gone: the caller fills the texts; on OK the
// texts of the imports to drop come back empty.
class CImportLostDlg : public ui::CDialog {
public:
    enum : int { IDD = 562, kTree = 11159, kRemoveAll = 11160 };
    CImportLostDlg();
    const char* ClassName() const override { return "CImportLostDlg"; }
    bool OnInitDialog() override;
    void on_remove_all();
    // "Übernahme entfernen" on a tree item: empties the texts at and below it.
    void on_remove_item(int item);

    std::vector<std::string> m_texts;

private:
    void fill_tree();
    // The text index (from 0) of every tree item that ends a text.
    std::vector<int> m_itemText;
};
