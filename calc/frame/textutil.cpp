// Text and number utilities, environment variables and the temporary folder.
#include <cstring>
#include "textutil.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "ftnrt.h"
#include "marked_texts.h"
#include "messages.h"
#include "system.h"

namespace {
unsigned char as_unsigned(char c) { return static_cast<unsigned char>(c); }
}  // namespace

int32_t ICHAR_LEN(std::string_view text)
{
    for (std::size_t i = text.size(); i > 0; --i) {
        unsigned char c = as_unsigned(text[i - 1]);
        // A mark stands for a character of a position's text beyond the code page.
        if ((c >= 33 && c <= 128) || sys::is_lost_character_mark(text[i - 1])) return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t LEN_TRIM1(std::string_view text)
{
    // Compared with an all-blank text: blank, or first non-blank below 32, sorts at or before it.
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || as_unsigned(text[first]) < 32) return 0;
    for (std::size_t i = text.size(); i > 0; --i) {
        unsigned char c = as_unsigned(text[i - 1]);
        if (c >= 33 && c <= 254) return static_cast<int32_t>(i);
    }
    return 0;
}

std::string CHAR_TRIM(std::string_view text)
{
    std::string out(text.size(), ' ');
    std::size_t n = static_cast<std::size_t>(ICHAR_LEN(text));
    out.replace(0, n, text.substr(0, n));
    return out;
}

int32_t IBUCHSTABE(char c)
{
    unsigned char u = as_unsigned(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return 1;
    switch (u) {
    case 132:
    case 142:
    case 148:
    case 153:
    case 129:
    case 154:
        return 1;
    default:
        return 0;
    }
}

int32_t ZIFFER(char c) { return (c >= '0' && c <= '9') ? -1 : 0; }

int32_t IGROSS(char c)
{
    unsigned char u = as_unsigned(c);
    if (u >= 'a' && u <= 'z') return u - 32;
    switch (u) {
    case 132:
        return 142;
    case 148:
        return 153;
    case 129:
        return 154;
    default:
        return u;
    }
}

std::string GROSS(std::span<char> text)
{
    for (char& c : text) c = static_cast<char>(IGROSS(c));
    return std::string(text.data(), text.size());
}

float RMAXABS(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

float XNULLDURCHGANG(float a, float b, float l)
{
    if (l > 0.0001f) {
        float s = (b - a) / l;
        if (std::fabs(s) > 0.00001f) return -a / s;
    }
    return 0.0f;
}

void SCHNITTPUNKT(float x0, float x1, float ya, float yb, float m1, float c1, float m2, float c2, int32_t& found,
                  float& xs, float& ys)
{
    found = 0;
    xs = 0.0f;
    ys = 0.0f;
    const float vertical = 99999.9f;
    if (m1 >= vertical || m2 >= vertical) {
        float y = m1 * x0 + c1;
        float lo = std::fmin(ya, yb), hi = std::fmax(ya, yb);
        if (y >= lo && y <= hi) {
            found = 1;
            xs = x0;
            ys = y;
        }
        return;
    }
    if (std::fabs(m2 - m1) <= 0.001f) return;
    xs = (c1 - c2) / (m2 - m1);
    ys = (c1 * m2 - c2 * m1) / (m2 - m1);
    if (x0 < xs && xs < x1) found = 1;
}

std::string CFINDOPTION(std::string_view optionText, std::string_view keyword)
{
    std::string result(std::max<std::size_t>(optionText.size(), 256), ' ');
    std::string_view text = ftn::trimmed(optionText);
    std::string_view key = ftn::trimmed(keyword);
    // Positions below count from 1 as in the option text.
    std::size_t p0 = text.find(key);
    if (key.empty() || p0 == std::string_view::npos) return result;
    std::size_t P = p0 + 1;
    if (P >= optionText.size()) return result;
    std::size_t e0 = optionText.find('=', p0);
    std::size_t s0 = optionText.find('/', p0);
    long E = e0 == std::string_view::npos ? static_cast<long>(P) - 1 : static_cast<long>(e0) + 1;
    long S = s0 == std::string_view::npos ? static_cast<long>(P) - 1 : static_cast<long>(s0) + 1;
    if (S <= E) {
        // No "/" behind the "=": the value runs to the last non-blank character.
        long last = static_cast<long>(ftn::len_trim(optionText));
        if (last < E) last = E;
        S = last + 1;
    }
    if (S - E <= 2) return result;
    std::string value(optionText.substr(static_cast<std::size_t>(E), static_cast<std::size_t>(S - 1 - E)));
    if (!value.empty() && value[0] == '"') {
        std::size_t close = value.find('"', 1);
        if (close == std::string::npos) return result;
        value = value.substr(1, close - 1);
    }
    result.replace(0, std::min(value.size(), result.size()), value.substr(0, result.size()));
    return result;
}

namespace {
// Puts the leading zero before every decimal point that follows the prefix (" " or " -")
// and precedes a digit: " .5" becomes "0.5", " -.5" becomes "-0.5". The lines are mostly
// blanks, so the points are looked for, not the prefix.
void insert_zero(std::span<char> line, std::string_view prefix, std::string_view replacement)
{
    const std::size_t n = line.size();
    const std::size_t k = prefix.size();
    char* const text = line.data();
    for (char* dot = static_cast<char*>(std::memchr(text, '.', n)); dot != nullptr;
         dot = static_cast<char*>(std::memchr(dot + 1, '.', n - std::size_t(dot + 1 - text)))) {
        const std::size_t i = std::size_t(dot - text);
        if (i < k || i + 1 >= n || line[i + 1] < '0' || line[i + 1] > '9') continue;
        if (std::string_view(text + i - k, k) != prefix) continue;
        std::memcpy(text + i - k, replacement.data(), replacement.size());
    }
}
}  // namespace

void DRUZLKOR(std::span<char> line)
{
    insert_zero(line, " ", "0");
    insert_zero(line, " -", "-0");
}

namespace {
std::fenv_t g_caller_env;
bool g_saved = false;
}  // namespace

void SET_RUNTIMEEXCEPTION()
{
    if (!g_saved) {
        std::fegetenv(&g_caller_env);
        g_saved = true;
    }
#if defined(__GLIBC__)
    // Division by zero gives the IEEE result; the other traps stay as they are.
    fedisableexcept(FE_DIVBYZERO);
#endif
}

void restore_runtime_exception()
{
    if (g_saved) {
        std::fesetenv(&g_caller_env);
        g_saved = false;
    }
}

void F_GETENV(std::span<char> name, std::span<char> value)
{
    for (char& c : name) c = static_cast<char>(IGROSS(c));
    // The name ends at a zero byte or at its trailing blanks.
    std::string_view n(name.data(), name.size());
    std::size_t zero = n.find('\0');
    if (zero != std::string_view::npos) n = n.substr(0, zero);
    n = ftn::trimmed(n);
    std::string key(n);
    // Names are compared without regard to case.
    const char* found = nullptr;
    for (char** e = environ; e != nullptr && *e != nullptr && found == nullptr; ++e) {
        std::string_view entry(*e);
        std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos || eq != key.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < eq && same; ++i) same = IGROSS(entry[i]) == IGROSS(key[i]);
        if (same) found = *e + eq + 1;
    }
    std::string_view v = found != nullptr ? std::string_view(found) : std::string_view();
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = i < v.size() ? v[i] : ' ';
        value[i] = static_cast<char>(IGROSS(c));
    }
}

std::string TEMP_(std::string_view fileName)
{
    std::string result(256, ' ');
    std::string base = sys::safe_base_name(ftn::trimmed(fileName));
    if (base.empty()) return result;
    std::string path;
    try {
        path = sys::run_temp_folder();
    } catch (const std::exception& e) {
        // The message names the folder that could not be used ($TMPDIR).
        MELDSTOP(e.what());
    }
    if (path.empty() || path.back() != '/') path += '/';
    path += base;
    if (path.size() > result.size()) return result;  // a cut path would name another file
    result.replace(0, path.size(), path);
    return result;
}
