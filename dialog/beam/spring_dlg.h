// The springs of one support: the spring values dialog with its grid of the
// offered directions and the presets of the usual support conditions, and
// the dialog that computes a spring's stiffness from the columns below and
// above the support.
#pragma once

#include "input_grid.h"
#include "support_data.h"
#include "ui.h"

#include <array>
#include <string>
#include <vector>

// Stiffness of a support spring from the columns at the support.
class DlgFeder : public ui::CDialog {
public:
    static constexpr int kTemplate = 524;
    // Controls of the column below (the upper column's ids follow in
    // kUpper); the values are kept as texts while the dialog runs.
    struct ColumnIds {
        int enable, radioRect, radioCircle, radioProfile, b, d, diameter, family, profile, axis, emod, h, restraint;
    };
    static constexpr ColumnIds kLower{11111, 11087, 11201, 11202, 11099, 11100, 11102,
                                      11104, 11105, 11109, 11106, 11107, 11108};
    static constexpr ColumnIds kUpper{11112, 11098, 11203, 11204, 11088, 11089, 11091,
                                      11093, 11094, 11110, 11095, 11096, 11097};
    static constexpr const char* kModulusEntries[9] = {"30000 (C20/25)", "31000 (C25/30)", "33000 (C30/37)",
                                                       "34000 (C35/45)", "210000 (S235)",  "7000 (NH C14)",
                                                       "9500 (NH C20)",  "11000 (NH C24)", "11600 (GL 24)"};

    DlgFeder();
    const char* class_name() const override { return "DlgFeder"; }
    void SetData(const CSpringData& data);
    void GetData(CSpringData& data);
    bool OnInitDialog() override;
    void DoDataExchange(ui::CDataExchange* dx) override;
    void OnOK() override;
    void EnableControls();

    // Area (m²) and second moment (m⁴) of one column; I keeps its value for
    // a profile without a selection.
    void SectionValues(const CSpringData::Member& column, double& area, double& inertia) const;

    bool rotational = true;
    double result = 0.0;
    // The refusal of the last OK (empty when it was accepted).
    std::string m_sError;

private:
    struct ColumnTexts {
        int enabled = 0, kind = 1, axis = 0;
        std::string b = "20.0", d = "30.0", diameter = "30.0", emod = "25000", h = "3.0", restraint = "100";
        std::string family, profile;
        double inertia = 0.0;
    };
    void exchange(ui::CDataExchange* dx, const ColumnIds& ids, ColumnTexts& texts);
    // The profile list of the column's family, the column's profile selected.
    void fill_profiles(const ColumnIds& ids, ColumnTexts& texts);
    static void to_texts(const CSpringData::Member& member, bool enabled, ColumnTexts& texts);
    static void from_texts(const ColumnTexts& texts, CSpringData::Member& member);
    ColumnTexts m_lower, m_upper;
};

class SpringValDlg;

class SpringValGrid : public CInputGrid {
public:
    enum Column : int { kColHidden = 0, kColLabel, kColFixity, kColValue, kColColumns, kColButton, kColumns };
    void FillGrid() override;
    void OnCellChanged(int row, int col, int kind) override;
    void OnCellToggled(int row, int col) override;
    void OnButtonClicked(int row, int col) override;
    std::string refusal_of(int row, int col, double value) override;
    void UpdateData(bool toData);
    void ConfigureRows();

    bool endSupport = false;
    int componentMask = 0x7F;
    CSupport support;
    std::array<int, CSupport::kValues> rowOfComponent{};
    SpringValDlg* m_pDialog = nullptr;

private:
    // The kind and value a row had before "Einspanngrad" was checked, so that
    // unchecking it gives them back.
    struct Remembered {
        bool kept = false;
        int kind = 0;
        CFormulaValue value;
    };
    std::array<Remembered, CSupport::kValues> m_beforeFixity{};
};

class SpringValDlg : public ui::CDialog {
public:
    static constexpr int kTemplate = 506;
    static constexpr int kGrid = 11042;
    static constexpr int kPresetLabel = 11134;
    static constexpr int kPresetList = 11133;
    static constexpr int kHelp = 9;
    static constexpr int kPresetCount = 6;
    static constexpr const char* kPresetTexts[kPresetCount] = {
        "--------------------------------------", "freie Lagerung", "Gelenkig", "Gelenkig + Torsion",
        "Gelenkig + Torsion mit Wölbbehinderung", "Volleinspannung"};

    SpringValDlg();
    const char* class_name() const override { return "SpringValDlg"; }
    bool OnInitDialog() override;
    void DoDataExchange(ui::CDataExchange* dx) override;
    void OnOK() override;
    void UpdateData(int bSave);
    void ApplyPreset(int index);
    // The column dialog of one direction, answered by the responder.
    int run_column_dialog(DlgFeder& dialog);
    // "Hilfe": the manual of the spring dialogs in the user's language.
    void OnHelp();

    int presetIndex = 0;
    bool endSupport = false;
    bool showPresets = true;
    SpringValGrid m_grid;
    int allowColumnRestraint = 1;
    int allowDegreeOfFixity = 1;
};
