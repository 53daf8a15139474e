// The plausibility windows as Qt windows: the messages' tree with the error
// and warning icons, the counts and buttons of the check before a
// calculation on its grey gradient bands; and the responder of the desktop
// program, which opens these and the load dialogs so.
#pragma once

#include "dialog_view.h"
#include "loads_views.h"

#include <memory>

class CPlauMsgDlg;
class PlauCtrlV2;

std::unique_ptr<DialogView> make_plau_messages_view(CPlauMsgDlg& dialog, QWidget* parent = nullptr);
std::unique_ptr<DialogView> make_plau_check_view(PlauCtrlV2& dialog, QWidget* parent = nullptr);

class BeamResponder : public LoadsResponder {
public:
    int DoModal(ui::CDialog& dialog) override;
};
