// The interaction with the beam graphic: a pick takes the snapshot the drag
// steps refer to, a drag step moves a support (span lengths, on the raster)
// or a load (snapped to the raster, a span end or a span middle), the
// release redraws and moves the focus to the object's grid cell; the grids
// highlight the object of their current row.
#include "beam_graphic.h"

#include "delineo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const std::uint32_t kBlack = delineo::rgb(0, 0, 0);
const std::uint32_t kLoadColor = delineo::rgb(90, 90, 255);
const std::uint32_t kHighlight = delineo::rgb(255, 90, 90);
constexpr int kFillNone = 0;
constexpr int kLineOutline = 3, kLinePlain = 0;
// View codes of a drag.
constexpr int kViewXZ = 0, kViewXY = 1;
// Grid columns of the picked kinds.
constexpr int kColumnSpanLength = 2, kColumnSupportXY = 10, kColumnSupportXZ = 11;
constexpr int kColumnLoad = 6, kColumnSection = 1;
// The shortest span a support drag without raster leaves (m).
constexpr double kLeastDraggedSpan = 0.01;

bool is_dragged_kind(int kind) { return kind == kItemSupportXZ || kind == kItemSupportXY || kind == kItemLoad; }

}  // namespace

void CBeamGraphic::OnGraphicSelect(delineo::CDelineo2D*, int item)
{
    const int kind = graphic_item_kind(item);
    if (kind == kItemSupportXZ || kind == kItemSupportXY) {
        fieldSnapshot.clear();
        for (CFieldRecord& f : m_data.fields) fieldSnapshot.push_back(f.length.GetValue());
    } else if (kind == kItemLoad) {
        loadSnapshot.clear();
        for (CLastRecord& load : m_data.loads)
            loadSnapshot.push_back(field_start(load.spanNumber) + load.la.GetValue());
    }
}

void CBeamGraphic::OnGraphicDrag(delineo::CDelineo2D* control, int item, double dx, double dy, double raster,
                                 int viewCode)
{
    const int kind = graphic_item_kind(item), index = graphic_item_index(item);
    if (!is_dragged_kind(kind) || (viewCode != kViewXZ && viewCode != kViewXY)) return;
    if (kind == kItemLoad && index >= static_cast<int>(m_data.loads.size())) return;  // takeovers stay
    dy = 0.0;
    if (kind == kItemSupportXZ || kind == kItemSupportXY) {
        const int count = static_cast<int>(m_data.fields.size());
        if (index < 0 || index >= count || static_cast<int>(fieldSnapshot.size()) != count) return;
        // The first entry is the beam's left end at x = 0 with no length of
        // its own: its support stays where it is.
        if (index == 0) return;
        const auto i = static_cast<std::size_t>(index);
        const bool last = index == count - 1;
        fieldSnapshot[i] += dx;
        if (!last) fieldSnapshot[i + 1] -= dx;
        const double before = m_data.fields[i].length.GetValue();
        double length = fieldSnapshot[i];
        if (raster > 0.0) {
            const double n = std::trunc(length / raster + 0.5);
            length = n * raster;
        }
        // Neither span the support divides gets shorter than one raster step
        // (a centimetre without one): a drag never makes a span of 0 or less,
        // and a raster longer than the spans moves nothing.
        const double least = raster > 0.0 ? raster : kLeastDraggedSpan;
        const double most =
            last ? std::numeric_limits<double>::infinity() : before + m_data.fields[i + 1].length.GetValue() - least;
        length = most < least ? before : std::clamp(length, least, most);
        m_data.fields[i].length = length;
        // The support moves; the beam keeps its length.
        if (!last) m_data.fields[i + 1].length = m_data.fields[i + 1].length.GetValue() - (length - before);
        // End coordinates and the span variables follow the lengths.
        m_data.FillVarTable();
        if (onGridReload) {
            onGridReload(BeamGrid::System);
            onGridReload(BeamGrid::Load);
        }
        snapKind = 0;
    } else {
        if (index < 0 || static_cast<int>(loadSnapshot.size()) != static_cast<int>(m_data.loads.size())) return;
        const auto i = static_cast<std::size_t>(index);
        loadSnapshot[i] += dx;
        hitList.SetScale(raster);
        // The pick points lie on the line of the drawn span dimensions.
        double xs = 0, ys = 0;
        const int hit = hitList.HitTest(loadSnapshot[i], m_pickLineY, &xs, &ys);
        CLastRecord& load = m_data.loads[i];
        load.la = xs - field_start(load.spanNumber);
        if (onGridReload) onGridReload(BeamGrid::Load);
        snapX = xs;
        snapY = 0.0;
        snapKind = hit;
    }
    if (control) {
        control->MoveObject(item, dx, dy);
        control->SnapMarker(snapX, snapY, snapKind);
        control->Refresh();
    }
    if (dx != 0.0 || dy != 0.0) moved = 1;
}

