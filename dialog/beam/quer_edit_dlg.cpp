#include "quer_edit_dlg.h"

#include "dlg_services.h"
#include "lintra_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr double kPickFraction = 0.05;  // of the section's size around a dimension line
constexpr double kTextFraction = 0.05;  // text height of a dimension, of the section's height
constexpr double kTextGap = 0.25;       // between a dimension line and its text, of the text's height
constexpr std::uint32_t kWhite = 0xFFFFFF, kGrey = 0x808080, kBlack = 0;

std::string section_text(const char* text) { return translate_input("vektra_i_lintrb", "QuerDlg", text); }

SectionParameter value(const char* name, bool translate = true)
{
    return SectionParameter{kKindValue, translate ? section_text(name) : std::string(name), "%6.2lf cm", {}};
}

// The offset of the section's top from the beam's axis ("Abstand hz").
SectionParameter offset(bool translate = true)
{
    SectionParameter p = value("Abstand hz", translate);
    p.mayBeNegative = true;
    return p;
}

SectionParameter choice(const char* name, std::initializer_list<const char*> entries)
{
    SectionParameter p{kKindList, section_text(name), "", {}};
    for (const char* e : entries) p.choices.push_back(section_text(e));
    return p;
}

double distance_to_segment(double px, double py, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

}  // namespace

DimensionTextPlacement dimension_text_placement(double x1, double y1, double x2, double y2, double width, double height)
{
    // Read from below or from the right: a line pointing leftwards or
    // downwards is read from its other end.
    double ux = x2 - x1, uy = y2 - y1;
    if (ux < 0.0 || (ux == 0.0 && uy < 0.0)) ux = -ux, uy = -uy;
    const double length = std::hypot(ux, uy);
    DimensionTextPlacement placement;
    placement.x = (x1 + x2) / 2;
    placement.y = (y1 + y2) / 2;
    if (length <= 0.0) return placement;
    ux /= length, uy /= length;
    placement.angle = std::atan2(uy, ux) * 180.0 / M_PI;
    // The letters stand to the left of the reading direction.
    const double nx = -uy, ny = ux;
    const double gap = kTextGap * height;
    placement.x += nx * gap - ux * width / 2;
    placement.y += ny * gap - uy * width / 2;
    return placement;
}

const std::vector<SectionParameterList>& beam_section_parameters()
{
    static const std::vector<SectionParameterList> lists = {
        {value("Breite b"), value("Dicke  h"), choice("Rechtecktyp", {"Balken", "Platte"}), offset()},
        {value("Stegbreite b"), value("Gesamthöhe h"), value("Flanschbreite bm"), value("Flanschhöhe hf"),
         value("Voutenhöhe hv"), choice("Flansch", {"Flansch oben", "Flansch unten"}),
         choice("Form", {"2-seitig", "1-seitig"}), offset(false)},
        {value("Stegbreite b0"), value("Gesamthöhe h"), value("Gurtbreite links bl"), value("Gurthöhe links hl"),
         value("Gurtbreite rechts br"), value("Gurthöhe rechts hr"), offset()},
        {value("Gurtbreite oben bo"), value("Gurthöhe oben ho"), value("Voutenhöhe oben hvo"), value("Stegbreite bs"),
         value("Steghöhe hs"), value("Gurtbreite unten bu"), value("Gurthöhe unten hu"), value("Voutenhöhe unten hvu"),
         offset()},
        {value("Breite links oben bol"), value("Breite rechts oben bor"), value("Breite links unten bul"),
         value("Breite rechts unten bur"), value("Dicke h"), offset()},
    };
    return lists;
}

const std::vector<std::string>& beam_section_type_names()
{
    static const std::vector<std::string> names = {section_text("Rechteck"), section_text("Plattenbalken"),
                                                   section_text("unsymmetrischer Konsolgurt"), section_text("I-Profil"),
                                                   section_text("unsymmetrisches Trapez")};
    return names;
}

