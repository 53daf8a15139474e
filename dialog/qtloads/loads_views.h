// The load dialogs as Qt windows: the climate-load dialogs (snow and wind,
// the generator), the single-value pickers, the takeover overview, editing
// and loads, and the action dialog with its combination list. Each view is
// the generic dialog view with the dialog's grid in place of its grid
// control, the controls arranged in captioned groups, position lists with
// their program column and taken values in bold. `LoadsResponder` opens the
// dialogs so.
#pragma once

#include "dialog_view.h"

#include <functional>
#include <memory>

class CSchneeWindDlg;
class KlimaLast;
class DlgImportVal;
class DlgSimpleImportVal;
class CImportLostDlg;
class CGelaendeKatDlg;
class CommonZonenDlg;
class LUDlg;
class CLUEditDlg;
class CLULoadsDlg;
class LKDlg;
class CLKKollektivDlg;

std::unique_ptr<DialogView> make_snow_wind_view(CSchneeWindDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_climate_generator_view(KlimaLast& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_import_view(DlgImportVal& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_simple_import_view(DlgSimpleImportVal& dialog, QWidget* parent = nullptr);
// The takeovers whose source has gone, with the tree's popup menu.
std::unique_ptr<DialogView> make_import_lost_view(CImportLostDlg& dialog, QWidget* parent = nullptr);
// The zone lookup, with the note that a shipped file is a sample.
std::unique_ptr<DialogView> make_zone_view(CommonZonenDlg& dialog, QWidget* parent = nullptr);
// The information on the terrain categories, closed by its own button.
std::unique_ptr<DialogView> make_terrain_view(CGelaendeKatDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_takeover_view(LUDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_takeover_edit_view(CLUEditDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_takeover_loads_view(CLULoadsDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_action_view(LKDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_combinations_view(CLKKollektivDlg& dialog, QWidget* parent = nullptr);

class LoadsResponder : public QtResponder {
public:
    int DoModal(ui::CDialog& dialog) override;
    // Called with each view before it runs (tests look at it, take a screenshot and close it).
    std::function<void(ui::CDialog&, DialogView&)> onShown;
};
