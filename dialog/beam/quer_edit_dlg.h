// The cross-section dialog: one row per parameter of the section's type,
// the section drawn to scale beside it, its dimensions linked with the rows.
// On OK the values go back into the section and its description is rebuilt.
#pragma once

#include "delineo.h"
#include "option_grid.h"
#include "ui.h"
#include "vardef.h"

#include <string>
#include <vector>

class LintraData;

// One parameter of a section type: a value in cm (kind 7) or a choice (5).
struct SectionParameter {
    int kind = kKindValue;
    std::string name;
    std::string format = "%6.2lf cm";
    std::vector<std::string> choices;
    // A measure of the section's shape is 0 or more; an offset may be negative.
    bool mayBeNegative = false;
};
using SectionParameterList = std::vector<SectionParameter>;

// The five section types of the beam and their names.
const std::vector<SectionParameterList>& beam_section_parameters();
const std::vector<std::string>& beam_section_type_names();
// The description of a section from its values; false for an unknown type
// (the description stays).
bool describe_beam_section(CValueList& section);

// Where the text of a dimension line from (x1, y1) to (x2, y2) goes, in
// drawing units with y upwards: centred on the line, set off from it on the
// side its letters stand on, turned along the line but never upside down
// (the angle lies in (-90, 90] degrees: a vertical dimension reads from
// bottom to top). `width` and `height` are the text's own.
struct DimensionTextPlacement {
    double x = 0.0, y = 0.0;  // the start of the text's baseline
    double angle = 0.0;       // degrees, counter-clockwise
};
DimensionTextPlacement dimension_text_placement(double x1, double y1, double x2, double y2, double width,
                                                double height);

class CQuerEditDlg;

class CSectionEditGrid : public COptionGrid {
public:
    void OnComboSelChanged(int row, int col, int index) override;
    void OnCellChanged(int row, int col, int kind) override;
    void OnFocusCellChanged(int row, int col) override;
    CQuerEditDlg* m_pDialog = nullptr;
};

class CQuerEditDlg : public ui::CDialog {
public:
    static constexpr int kTemplate = 8025;
    static constexpr int kGrid = 25062;
    static constexpr int kDrawing = 28128;
    static constexpr std::uint32_t kHighlight = 5921535;  // RGB(255, 90, 90)

    CQuerEditDlg();
    const char* class_name() const override { return "CQuerEditDlg"; }
    void SetSection(CValueList* section);
    bool OnInitDialog() override;
    void OnOK() override;
    void UpdateData(int bSave);
    virtual void Draw(int row, int col, CValueList& section);
    virtual void Describe() {}
    // A click on the drawing at the object of that number (-1 none).
    void OnDrawingClick(int objectNumber, double x, double y);
    void GetCurrentSection(CValueList& record);

    delineo::CDelineo2D drawing;
    const SectionParameterList* parameters = nullptr;
    CSectionEditGrid grid;
    CValueList* section = nullptr;
    CVariableTable* variableTable = nullptr;
    std::vector<CFormulaValue> values;
    std::vector<int> choices;
    std::string typeName;
    // The dimension drawn in the highlight colour (-1 none).
    int m_nHighlighted = -1;
};

// The beam's dialog: draws through the data model's section outline and
// writes the beam's descriptions.
class CLintraQuerEditDlg : public CQuerEditDlg {
public:
    explicit CLintraQuerEditDlg(LintraData* data) : m_pData(data) {}
    const char* class_name() const override { return "CLintraQuerEditDlg"; }
    void Draw(int row, int col, CValueList& section) override;
    void Describe() override;

    // The dimension lines of the last drawing with their parameter index,
    // for picking.
    struct DrawnDimension {
        int index;
        double x1, y1, x2, y2;
    };
    std::vector<DrawnDimension> m_dimensions;
    // The object number of the dimension nearest to a point (-1 none near).
    int pick_dimension(double x, double y) const;

private:
    LintraData* m_pData;
    double m_pickTolerance = 0.0;
};