bool describe_beam_section(CValueList& section)
{
    auto p = [&section](std::size_t i) { return i < section.values.size() ? section.values[i].GetValue() : 0.0; };
    char text[256];
    switch (section.type) {
    case 0:
        std::snprintf(text, sizeof text, "%s: b=%6.2lf, h=%6.2lf",
                      section_text(p(2) == 0 ? "Balken" : "Platte").c_str(), p(0), p(1));
        break;
    case 1:
        std::snprintf(text, sizeof text, "%s: bm=%6.2lf, h=%6.2lf",
                      section_text(p(5) == 0 ? "Plattenbalken obenliegend" : "Plattenbalken untenliegend").c_str(),
                      p(2), p(1));
        break;
    case 2:
        std::snprintf(text, sizeof text, "%s: bm=%6.2lf, h=%6.2lf", section_text("Konsolgurt").c_str(),
                      p(4) + p(2) + p(0), p(1));
        break;
    case 3:
        std::snprintf(text, sizeof text, "%s: bo=%6.2lf, bu=%6.2lf, h=%6.2lf", section_text("I-Profil").c_str(), p(0),
                      p(5), p(7) + p(6) + p(4) + p(2) + p(1));
        break;
    case 4:
        std::snprintf(text, sizeof text, "%s: bo=%6.2lf, bu=%6.2lf, h=%6.2lf", section_text("Trapez").c_str(),
                      p(1) + p(0), p(3) + p(2), p(4));
        break;
    default:
        return false;
    }
    section.desc = text;
    return true;
}

// ---- the parameter grid ------------------------------------------------------

void CSectionEditGrid::OnComboSelChanged(int row, int col, int index)
{
    COptionGrid::OnComboSelChanged(row, col, index);
    if (!m_pDialog) return;
    CValueList current;
    m_pDialog->GetCurrentSection(current);
    m_pDialog->Draw(row, col, current);
}

void CSectionEditGrid::OnCellChanged(int row, int col, int kind)
{
    COptionGrid::OnCellChanged(row, col, kind);
    OnComboSelChanged(row, col, -1);
}

void CSectionEditGrid::OnFocusCellChanged(int row, int col)
{
    COptionGrid::OnFocusCellChanged(row, col);
    if (!m_pDialog || m_pDialog->m_nHighlighted == row) return;
    m_pDialog->m_nHighlighted = row;
    CValueList current;
    m_pDialog->GetCurrentSection(current);
    m_pDialog->Draw(row, col, current);
}

// ---- the dialog ----------------------------------------------------------------

CQuerEditDlg::CQuerEditDlg() : ui::CDialog(kTemplate)
{
    grid.m_pDialog = this;
    add_control(kDrawing, ui::ControlKind::Graphic);
    drawing.onClick = [this](double x, double y) { OnDrawingClick(-1, x, y); };
}

void CQuerEditDlg::SetSection(CValueList* record)
{
    section = record;
    values.clear();
    choices.clear();
    if (!record) return;
    for (CFormulaValue v : record->values) {
        values.push_back(v);
        choices.push_back(static_cast<int>(v.GetValue()));
    }
}

bool CQuerEditDlg::OnInitDialog()
{
    if (!parameters) return false;
    if (!typeName.empty()) {
        grid.m_bHeaderStrip = 1;
        grid.m_sTitle = typeName;
    }
    values.resize(parameters->size(), CFormulaValue(0.0));
    choices.resize(parameters->size(), 0);
    grid.m_captions.clear();
    grid.m_fields.clear();
    grid.m_kinds.clear();
    grid.m_printFormats.clear();
    grid.m_unitFactors.clear();
    grid.m_choices.clear();
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const SectionParameter& p = (*parameters)[i];
        if (p.kind == kKindList) {
            grid.AddListRow(p.name, &choices[i], p.choices);
        } else if (p.kind == kKindValue) {
            if (variableTable) values[i].m_pVarTable = variableTable;
            const int row = grid.AddValueRow(p.name, &values[i], p.format);
            // A negative measure was taken and drawn as the last positive one.
            if (!p.mayBeNegative)
                grid.set_row_check(row, [](double measure) {
                    return measure >= 0.0 ? std::string()
                                          : section_text("Ein Maß des Querschnitts kann nicht negativ sein.");
                });
        } else {
            ui::message_box("unzulässiger Zelltyp in CQuerGrid");
        }
    }
    grid.FillGrid();
    grid.SetColumnWidth(0, 50);
    grid.SetColumnWidth(1, 50);
    for (int row = 0; row < static_cast<int>(grid.m_kinds.size()); ++row)
        if (grid.m_kinds[static_cast<std::size_t>(row)] == kKindValue)
            grid.SetCellNumberFormat(row, 1, "%lf", grid.m_printFormats[static_cast<std::size_t>(row)], 1.0);
    grid.AdjustLayout();
    UpdateData(0);
    if (section) Draw(0, 1, *section);
    return false;
}

void CQuerEditDlg::UpdateData(int bSave)
{
    grid.UpdateData(bSave != 0);
    ui::CDialog::UpdateData(bSave != 0);
}

