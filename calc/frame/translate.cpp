// Translation of report texts and template lines; developer switch of the class support.
#include "translate.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "session.h"
#include "textlator.h"

namespace {
constexpr int32_t kLineCapacity = 1024;

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

int32_t CopyInto(const char* text, char* buffer, int32_t length)
{
    if (buffer == nullptr || length <= 0) return 0;
    std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(length));
    std::memcpy(buffer, text, n);
    std::memset(buffer + n, 0, static_cast<std::size_t>(length) - n);
    return static_cast<int32_t>(n);
}

std::string Trim(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

namespace {

// Open translation runs and the developer switch read when the outermost began.
int g_runs = 0;
int32_t g_runDeveloperMode = 0;

int32_t ReadDeveloperMode()
{
    const char* value = std::getenv("KvrUser");
    if (value == nullptr) return 0;
    std::string name = DeveloperUserName();
    if (name.empty()) return 0;
    std::string v = value;
    return (v == Upper(name) || v == Lower(name)) ? 1 : 0;
}

}  // namespace

int32_t IsDeveloperMode() { return g_runs > 0 ? g_runDeveloperMode : ReadDeveloperMode(); }

TranslationRun::TranslationRun()
{
    if (g_runs == 0) g_runDeveloperMode = ReadDeveloperMode();
    ++g_runs;
    LOC_BeginRun();
}

TranslationRun::~TranslationRun()
{
    LOC_EndRun();
    --g_runs;
}

int32_t TranslateText(const char* context, const char* section, const char* key, const char* text, char* buffer,
                      int32_t length)
{
    const char* source = text != nullptr ? text : "";
    if (IsDeveloperMode() == 1) return *source == '\0' ? 0 : CopyInto(source, buffer, length);
    if (*source == '\0') return 0;
    const char* translated = LOC_Translate(context, section, key, source);
    return CopyInto(translated != nullptr ? translated : source, buffer, length);
}

std::unique_ptr<char[]> TranslateTemplateLine(const char* context, const char* section, const char* key,
                                              const char* line)
{
    std::string copy = line != nullptr ? line : "";
    // An empty cell "||" becomes a cell of two blanks, so that splitting keeps it.
    for (std::size_t p = copy.find("||"); p != std::string::npos; p = copy.find("||", p + 4))
        copy.replace(p, 2, "|  |");

    std::size_t z = copy.find("#Z");
    std::string tail = z == std::string::npos ? std::string() : copy.substr(z);
    std::string body = z == std::string::npos ? copy : copy.substr(0, z);

    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t bar = body.find('|', start);
        std::string piece = body.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }

    std::string out;
    std::vector<char> cell(kLineCapacity);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string piece = Trim(pieces[i]);
        int32_t n = TranslateText(context, section, key, piece.c_str(), cell.data(), kLineCapacity - 1);
        if (n != 0)
            out.append(cell.data(), static_cast<std::size_t>(n));
        else
            out += "    ";
        if (i + 1 < pieces.size()) out += " | ";
    }
    out += std::string(17, ' ');
    out += tail;

    auto result = std::make_unique<char[]>(kLineCapacity);
    std::size_t n = std::min<std::size_t>(out.size(), kLineCapacity - 1);
    std::memcpy(result.get(), out.data(), n);
    result[n] = '\0';
    return result;
}

int32_t TranslateTemplateLineTo(const char* context, const char* section, const char* key, const char* line,
                                char* buffer, int32_t length)
{
    if (line == nullptr || *line == '\0') return 0;
    std::unique_ptr<char[]> translated = TranslateTemplateLine(context, section, key, line);
    return CopyInto(translated.get(), buffer, length);
}
