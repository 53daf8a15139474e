// The load dialogs as the beam's load page and variable grid open them: each
// runs its dialog modally (through the responder in force) on the position's
// data model and says whether the user left it with OK; the caller redraws.
#pragma once

#include <string>

class CBaseData;

// "Einwirkungen definieren": the actions and their combination settings.
bool run_action_dialog(CBaseData& data);
// "Lastübernahme - Gesamtposition": the position's takeovers.
bool run_takeover_dialog(CBaseData& data);
// "Lastübernahme - Einzelwerte": the position's single-value imports.
bool run_import_dialog(CBaseData& data);
// One value for a cell: registered as an import of the position; its
// variable name, empty when the user cancelled.
std::string run_single_value_import(CBaseData& data);
