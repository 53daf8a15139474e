// Small services of the framework shared by its classes.
#pragma once

#include <string>

// A message box through the UI layer's responder (OK button unless said);
// returns the answer.
int DlgMessageBox(const std::string& text, unsigned style = 0);

// LOC_Translate with the context of the input texts.
std::string TranslateInput(const char* section, const char* key, const char* text);
