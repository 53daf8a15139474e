#include "dlg_services.h"

#include "textlator.h"
#include "ui.h"

int dlg_message_box(const std::string& text, unsigned style) { return ui::message_box(text, {}, style); }

std::string translate_input(const char* section, const char* key, const char* text)
{
    return LOC_Translate("KVR Eingabe", section, key, text);
}
