// Translation of report texts and template lines, and the developer switch
// of the class support.
#pragma once
#include <cstdint>
#include <memory>

int32_t TranslateText(const char* context, const char* section, const char* key, const char* text, char* buffer,
                      int32_t length);
// New 1024-character buffer with the translated line, zero-terminated.
std::unique_ptr<char[]> TranslateTemplateLine(const char* context, const char* section, const char* key,
                                              const char* line);
int32_t TranslateTemplateLineTo(const char* context, const char* section, const char* key, const char* line,
                                char* buffer, int32_t length);
int32_t IsDeveloperMode();

// One calculation run of translations: while it lives, the developer switch
// and the translation library's language and dictionary are those in force
// when it began (read once, not for every text). Each run reads them anew.
class TranslationRun {
public:
    TranslationRun();
    ~TranslationRun();
    TranslationRun(const TranslationRun&) = delete;
    TranslationRun& operator=(const TranslationRun&) = delete;
};
