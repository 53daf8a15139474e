// The bar plan of the proposal: the beam with its supports, above it the top
// bars and below it the bottom bars and the stirrups, each bar mark drawn
// where its bars are cut (anchorage and laps included, hooks as ticks) and
// labelled with its mark, count, diameter and cut length.
#include <algorithm>
#include <cmath>
#include <string>

#include "delineo.h"
#include "kvrrtfx_report.h"
#include "pictor.h"
#include "reg_settings.h"
#include "rf_data.h"
#include "rtf_table.h"

namespace {

constexpr std::uint32_t kBlack = delineo::rgb(0, 0, 0);
constexpr std::uint32_t kBarBlue = delineo::rgb(0, 64, 160);
constexpr std::uint32_t kStirrupGreen = delineo::rgb(0, 120, 60);
constexpr double kBeamHeight = 0.06;   // of the beam length
constexpr double kRowStep = 0.05;      // of the beam length, between two bar rows
constexpr double kTextHeight = 0.018;  // of the beam length
constexpr int kMostStirrupTicks = 200;
constexpr int kPictureWidth = 800, kPictureHeight = 500, kPictureKind = 3;
const char* const kDiameterSign = "\xc3\x98";  // Ø in UTF-8

// As written into room of 160 bytes.
std::string bar_label(const RFBarMark& m)
{
    constexpr std::size_t kRoom = 160;
    if (m.distributed)
        return clipped(format_text("Pos. %d: %d %s%d quer, l = %.2f m", m.mark, m.count, kDiameterSign, m.ds, m.length),
                       kRoom);
    if (m.shape == RFBarShape::Stirrup)
        return clipped(
            format_text("Pos. %d: %d B\xc3\xbcgel %s%d, l = %.2f m", m.mark, m.count, kDiameterSign, m.ds, m.length),
            kRoom);
    return clipped(format_text("Pos. %d: %d %s%d, l = %.2f m%s%s", m.mark, m.count, kDiameterSign, m.ds, m.length,
                               m.legStart > 0.0 || m.legEnd > 0.0 ? " (abgebogen)"
                               : m.shape == RFBarShape::Straight  ? ""
                                                                  : " (Haken)",
                               m.added ? " (Zulage)" : ""),
                   kRoom);
}

}  // namespace

void RFData::draw_bar_plan()
{
    if (m_pDelineo == nullptr) return;
    delineo::CDelineo2D& g = *m_pDelineo;
    g.Clear();
    double start = 0.0, end = 0.0;
    for (const RFSupport& s : supports) {
        start = std::min(start, s.x - s.width / 200.0);
        end = std::max(end, s.x + s.width / 200.0);
    }
    for (const RFBarMark& m : barList) {
        start = std::min(start, m.xa);
        end = std::max(end, m.xe);
    }
    const double length = end - start;
    if (!(length > 0.0)) return;
    const double beam = kBeamHeight * length, step = kRowStep * length, h = kTextHeight * length * tFactor;

    g.SetStyle(kBlack, 1, 3, 0);
    g.Line(start, 0.0, end, 0.0);
    g.Line(start, beam, end, beam);
    g.Line(start, 0.0, start, beam);
    g.Line(end, 0.0, end, beam);
    for (const RFSupport& s : supports) {
        if (!s.real) continue;
        const double half = std::max(s.width / 200.0, 0.01 * length);
        g.Line(s.x - half, -0.2 * beam, s.x + half, -0.2 * beam);
        g.Line(s.x - half, -0.2 * beam, s.x, 0.0);
        g.Line(s.x + half, -0.2 * beam, s.x, 0.0);
    }
    int above = 0, below = 0;
    for (const RFBarMark& m : barList) {
        const bool stirrup = m.shape == RFBarShape::Stirrup || m.distributed;
        const double y = m.top ? beam + step * ++above : -0.2 * beam - step * ++below;
        g.SetStyle(stirrup ? kStirrupGreen : kBarBlue, stirrup ? 1 : 2, 3, 0);
        g.Line(m.xa, y, m.xe, y);
        const double hook = 0.4 * step * (m.top ? -1.0 : 1.0);
        // Hooks and legs as ticks at the end they are bent at.
        if (m.legStart > 0.0 || m.hookStart) g.Line(m.xa, y, m.xa, y + hook);
        if (m.legEnd > 0.0 || m.hookEnd) g.Line(m.xe, y, m.xe, y + hook);
        if (stirrup) {
            // One place alone still gets its tick.
            if (m.count >= 1 && !(m.xe > m.xa)) g.Line(m.xa, y - 0.2 * step, m.xa, y + 0.2 * step);
            const double spacing = m.count > 1 ? (m.xe - m.xa) / std::min(m.count - 1, kMostStirrupTicks) : 0.0;
            for (int k = 0; spacing > 0.0 && k <= std::min(m.count - 1, kMostStirrupTicks); ++k)
                g.Line(m.xa + k * spacing, y - 0.2 * step, m.xa + k * spacing, y + 0.2 * step);
        }
        g.SetStyle(kBlack, 0, 3, 0);
        g.Text(m.xa, y + 0.15 * step, 0.0, h, bar_label(m).c_str());
    }
    take_picture_size(g);
}

void RFData::create_bar_plan_picture(KvrMetafile& picture, double& width)
{
    picture.bytes.clear();
    width = 0.0;
    if (barList.empty()) return;
    const std::int32_t image = Pictor_Create2D(kPictureWidth, kPictureHeight, kPictureKind);
    m_pDelineo = Pictor_GetDelineo2DPtr(image);
    if (m_pDelineo != nullptr) {
        draw_bar_plan();
        picture.bytes = m_pDelineo->metafile();
        width = pictureWidth;
    }
    m_pDelineo = nullptr;
    Pictor_Destroy(image);
}
