// A dialog base whose client area is painted with up to three horizontal
// colour gradients (bands), with its static texts standing transparently on
// them; and the font cache that hands out each font once per process.
#pragma once

#include "ui.h"

#include <array>
#include <string>

class CGradientDialog : public ui::CDialog {
public:
    explicit CGradientDialog(int templateId = 0) : ui::CDialog(templateId) {}
    const char* class_name() const override { return "CGradientDialog"; }

    // WM_ERASEBKGND over the client rectangle: true when at least one band
    // was painted (the steps are appended to out); false: the plain dialog
    // background stays.
    bool OnEraseBkgnd(const ui::Rect& client, ui::PaintList& out) const;

    // WM_CTLCOLOR of a static control: transparent on the bands, in this colour.
    struct StaticLook {
        bool transparent;
        ui::Colour text;
    };
    StaticLook on_ctl_color_static() const { return {true, staticTextColour}; }

    // Band 0: the whole client area; 1: a strip at the top; 2: a strip at the bottom.
    std::array<bool, 3> bandOn{false, false, false};
    std::array<ui::Colour, 3> startColour{0, 0, 0};
    std::array<ui::Colour, 3> endColour{0, 0, 0};
    ui::Colour staticTextColour = 0;
    double topFraction = 0.25;
    double bottomFraction = 0.1;

    // The rectangle of a band in the client rectangle.
    ui::Rect band_rect(int band, const ui::Rect& client) const;
};

// The font of face, italic, underline, height and weight, made on its first
// request and kept for the life of the process (the same object for the
// same five values).
const ui::LogFont* GetFont(const std::string& face, bool italic, bool underline, int height, int weight);
// Gives the control the bold variant (weight 700) of its own font; a control
// without a font stays as it is.
void SetBoldFont(ui::CControl& control);
// How many fonts the cache holds.
std::size_t font_cache_size();
