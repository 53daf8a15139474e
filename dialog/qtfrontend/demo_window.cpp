#include "demo_window.h"

#include "dialog_view.h"
#include "drawing_view.h"
#include "grid_cells.h"
#include "grid_panel.h"
#include "grid_view.h"

#include <cstdio>

namespace {

constexpr double kBeamDepth = 0.4;      // m, as sketched
constexpr double kSupportHeight = 0.5;  // m
constexpr double kTextHeight = 0.3;     // m
constexpr int kFirstSpans = 3;

std::string number_text(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void DemoSpanGrid::FillGrid()
{
    m_bHeaderStrip = 1;
    Setup(1 + kFirstSpans, kColumns, 1, 0);
    const char* captions[kColumns] = {"Feld",    "Stäbe",       "Länge", "Aktiv", "Beton",
                                      "Rissbr.", "Querschnitt", "Last",  "Maßg.", "Bewehrung"};
    const int weights[kColumns] = {10, 7, 10, 6, 11, 10, 10, 12, 6, 14};
    for (int col = 0; col < kColumns; ++col) {
        if (col != kSymbol) SetCellTextCentered(0, col, captions[col]);
        SetColumnWidth(col, weights[col]);
    }
    SetHeaderCell(0, kSymbol, "A\\sub s\\sub0 unten");
    SetStripCaption(kName, "Feld");
    SetStripCaption(kConcrete, "Baustoff");
    SetStripCaption(kSection, "Querschnitt und Last");
    SetStripCaption(kChoice, "Ergebnis");
    for (int row = 1; row <= kFirstSpans; ++row) FillRow(row);
    AddRowMenuEntries();
    AdjustLayout();
}

void DemoSpanGrid::InitRow(int row)
{
    SetCellKind(row, kCount, kKindInt, "");
    SetCellKind(row, kLength, kKindDouble, "%.2lf m");
    SetCellKind(row, kActive, kKindCheck, "");
    SetCellKind(row, kConcrete, kKindCombo, "");
    SetCellChoices(row, kConcrete, {"C20/25", "C25/30", "C30/37"});
    SetCellKind(row, kCrack, kKindList, "");
    SetCellChoices(row, kCrack, {"0.2 mm", "0.3 mm", "0.4 mm"});
    SetCellKind(row, kSection, kKindButton, "");
    SetCellKind(row, kLoad, kKindValue, "%.2lf kN/m");
    SetCellKind(row, kChoice, kKindRadio, "");
    SetCellKind(row, kSymbol, kKindRich, "");
}

void DemoSpanGrid::FillRow(int row)
{
    SetCellText(row, kName, "Feld " + std::to_string(row));
    SetCellInt(row, kCount, 2 + row);
    SetCellDouble(row, kLength, 4.0 + 0.75 * row);
    SetCellCheck(row, kActive, 1);
    SetCellComboText(row, kConcrete, "C30/37");
    SetCellChoice(row, kCrack, 1);
    SetCellButtonText(row, kSection, "b/h ...");
    CFormulaValue load(row == 1 ? "g+q" : "6.5");
    load.m_pVarTable = &m_table;
    load.SetText(row == 1 ? "g+q" : "6.5");
    SetCellValue(row, kLoad, load);
    if (auto* radio = dynamic_cast<CKVRGridCellRadio*>(GetCell(row, kChoice))) radio->SetCheck(row == 1);
    SetCellText(row, kSymbol, number_text("%.2f cm\\super 2\\super0", 2.26 * (2 + row)));
}

void DemoSpanGrid::OnButtonClicked(int row, int)
{
    ui::message_box("Querschnitt von " + GetCellText(row, kName) + ": Rechteck 30/60 cm", "Querschnitt");
}

void DemoSpanGrid::OnCellToggled(int row, int col)
{
    // One span is the governing one.
    if (col != kChoice) return;
    for (int other = 1; other < get_row_count(); ++other)
        if (auto* radio = dynamic_cast<CKVRGridCellRadio*>(GetCell(other, kChoice))) radio->SetCheck(other == row);
    Redraw(true);
}

void DemoSpanGrid::OnMenuCommand(int row, int, unsigned id)
{
    commands.push_back(static_cast<unsigned>(row) * 100 + id);
    // Delete the row (1) or add one (3 to 5); copying waits for a clipboard.
    if (id == 1 && get_row_count() > 2) {
        RemoveLastRow();
    } else if (id >= 3) {
        AppendRow();
        FillRow(get_row_count() - 1);
    }
    AddRowMenuEntries();
    if (onSpansChanged) onSpansChanged();
}

void DemoSpanGrid::OnCellChanged(int, int col, int)
{
    if (col == kLength && onSpansChanged) onSpansChanged();
}

DemoDialog::DemoDialog()
{
    add_control(kPositionLabel, ui::ControlKind::Static).set_window_text("Position");
    add_control(kPosition, ui::ControlKind::Edit);
    add_control(kSelfWeight, ui::ControlKind::CheckBox).set_window_text("Eigengewicht berücksichtigen");
    add_control(kNormLabel, ui::ControlKind::Static).set_window_text("Norm");
    ui::CControl& norms = add_control(kNorm, ui::ControlKind::ComboBox);
    norms.add_string("DIN 1045-1");
    norms.add_string("DIN EN 1992-1-1");
    add_control(kSketch, ui::ControlKind::Graphic);
}

void DemoDialog::DoDataExchange(ui::CDataExchange* dx)
{
    ui::ddx_text(dx, *this, kPosition, position);
    ui::ddx_check(dx, *this, kSelfWeight, selfWeight);
    ui::ddx_cb_index(dx, *this, kNorm, norm);
}

void draw_beam_sketch(delineo::CDelineo2D& sketch, const std::vector<double>& spanLengths)
{
    sketch.Clear();
    double total = 0;
    for (double length : spanLengths) total += length > 0 ? length : 0;
    if (total <= 0) return;
    const double beamX[4] = {0, total, total, 0};
    const double beamY[4] = {0, 0, kBeamDepth, kBeamDepth};
    sketch.SetColor(delineo::rgb(181, 218, 255), 0, 0, 0);
    sketch.Polygon(4, beamX, beamY);
    sketch.SetColor(delineo::rgb(0, 0, 0), 1, 3, 0);
    sketch.Polygon(4, beamX, beamY);
    double x = 0;
    for (std::size_t i = 0; i <= spanLengths.size(); ++i) {
        const double w = kSupportHeight / 2;
        const double supportX[3] = {x, x - w, x + w};
        const double supportY[3] = {kBeamDepth, kBeamDepth + kSupportHeight, kBeamDepth + kSupportHeight};
        sketch.SetColor(delineo::rgb(90, 90, 90), 0, 0, 0);
        sketch.Polygon(3, supportX, supportY);
        if (i == spanLengths.size()) break;
        const double length = spanLengths[i] > 0 ? spanLengths[i] : 0;
        sketch.SetColor(delineo::rgb(200, 0, 0), 2, 0, 0);
        sketch.Line(x + length / 2, -0.6, x + length / 2, -0.05);
        sketch.SetColor(delineo::rgb(0, 0, 0), 0, 0, 0);
        sketch.Text(x + length / 2 - 0.9, -0.7, 0, kTextHeight, number_text("l = %.2f m", length).c_str());
        x += length;
    }
}

DemoWindow::DemoWindow()
{
    table.SetVariable("g", "Ausbaulast", "kN/m", 1.5);
    table.SetVariable("q", "Nutzlast", "kN/m", 5.0);
    table.SetVariable("l", "Stützweite", "m", 5.5);

    spans.set_client_size(900, 100);
    spans.FillGrid();

    options.liveLoad.m_pVarTable = &table;
    optionGrid.m_bHeaderStrip = 1;
    optionGrid.m_sTitle = "Berechnungsoptionen";
    optionGrid.AddDoubleRow("Plattendicke", &options.slabThickness, "%.1lf cm", 100.0);
    optionGrid.AddListRow("Rissbreite", &options.crackWidth, {"0.2 mm", "0.3 mm", "0.4 mm"});
    optionGrid.AddCheckRow("Mindestbewehrung", &options.minimumReinforcement);
    optionGrid.AddIntRow("Anzahl Felder", &options.spans);
    optionGrid.AddTextRow("Bemerkung", &options.remark);
    optionGrid.AddValueRow("Nutzlast", &options.liveLoad, "%.2lf kN/m2");
    optionGrid.set_client_size(400, 100);
    optionGrid.FillGrid();
    optionGrid.UpdateData(false);

    auto redraw = [this] {
        std::vector<double> lengths;
        for (int row = 1; row < spans.get_row_count(); ++row)
            lengths.push_back(spans.GetCellDouble(row, DemoSpanGrid::kLength));
        draw_beam_sketch(sketch, lengths);
    };
    redraw();
    spans.onSpansChanged = redraw;
    // A click on the sketch selects the span under it.
    sketch.onClick = [this](double x, double y) {
        lastClick = number_text("%.2f", x) + " / " + number_text("%.2f", y);
        double start = 0;
        for (int row = 1; row < spans.get_row_count(); ++row) {
            const double length = spans.GetCellDouble(row, DemoSpanGrid::kLength);
            if (x >= start && x < start + length) {
                spans.SetFocusCell(row, DemoSpanGrid::kLength);
                break;
            }
            start += length;
        }
    };

    dialog.OnInitDialog();
    view = std::make_unique<DialogView>(dialog);
    view->setWindowTitle("Durchlaufträger – Eingabe");
    InputGridPanel& spanPanel = view->add_grid(spans, "Felder");
    spanPanel.setMinimumHeight(4 * CGridCtrl::kDefaultRowHeight + 30);
    view->add_grid(optionGrid, "Optionen").setMinimumHeight(7 * CGridCtrl::kDefaultRowHeight + 6);
    view->attach_drawing(DemoDialog::kSketch, sketch).setMinimumHeight(160);
    view->resize(980, 620);
}

DemoWindow::~DemoWindow() = default;
