// Single values of other positions kept as variables of this one: the
// candidates a position exports, the generated variable names, the dialog
// of a position's whole set of imports (`DlgImportVal` with its grid), the
// picking of one value (`DlgSimpleImportVal`) and the list of lost imports
// (`CImportLostDlg`).
#pragma once

#include "flat_button.h"
#include "input_grid.h"
#include "lu_data.h"
#include "position_list.h"
#include "ui.h"

#include <array>
#include <functional>
#include <map>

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

// The grid of the values taken over in `DlgImportVal`: its own records, one
// row each under the header ("Beschreibung", "Variable", "Wert/Einheit");
// only the variable name is edited.
class ImportValGrid : public CInputGrid {
public:
    enum Column : int { kColPath = 0, kColName, kColValue, kColumns };
    enum MenuCommand : unsigned { kDeleteValue = 1 };

    void FillGrid() override;
    void InitRow(int row) override;
    // A typed variable name a formula cannot use is refused; the old name stays.
    void OnCellChanged(int row, int col, int kind) override;
    void OnMenuCommand(int row, int col, unsigned command) override;
    // true: column 1 into the records' names; false: the records into the rows.
    void UpdateData(bool toData);
    // A record of the same path (exact) is overwritten, else appended.
    void add_or_replace(const ImportData& record);
    // Removes every record of that path (exact).
    void remove(const std::string& varPath);
    void copy_out(std::vector<ImportData>& list) const { list = m_records; }

    std::vector<ImportData> m_records;
    // "Wert löschen" on a row (set by the dialog).
    std::function<void(int row)> onDeleteRow;
};

// What the two picking dialogs share: the position list of the project and
// the tree of the values the selected position exports.
class CImportPicker : public ui::CDialog {
public:
    enum : int { kPositions = 11076, kValues = 11077, kHelp = 9 };
    explicit CImportPicker(int resourceId);

    // The positions listed (a front end shows their program texts).
    const std::vector<ProjectPosition>& positions() const { return m_positions; }
    // The candidate a tree item stands for (-1 for a folder item).
    int candidate_of(int item) const;

    std::vector<ImportData> m_candidates;
    std::string m_fileShown;  // the position shown in the tree, with ".kvx"

protected:
    void fill_positions();
    // Shows the values of the selected row when exactly one row is selected.
    bool show_selected_values();
    void show_values(const std::string& file);
    // The generated name of a candidate of the position shown.
    ImportData named_copy(int candidate) const;

    std::vector<ProjectPosition> m_positions;
    std::map<int, int> m_itemCandidate;  // tree item -> candidate + 1
    std::map<std::string, int> m_pathItem;
};

// "Wertübernahme" (522): the whole set of a position's imports.
class DlgImportVal : public CImportPicker {
public:
    enum : int { kDialogId = 522, kGrid = 11079, kTake = 11080, kRelease = 11081, kReleaseAll = 11082 };

    DlgImportVal();
    const char* class_name() const override { return "DlgImportVal"; }
    void set_data(CBaseData* data) { m_pData = data; }
    bool OnInitDialog() override;
    void OnOK() override;
    // true: the grid into the taken list; false: the taken list into the grid.
    virtual bool UpdateData(bool save);

    void on_position_selected();
    void on_tree_double_click();
    void on_take();
    void on_release();
    void on_release_all();
    void on_delete_row(int row);
    void on_help();

    // Makes the variable definitions hold exactly the taken imports: entries
    // of imports no longer taken are removed, kept ones overwritten, new ones
    // inserted behind the last import (a title "Lastübernahmen" first when
    // the definitions held no import and do not begin with a title).
    static void write_back(CVarDef& varDef, const std::vector<ImportData>& taken);

    CBaseData* m_pData = nullptr;
    std::vector<ImportData> m_taken;
    ImportValGrid m_grid;
    // The three takeover buttons with their pictures (167, 166, 146) and
    // tooltips, in the order take, release, release all.
    std::array<CFlatButton, 3> m_buttons;
    static constexpr std::array<int, 3> kButtonPictures{167, 166, 146};

private:
    ui::CControl& values() { return *get_dlg_item(kValues); }
    void take(int item);
    void release(int item);
    void mark_taken();
};

// "Wertübernahme" (536): picks one value and names it.
class DlgSimpleImportVal : public CImportPicker {
public:
    enum : int { kDialogId = 536 };

    DlgSimpleImportVal();
    const char* class_name() const override { return "DlgSimpleImportVal"; }
    bool OnInitDialog() override;
    void OnOK() override;
    void on_position_selected();
    void on_tree_double_click();
    void on_help();

    // Registers the chosen record and refills the variable table.
    void ApplyToData(CBaseData& data);
    // Registers one record in the data model's variable definitions.
    static void ApplyImport(CBaseData& data, const ImportData& record);

    ImportData m_chosen;
    std::string m_chosenPath;
    // The position last selected and the tree path last chosen, kept for the
    // next time the dialog opens.
    static std::string s_lastPosition;
    static std::string s_lastTreePath;
};

// "Wertübernahme" (562): the imports whose source is gone. The caller fills
// the texts; on OK the texts of the imports to drop come back empty.
class CImportLostDlg : public ui::CDialog {
public:
    enum : int { kDialogId = 562, kInfo = 11157, kTree = 11159, kRemoveAll = 11160, kHint = 11161 };
    CImportLostDlg();
    const char* class_name() const override { return "CImportLostDlg"; }
    bool OnInitDialog() override;
    void on_remove_all();
    // "Übernahme entfernen" on a tree item: empties the texts at and below it.
    void on_remove_item(int item);
    // The right mouse button on the tree: the entries of its popup menu (none
    // without a selected item), and the choice of entry 0.
    std::vector<std::string> context_menu() const;
    void on_context_command(int entry);

    std::vector<std::string> m_texts;

private:
    void fill_tree();
    // The text index (from 0) of every tree item that ends a text.
    std::vector<int> m_itemText;
};

// Lets the variable definitions show `CImportLostDlg` (modally, through the
// responder in force) for the takeovers they could not refresh.
void install_lost_imports_dialog();
