// Small services of the framework shared by its classes.
#pragma once

#include <string>

// A message box through the UI layer's responder (OK button unless said);
// returns the answer.
int dlg_message_box(const std::string& text, unsigned style = 0);

// LOC_Translate with the context of the input texts.
std::string translate_input(const char* section, const char* key, const char* text);
