// Translation of texts and template lines (report texts, names read from the
// position): trimmed, translated through the translation library, and copied
// blank-padded into the caller's field.
#pragma once
#include <string_view>

// Length of the translation buffers: one report template line.
constexpr int kTranslationLength = 512;

// out must hold kTranslationLength bytes; text is changed in place (leading
// blanks reduced to one). Answers the length of the translation.
int ID_LOCTRANSLATE(std::string_view context, std::string_view section, std::string_view key, char* text, int text_len,
                    char* out);
int ID_LOCTRANSLATEX(std::string_view context, std::string_view section, std::string_view key, char* text, int text_len,
                     char* out);
void SD_LOCTRANLATE(char* result, int result_len, std::string_view section, std::string_view text);
void SD_LOCTRANLATEINPUT(char* result, int result_len, std::string_view section, std::string_view text);
void SD_LOCTRANLATECOMMON(char* result, int result_len, std::string_view text);
void SD_LOCTRANLATEEINW(char* result, int result_len, std::string_view text);
