#include "dlg_services.h"

#include "textlator.h"
#include "ui.h"

int DlgMessageBox(const std::string& text, unsigned style) { return ui::MessageBox(text, {}, style); }

std::string TranslateInput(const char* section, const char* key, const char* text)
{
    return LOC_Translate("KVR Eingabe", section, key, text);
}
