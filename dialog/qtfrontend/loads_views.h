// The climate-load dialogs as Qt windows: the snow and wind load dialog and
// the climate-load generator, each with its grid placed under its controls,
// and a responder that opens them so (the generator's "Klima-Lasten
// eingeben" then shows the snow and wind dialog with its grid).
#pragma once

#include "dialog_view.h"

#include <functional>
#include <memory>

class CSchneeWindDlg;
class KlimaLast;

std::unique_ptr<DialogView> make_snow_wind_view(CSchneeWindDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_climate_generator_view(KlimaLast& dialog, QWidget* parent = nullptr);

class LoadsResponder : public QtResponder {
public:
    int DoModal(ui::CDialog& dialog) override;
    // Called with each view before it runs (tests look at it, take a screenshot and close it).
    std::function<void(ui::CDialog&, DialogView&)> onShown;
};
