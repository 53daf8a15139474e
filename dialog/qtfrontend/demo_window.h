// The window of lintra-dialog-demo: a small dialog of the UI layer with an
// input grid holding every cell kind, an option grid and a beam sketch in
// the drawing control, all shown through the Qt front end.
#pragma once

#include "delineo.h"
#include "option_grid.h"
#include "ui.h"
#include "variable_table.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogView;

// The spans of a beam: one row per span with a cell of every kind.
class DemoSpanGrid : public CInputGrid {
public:
    enum Column { kName, kCount, kLength, kActive, kConcrete, kCrack, kSection, kLoad, kChoice, kSymbol, kColumns };
    explicit DemoSpanGrid(CVariableTable& table) : m_table(table) {}
    void FillGrid() override;
    void InitRow(int row) override;
    void OnButtonClicked(int row, int col) override;
    void OnMenuCommand(int row, int col, unsigned id) override;
    void OnCellToggled(int row, int col) override;
    void OnCellChanged(int row, int col, int kind) override;

    // The span lengths or the number of spans changed.
    std::function<void()> onSpansChanged;
    std::vector<unsigned> commands;  // row * 100 + command id, as chosen

private:
    void FillRow(int row);
    CVariableTable& m_table;
};

// The options of the calculation, bound to the fields below.
struct DemoOptions {
    double slabThickness = 0.20;  // m, shown in cm
    int crackWidth = 1;           // index into the list
    int minimumReinforcement = 1;
    int spans = 3;
    std::string remark = "Decke über EG";
    CFormulaValue liveLoad{5.0};
};

class DemoDialog : public ui::CDialog {
public:
    enum : int { kPositionLabel = 1000, kPosition, kSelfWeight, kNormLabel, kNorm, kSketch };
    DemoDialog();
    const char* class_name() const override { return "CDemoDialog"; }
    void DoDataExchange(ui::CDataExchange* dx) override;

    std::string position = "Pos. 1 Durchlaufträger";
    int selfWeight = 1;
    int norm = 0;
};

// Everything the window shows, owned in one place; the view is built over it.
struct DemoWindow {
    DemoWindow();
    ~DemoWindow();
    CVariableTable table;
    DemoOptions options;
    DemoSpanGrid spans{table};
    COptionGrid optionGrid;
    DemoDialog dialog;
    delineo::CDelineo2D sketch;
    std::unique_ptr<DialogView> view;
    std::string lastClick;  // where the sketch was last clicked
};

// Draws the beam of the span grid into the drawing control.
void draw_beam_sketch(delineo::CDelineo2D& sketch, const std::vector<double>& spanLengths);
