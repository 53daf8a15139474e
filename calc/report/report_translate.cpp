// Localisation of report texts: the report section derived from the
// document header, and the translation of texts and template lines.
#include <cstring>
#include <span>
#include <string>

#include "kvrdom.h"
#include "report.h"
#include "report_internal.h"
#include "textutil.h"
#include "translate.h"

namespace {

// Program code, module variant and section suffix of the suite's modules
// whose report texts have their own section.
struct ModuleRow {
  const char* program;
  const char* variant;
  const char* suffix;
};
const ModuleRow kModules[] = {
    {"LINTR", "B1", "LintrB"},
    {"LINTR", "B2", "LintrB"},
    {"LINTR", "B3", "LintrB"},
};

std::string Trimmed(const char* text, int length) {
  return std::string(text, static_cast<size_t>(TrimmedLength(text, length)));
}

void Fill(char* result, int result_len, const char* text, int n) {
  if (result_len <= 0) return;
  std::memset(result, ' ', static_cast<size_t>(result_len));
  if (n > result_len) n = result_len;
  if (n > 0) std::memcpy(result, text, static_cast<size_t>(n));
}

// Leading blanks of a text reduced to one.
void ReduceLeadingBlanks(char* text, int length) {
  int first = 0;
  while (first < length && text[first] == ' ') ++first;
  if (first <= 1 || first >= length) return;
  std::memmove(text + 1, text + first, static_cast<size_t>(length - first));
  std::memset(text + 1 + length - first, ' ', static_cast<size_t>(first - 1));
}

using Translator = int32_t (*)(const char*, const char*, const char*, const char*, char*, int32_t);

int Translate(Translator translator, std::string_view context, std::string_view section, std::string_view key,
              char* text, int text_len, char* out) {
  ReduceLeadingBlanks(text, text_len);
  std::string c = Trimmed(context.data(), static_cast<int>(context.size()));
  std::string s = Trimmed(section.data(), static_cast<int>(section.size()));
  std::string k = Trimmed(key.data(), static_cast<int>(key.size()));
  std::string t = Trimmed(text, text_len);
  return translator(c.c_str(), s.c_str(), k.c_str(), t.c_str(), out, kTemplateLen);
}

void TextFunction(char* result, int result_len, const char* context, std::string_view section,
                  std::string_view text, char* buffer) {
  std::string work = Trimmed(text.data(), static_cast<int>(text.size()));
  int n = ID_LOCTRANSLATE(context, section, "rtf", work.data(), static_cast<int>(work.size()), buffer);
  Fill(result, result_len, buffer, n);
}

char g_buffer_output[kTemplateLen];
char g_buffer_input[kTemplateLen];
char g_buffer_common[kTemplateLen];
char g_buffer_action[kTemplateLen];

}  // namespace

void CALCRTF_NAMELOCFILE(int document) {
  if (ICHAR_LEN(std::string_view(RTFEINSTELLUNGEN.section, sizeof RTFEINSTELLUNGEN.section)) > 0) return;
  int root = ID_GETROOTELEMENT(document);
  std::string program = SD_GETSTRING(root, "progname");
  std::string module = SD_GETSTRING(root, "modulename");
  program.resize(static_cast<size_t>(ICHAR_LEN(program)));
  module.resize(static_cast<size_t>(ICHAR_LEN(module)));
  char name[512];
  ID_LOCGETFILENAME(program.data(), static_cast<int>(program.size()), module.data(),
                    static_cast<int>(module.size()), name, static_cast<int>(sizeof name));
  Fill(RTFEINSTELLUNGEN.section, static_cast<int>(sizeof RTFEINSTELLUNGEN.section), name,
       TrimmedLength(name, static_cast<int>(sizeof name)));
}

int ID_LOCGETFILENAME(char* progname, int progname_len, char* modulename, int modulename_len, char* name,
                      int name_len) {
  std::string section = Trimmed(progname, progname_len) + Trimmed(modulename, modulename_len);
  GROSS(std::span<char>(progname, static_cast<size_t>(progname_len)));
  GROSS(std::span<char>(modulename, static_cast<size_t>(modulename_len)));
  std::string program = Trimmed(progname, progname_len);
  std::string module = Trimmed(modulename, modulename_len);
  for (const ModuleRow& row : kModules)
    if (program == row.program && module == row.variant) section = row.suffix;
  section = "vektra_o_" + section;
  Fill(name, name_len, section.data(), static_cast<int>(section.size()));
  return TrimmedLength(name, name_len);
}

int ID_LOCTRANSLATE(std::string_view context, std::string_view section, std::string_view key, char* text,
                    int text_len, char* out) {
  return Translate(&TranslateText, context, section, key, text, text_len, out);
}

int ID_LOCTRANSLATEX(std::string_view context, std::string_view section, std::string_view key, char* text,
                     int text_len, char* out) {
  return Translate(&TranslateTemplateLineTo, context, section, key, text, text_len, out);
}

void SD_LOCTRANLATE(char* result, int result_len, std::string_view section, std::string_view text) {
  TextFunction(result, result_len, "KVR Ausgabe", section, text, g_buffer_output);
}

void SD_LOCTRANLATEINPUT(char* result, int result_len, std::string_view section, std::string_view text) {
  TextFunction(result, result_len, "KVR Eingabe", section, text, g_buffer_input);
}

void SD_LOCTRANLATECOMMON(char* result, int result_len, std::string_view text) {
  TextFunction(result, result_len, "KVR Ausgabe", "vektra_o_common", text, g_buffer_common);
}

void SD_LOCTRANLATEEINW(char* result, int result_len, std::string_view text) {
  size_t colon = text.find(':');
  // Behind the colon and the one character after it. Without a colon only a
  // leading blank (that of the generated actions, " max. Windlasten") is
  // dropped: the first letter of a plain name is part of the name.
  size_t from = colon != std::string_view::npos ? colon + 2 : (!text.empty() && text[0] == ' ' ? 1 : 0);
  std::string_view name = from < text.size() ? text.substr(from) : std::string_view();
  TextFunction(result, result_len, "KVR Ausgabe", "vektra_o_common", name, g_buffer_action);
}
