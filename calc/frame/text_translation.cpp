// Translation of texts and template lines through the translation library,
// with the section and the buffers of the report texts.
#include "text_translation.h"

#include <cstring>
#include <string>

#include "textutil.h"
#include "translate.h"

namespace {

// Leading blanks of a text reduced to one.
void reduce_leading_blanks(char* text, int length)
{
    int first = 0;
    while (first < length && text[first] == ' ') ++first;
    if (first <= 1 || first >= length) return;
    std::memmove(text + 1, text + first, static_cast<size_t>(length - first));
    std::memset(text + 1 + length - first, ' ', static_cast<size_t>(first - 1));
}

using Translator = int32_t (*)(const char*, const char*, const char*, const char*, char*, int32_t);

int Translate(Translator translator, std::string_view context, std::string_view section, std::string_view key,
              char* text, int text_len, char* out)
{
    reduce_leading_blanks(text, text_len);
    std::string c = trimmed_string(context.data(), static_cast<int>(context.size()));
    std::string s = trimmed_string(section.data(), static_cast<int>(section.size()));
    std::string k = trimmed_string(key.data(), static_cast<int>(key.size()));
    std::string t = trimmed_string(text, text_len);
    return translator(c.c_str(), s.c_str(), k.c_str(), t.c_str(), out, kTranslationLength);
}

void text_function(char* result, int result_len, const char* context, std::string_view section, std::string_view text,
                   char* buffer)
{
    std::string work = trimmed_string(text.data(), static_cast<int>(text.size()));
    int n = ID_LOCTRANSLATE(context, section, "rtf", work.data(), static_cast<int>(work.size()), buffer);
    fill_blank_padded(result, result_len, buffer, n);
}

char g_buffer_output[kTranslationLength];
char g_buffer_input[kTranslationLength];
char g_buffer_common[kTranslationLength];
char g_buffer_action[kTranslationLength];

}  // namespace

int ID_LOCTRANSLATE(std::string_view context, std::string_view section, std::string_view key, char* text, int text_len,
                    char* out)
{
    return Translate(&TranslateText, context, section, key, text, text_len, out);
}

int ID_LOCTRANSLATEX(std::string_view context, std::string_view section, std::string_view key, char* text, int text_len,
                     char* out)
{
    return Translate(&TranslateTemplateLineTo, context, section, key, text, text_len, out);
}

void SD_LOCTRANLATE(char* result, int result_len, std::string_view section, std::string_view text)
{
    text_function(result, result_len, "KVR Ausgabe", section, text, g_buffer_output);
}

void SD_LOCTRANLATEINPUT(char* result, int result_len, std::string_view section, std::string_view text)
{
    text_function(result, result_len, "KVR Eingabe", section, text, g_buffer_input);
}

void SD_LOCTRANLATECOMMON(char* result, int result_len, std::string_view text)
{
    text_function(result, result_len, "KVR Ausgabe", "vektra_o_common", text, g_buffer_common);
}

void SD_LOCTRANLATEEINW(char* result, int result_len, std::string_view text)
{
    size_t colon = text.find(':');
    // Behind the colon and the one character after it. Without a colon only a
    // leading blank (that of the generated actions, " max. Windlasten") is
    // dropped: the first letter of a plain name is part of the name.
    size_t from = colon != std::string_view::npos ? colon + 2 : (!text.empty() && text[0] == ' ' ? 1 : 0);
    std::string_view name = from < text.size() ? text.substr(from) : std::string_view();
    text_function(result, result_len, "KVR Ausgabe", "vektra_o_common", name, g_buffer_action);
}
