#include "loads_views.h"

#include "climate_generator_dialog.h"
#include "grid_panel.h"
#include "snow_wind_dialog.h"

namespace {

QString from_utf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// The view has OK and Cancel of its own, and the grid takes the place of the
// dialog's grid control.
void hide_doubles(DialogView& view, int gridId)
{
    for (int id : {static_cast<int>(ui::IDOK), static_cast<int>(ui::IDCANCEL), gridId})
        if (QWidget* w = view.Widget(id)) w->hide();
}

}  // namespace

std::unique_ptr<DialogView> make_snow_wind_view(CSchneeWindDlg& dialog, QWidget* parent)
{
    auto view = std::make_unique<DialogView>(dialog, parent);
    view->setWindowTitle(from_utf8("Schnee- und Windlasten"));
    view->AddGrid(dialog.m_grid);
    hide_doubles(*view, CSchneeWindDlg::kGrid);
    view->resize(760, 720);
    return view;
}

std::unique_ptr<DialogView> make_climate_generator_view(KlimaLast& dialog, QWidget* parent)
{
    auto view = std::make_unique<DialogView>(dialog, parent);
    view->setWindowTitle(from_utf8("Klima-Lasten-Generator"));
    view->AddGrid(dialog.m_grid, from_utf8(dialog.m_grid.m_sTitle));
    hide_doubles(*view, KlimaLast::kGrid);
    view->resize(560, 420);
    return view;
}

int LoadsResponder::DoModal(ui::CDialog& dialog)
{
    std::unique_ptr<DialogView> view;
    if (auto* snowWind = dynamic_cast<CSchneeWindDlg*>(&dialog)) {
        snowWind->OnInitDialog();
        view = make_snow_wind_view(*snowWind);
    } else if (auto* generator = dynamic_cast<KlimaLast*>(&dialog)) {
        generator->OnInitDialog();
        view = make_climate_generator_view(*generator);
    } else {
        return QtResponder::DoModal(dialog);
    }
    if (onShown)
        onShown(dialog, *view);
    else
        view->exec();
    return dialog.Ended() ? dialog.Result() : ui::IDCANCEL;
}
