#include "gradient_dialog.h"

#include <map>
#include <memory>

namespace {

constexpr int kBold = 700;

std::map<std::string, std::unique_ptr<ui::LogFont>>& font_cache()
{
    static std::map<std::string, std::unique_ptr<ui::LogFont>> cache;
    return cache;
}

}  // namespace

ui::Rect CGradientDialog::band_rect(int band, const ui::Rect& client) const
{
    ui::Rect r = client;
    if (band == 1) r.bottom = static_cast<int>(client.bottom * topFraction);
    if (band == 2) r.top = static_cast<int>((1.0 - bottomFraction) * client.bottom);
    return r;
}

bool CGradientDialog::OnEraseBkgnd(const ui::Rect& client, ui::PaintList& out) const
{
    bool painted = false;
    for (int band = 0; band < 3; ++band) {
        const auto i = static_cast<std::size_t>(band);
        if (!bandOn[i]) continue;
        out.push_back({ui::PaintStep::Kind::Gradient, band_rect(band, client), startColour[i], endColour[i]});
        painted = true;
    }
    return painted;
}

const ui::LogFont* GetFont(const std::string& face, bool italic, bool underline, int height, int weight)
{
    // "%s-%d-%d-%d-%d" of the five values, without a length limit on the face.
    const std::string key = face + "-" + std::to_string(italic ? 1 : 0) + "-" + std::to_string(underline ? 1 : 0) +
                            "-" + std::to_string(height) + "-" + std::to_string(weight);
    auto& slot = font_cache()[key];
    if (!slot) slot = std::make_unique<ui::LogFont>(ui::LogFont{face, height, weight, italic, underline});
    return slot.get();
}

void SetBoldFont(ui::CControl& control)
{
    const ui::LogFont* font = control.GetFont();
    if (!font) return;
    control.SetFont(GetFont(font->face, font->italic, font->underline, font->height, kBold));
}

std::size_t font_cache_size() { return font_cache().size(); }