int CBeamGraphic::OnGraphicRelease(int item)
{
    auto focus = [this](BeamGrid grid, int row, int column) {
        if (onFocusCell) onFocusCell(grid, row, column);
    };
    if (item != 0) {
        const int kind = graphic_item_kind(item), index = graphic_item_index(item);
        if (is_dragged_kind(kind) && moved) DrawGraphic(0);
        moved = 0;
        switch (kind) {
        case kItemSpan:
            focus(BeamGrid::System, index + 1, kColumnSpanLength);
            break;
        case kItemSupportXZ:
            focus(BeamGrid::System, index + 1, kColumnSupportXZ);
            break;
        case kItemSupportXY:
            focus(BeamGrid::System, index + 1, kColumnSupportXY);
            break;
        case kItemLoad:
            focus(BeamGrid::Load, index + 1, kColumnLoad);
            break;
        case kItemSection:
            focus(BeamGrid::Section, index, kColumnSection);
            break;
        default:
            break;
        }
        return 0;
    }
    // Nothing picked: as a span of index 0, then no focus cell anywhere.
    focus(BeamGrid::System, 1, kColumnSpanLength);
    focus(BeamGrid::System, -1, -1);
    focus(BeamGrid::Section, -1, -1);
    focus(BeamGrid::Load, -1, -1);
    return 0;
}

void CBeamGraphic::recolour(int identifier, std::uint32_t color, int fill, int line, bool allControls)
{
    // The first control shows the beam, the later ones the cross-section.
    const std::size_t first = allControls ? 1 : 0;
    const std::size_t end = allControls ? controls2D.size() : std::min<std::size_t>(1, controls2D.size());
    for (std::size_t k = first; k < end; ++k) controls2D[k]->SetObjectStyle(identifier, color, fill, line);
}

void CBeamGraphic::HighlightField(int row)
{
    if (controls2D.empty()) return;
    if (row != spanRow) {
        recolour(graphic_item(spanRow, kItemSpan), kBlack, kFillNone, kLineOutline, false);
        recolour(graphic_item(row, kItemSpan), kHighlight, kFillNone, kLineOutline, false);
        controls2D[0]->Refresh();
    }
    spanRow = row;
    if (row != -1) {
        HighlightSection(-1);
        HighlightSupport(kItemSupportXZ, -1);
        HighlightSupport(kItemSupportXY, -1);
        HighlightLoad(kItemLoad, -1);
    }
}

void CBeamGraphic::HighlightSupport(int kind, int row)
{
    if (controls2D.empty()) return;
    if (row != supportRow) {
        recolour(graphic_item(supportRow, kItemSupportXZ), kBlack, kFillNone, kLineOutline, false);
        recolour(graphic_item(supportRow, kItemSupportXY), kBlack, kFillNone, kLineOutline, false);
        recolour(graphic_item(row, kind), kHighlight, kFillNone, kLineOutline, false);
        controls2D[0]->Refresh();
    }
    supportRow = row;
    if (row != -1) {
        HighlightField(-1);
        HighlightLoad(kItemLoad, -1);
        HighlightSection(-1);
    }
}

void CBeamGraphic::HighlightSection(int row)
{
    if (row != sectionRow) {
        recolour(graphic_item(sectionRow, kItemSection), kBlack, kFillNone, kLineOutline, true);
        recolour(graphic_item(row, kItemSection), kHighlight, kFillNone, kLineOutline, true);
        for (std::size_t k = 1; k < controls2D.size(); ++k) controls2D[k]->Refresh();
    }
    sectionRow = row;
    if (row != -1) {
        HighlightField(-1);
        HighlightSupport(kItemSupportXZ, -1);
        HighlightLoad(kItemLoad, -1);
    }
}

void CBeamGraphic::HighlightLoad(int kind, int row)
{
    if (controls2D.empty()) return;
    recolour(graphic_item(loadRow, kItemLoad), kLoadColor, kFillNone, kLinePlain, false);
    recolour(graphic_item(row, kind), kHighlight, kFillNone, kLinePlain, false);
    controls2D[0]->Refresh();
    if (kind == kItemLoad && row != loadRow) {
        loadRow = row;
        if (row != -1) {
            HighlightField(-1);
            HighlightSection(-1);
            HighlightSupport(kItemSupportXZ, -1);
        }
    }
}

GraphicDragSession::GraphicDragSession(CBeamGraphic& graphic, delineo::CDelineo2D& control, int viewCode)
    : m_graphic(graphic), m_control(control), m_viewCode(viewCode)
{
    m_control.onObjectPicked = [this](int identifier, double, double) { picked(identifier); };
    m_control.onObjectDragged = [this](double dx, double dy) { dragged(dx, dy); };
    m_control.onObjectReleased = [this] { released(); };
}

GraphicDragSession::~GraphicDragSession()
{
    m_control.onObjectPicked = nullptr;
    m_control.onObjectDragged = nullptr;
    m_control.onObjectReleased = nullptr;
}

void GraphicDragSession::picked(int identifier)
{
    m_raster = rasterCm ? rasterCm() * 0.01 : 0.0;
    m_pickedAgain = identifier == m_item;
    m_item = identifier;
    m_graphic.OnGraphicSelect(&m_control, identifier);
}

void GraphicDragSession::dragged(double dx, double dy)
{
    if (m_item != 0 && m_pickedAgain) m_graphic.OnGraphicDrag(&m_control, m_item, dx, dy, m_raster, m_viewCode);
}

void GraphicDragSession::released()
{
    if (m_item != 0) m_graphic.OnGraphicRelease(m_item);
}
