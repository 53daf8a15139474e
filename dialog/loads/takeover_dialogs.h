// The load-takeover dialogs: the overview of a position's takeovers (`LUDlg`
// with `CLUGrid`), the editing of one takeover (`CLUEditDlg` with the action
// mapping `CLUEinwGrid`; every change regenerates the list at once) and the
// loads one takeover generated (`CLULoadsDlg` with `CLULoadsGrid`, read-only).
// They edit the data model's takeover list and its actions in place; Cancel
// puts back the copies taken when the data were given.
#pragma once

#include "input_grid.h"
#include "load_grid_columns.h"
#include "position_list.h"
#include "takeover.h"
#include "ui.h"

#include <string>
#include <vector>

class CBaseData;
class CVariableTable;

// The data model's takeover list (null when the loads library's list is not
// installed).
LUDataArray* takeover_list_of(CBaseData& data);

class CLUGrid : public CInputGrid {
public:
    enum Column : int { kColHeader = 0, kColActive, kColEdit, kColDesc, kColBegin, kColLength, kColumns };
    enum MenuCommand : unsigned { kDeleteTakeover = 1 };

    void FillGrid() override;
    void InitRow(int row) override;
    void OnButtonClicked(int row, int col) override;
    void OnCellChanged(int row, int col, int kind) override;
    void OnCellToggled(int row, int col) override { OnCellChanged(row, col, kKindCheck); }
    // The begin (from the beam's start) and the length of a taken load are not negative.
    std::string refusal_of(int row, int col, double value) override;
    void OnMenuCommand(int row, int col, unsigned command) override;
    // true: the rows into the list; false: the list into the rows.
    void UpdateData(bool toData);

    CBaseData* m_pData = nullptr;
    LUDataArray* m_pList = nullptr;

private:
    // Whether row's takeover acts as a line load (a row without one counts so).
    bool row_is_line_load(int row);
    void menu_entries();
};

class LUDlg : public ui::CDialog {
public:
    enum : int { kDialogId = 574, kGrid = 11236, kHelp = 3 };

    LUDlg();
    const char* class_name() const override { return "LUDlg"; }
    // The position's data model; takes the copies Cancel puts back.
    void set_data(CBaseData* data);
    // The table the begin and length formulas evaluate in.
    void SetVarTable(CVariableTable* table);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void on_help();

    CBaseData* m_pData = nullptr;
    LUDataArray m_listCopy;
    CLKData m_lkCopy;
    CLUGrid m_grid;
};

class CLUEinwGrid : public CInputGrid {
public:
    enum Column : int { kColHeader = 0, kColSource, kColMax, kColMin, kColumns };

    void set_data(CBaseData* data, LUData* record);
    void SetReadOnly(bool readOnly);
    void FillGrid() override;
    void InitRow(int row) override;
    // The three text lists: source actions, and the target choices.
    void build_lists();
    void UpdateData(bool toData);

    CBaseData* m_pData = nullptr;
    LUData* m_pRecord = nullptr;
    bool m_bReadOnly = true;
    std::vector<std::string> m_sourceTexts, m_maxTexts, m_minTexts;
    std::vector<int> m_sourceNumbers, m_targetNumbers;  // the target list starts with 0 (none)
};

class CLUEditDlg : public ui::CDialog {
public:
    enum : int {
        kDialogId = 572,
        kPositions = 11223,
        kMode0 = 11227,
        kMode3 = 11230,
        kGrid = 11225,
        kDirections = 11233,
        kPointLoad = 11242,
        kDistance = 11243,
        kShowLoads = 11244,
        kSupports = 11245,
        kDistanceLabel = 11246,
        kLineLoad = 11247,
        kPicture600 = 11254,
        kPicture599 = 11255,
        kPicture595 = 11256,
        kPicture579 = 11257,
        kPicture601 = 11258,
        kPicture596 = 11259,
        kManualMapping = 11260,
        kFactor = 11261,
        kFactorLabel = 11262,
        kWarning = 11263,
        kHelp = 3,
    };

    CLUEditDlg();
    const char* class_name() const override { return "CLUEditDlg"; }
    // The data model, the record to edit (one of the list's) and the list.
    void set_data(CBaseData* data, LUData* record, LUDataArray* list);
    bool OnInitDialog() override;
    void DoDataExchange(ui::CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    // Regenerates the whole list; false when a takeover could not be
    // regenerated (the list's messages say why and were shown).
    bool Recalculate(bool showErrors);

    void on_position_selected();
    void on_support_selected();
    // "das Auflager '…' ist nicht (mehr) vorhanden" of the support the
    // takeover names when its source has no such support.
    std::string missing_support_text() const;
    void on_direction_selected();
    void on_mode(int mode);
    void on_load_kind(int id);
    void on_distance_edited();
    void on_manual_mapping();
    void on_show_loads();
    void on_help();

    // The window title after opening ("Lastübernahme von Position: '%s'").
    std::string m_title;
    const std::vector<ProjectPosition>& positions() const { return m_positions; }

    CBaseData* m_pData = nullptr;
    LUData* m_pRecord = nullptr;
    LUDataArray* m_pList = nullptr;
    LUDataArray m_listCopy;
    CLKData m_lkCopy;
    std::string m_distance, m_factor;
    bool m_bInit = false;
    int m_mode = 0;
    int m_bManual = 0, m_bPoint = 0, m_bLine = 0;
    CLUEinwGrid m_grid;

private:
    void reset_mapping();
    void fill_positions();
    void fill_supports();
    void fill_directions();
    void update_load_kind_controls();
    void show_sketch();
    void refresh_mapping(bool regenerated);
    void store_distance_and_factor();

    std::vector<ProjectPosition> m_positions;
    std::vector<std::string> m_supports;
};

class CLULoadsGrid : public CInputGrid {
public:
    // The columns of the position's load grid.
    using Column = LoadGridColumns::Column;
    using enum LoadGridColumns::Column;
    enum MenuCommand : unsigned { kDeleteLoad = 1, kCopyLoad = 2 };

    void FillGrid() override;
    void InitRow(int row) override;
    void OnMenuCommand(int row, int col, unsigned command) override;
    // false: the record's loads into the grid; true: the grid's loads back
    // into the record (actions turned back into numbers).
    void UpdateData(bool toData);

    CBaseData* m_pData = nullptr;
    LUData* m_pRecord = nullptr;
    std::vector<CLoadRecord> m_records;
    std::vector<int> m_actionNumbers;
    std::vector<std::string> m_actionLabels;
    bool m_bPlaceholder = false;  // the one row of a takeover without loads

private:
    void fill_row(int row);
};

class CLULoadsDlg : public ui::CDialog {
public:
    enum : int { kDialogId = 577, kGrid = 11241 };

    CLULoadsDlg();
    const char* class_name() const override { return "CLULoadsDlg"; }
    void set_data(CBaseData* data, LUData* record);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CBaseData* m_pData = nullptr;
    LUData* m_pRecord = nullptr;
    LUData m_copy;
    CLULoadsGrid m_grid;
};