void CQuerEditDlg::GetCurrentSection(CValueList& record)
{
    const int rows = grid.get_row_count();
    record.values.assign(static_cast<std::size_t>(std::max(rows, 0)), CFormulaValue(0.0));
    for (int i = 0; i < rows && i < static_cast<int>(grid.m_kinds.size()); ++i) {
        if (grid.m_kinds[static_cast<std::size_t>(i)] == kKindValue)
            record.values[static_cast<std::size_t>(i)] = grid.GetCellValue(i, 1);
        else
            record.values[static_cast<std::size_t>(i)] = static_cast<double>(grid.GetCellChoice(i, 1));
    }
    if (section) record.type = section->type;
}

void CQuerEditDlg::Draw(int, int, CValueList&) {}

void CQuerEditDlg::OnDrawingClick(int objectNumber, double, double)
{
    if (objectNumber < 0) return;
    grid.SetFocusCell(objectNumber, 1);
    grid.OnFocusCellChanged(objectNumber, 1);
}

void CQuerEditDlg::OnOK()
{
    UpdateData(1);
    if (section && parameters) {
        section->values.resize(values.size(), CFormulaValue(0.0));
        for (std::size_t i = 0; i < values.size() && i < parameters->size(); ++i)
            section->values[i] =
                (*parameters)[i].kind == kKindList ? CFormulaValue(static_cast<double>(choices[i])) : values[i];
        Describe();
    }
    end_dialog(ui::kIdOk);
}

// ---- the beam's dialog -----------------------------------------------------------

void CLintraQuerEditDlg::Draw(int, int, CValueList& record)
{
    m_dimensions.clear();
    if (!m_pData) return;
    drawing.onClick = [this](double x, double y) { OnDrawingClick(pick_dimension(x, y), x, y); };
    std::vector<LintraData::SectionDimension> dimensions;
    std::vector<double> xs, ys;
    double width = 0, height = 0, web = 0, top = 0;
    const int n = m_pData->GetSectionOutline(record, dimensions, xs, ys, width, height, web, top, false);
    drawing.Clear();
    if (n <= 0 || xs.empty()) {
        if (drawing.onChanged) drawing.onChanged();
        return;
    }
    double xmin = 100000.0, ymin = 100000.0, xmax = -100000.0, ymax = -100000.0;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        xmin = std::min(xmin, xs[i]), xmax = std::max(xmax, xs[i]);
        ymin = std::min(ymin, ys[i]), ymax = std::max(ymax, ys[i]);
    }
    m_pickTolerance = kPickFraction * std::max(xmax - xmin, ymax - ymin);
    drawing.SetStyle(kWhite, 4, 3, 0);
    drawing.Line(xmin, ymin, xmax, ymax);
    drawing.SetStyle(kGrey, 4, 0, 0);
    drawing.Polygon(static_cast<int>(xs.size()), xs.data(), ys.data());
    drawing.SetStyle(kBlack, 0, 3, 0);
    drawing.Polygon(static_cast<int>(xs.size()), xs.data(), ys.data());
    for (const LintraData::SectionDimension& d : dimensions) {
        if (d.valueIndex < 0) continue;
        // The dimension line set off from the measured edge, with its text.
        const double x1 = d.x1 + d.dx, y1 = d.y1 + d.dy, x2 = d.x2 + d.dx, y2 = d.y2 + d.dy;
        drawing.SetStyle(d.valueIndex == m_nHighlighted ? kHighlight : kBlack, 0, 3, 1);
        drawing.Line(d.x1, d.y1, x1, y1);
        drawing.Line(d.x2, d.y2, x2, y2);
        drawing.Line(x1, y1, x2, y2);
        const double size = d.textSize > 0 ? d.textSize : kTextFraction * height;
        const DimensionTextPlacement text =
            dimension_text_placement(x1, y1, x2, y2, drawing.TextWidth(size, d.text.c_str()), size);
        drawing.Text(text.x, text.y, text.angle, size, d.text.c_str());
        m_dimensions.push_back({d.valueIndex, x1, y1, x2, y2});
    }
    drawing.Update();
    if (drawing.onChanged) drawing.onChanged();
}

int CLintraQuerEditDlg::pick_dimension(double x, double y) const
{
    int best = -1;
    double nearest = std::numeric_limits<double>::max();
    for (const DrawnDimension& d : m_dimensions) {
        const double distance = distance_to_segment(x, y, d.x1, d.y1, d.x2, d.y2);
        if (distance < nearest) nearest = distance, best = d.index;
    }
    return nearest <= m_pickTolerance ? best : -1;
}

void CLintraQuerEditDlg::Describe()
{
    if (section) describe_beam_section(*section);
}
