// The checks not met and the combinations named, as the run notes them.
#include "check_verdicts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Far above the situations a beam can have: a number beyond is no situation.
constexpr int32_t kMostSituations = 1 << 16;

std::vector<std::string> g_failed;
std::vector<bool> g_cited;  // index: situation
std::vector<std::string> g_made;
std::vector<std::pair<std::string, std::string>> g_not_made;

}  // namespace

void note_failed_check(std::string_view what)
{
    if (std::find(g_failed.begin(), g_failed.end(), what) == g_failed.end()) g_failed.emplace_back(what);
}

int failed_check_count() { return static_cast<int>(g_failed.size()); }

const std::vector<std::string>& failed_checks() { return g_failed; }

std::string failed_check_summary()
{
    std::string out;
    for (const std::string& f : g_failed) out += (out.empty() ? "" : "; ") + f;
    return out;
}

void reset_failed_checks()
{
    g_failed.clear();
    g_made.clear();
    g_not_made.clear();
}

void note_check_made(std::string_view name)
{
    const bool not_made =
        std::any_of(g_not_made.begin(), g_not_made.end(), [&](const auto& c) { return c.first == name; });
    if (!not_made && std::find(g_made.begin(), g_made.end(), name) == g_made.end()) g_made.emplace_back(name);
}

void note_check_not_made(std::string_view name, std::string_view reason)
{
    g_made.erase(std::remove(g_made.begin(), g_made.end(), name), g_made.end());
    if (std::none_of(g_not_made.begin(), g_not_made.end(), [&](const auto& c) { return c.first == name; }))
        g_not_made.emplace_back(name, reason);
}

const std::vector<std::string>& checks_made() { return g_made; }

const std::vector<std::pair<std::string, std::string>>& checks_not_made() { return g_not_made; }

void note_cited_combination(int32_t situation)
{
    if (situation < 1 || situation > kMostSituations) return;
    if (g_cited.size() <= std::size_t(situation)) g_cited.resize(std::size_t(situation) + 1, false);
    g_cited[std::size_t(situation)] = true;
}

bool combination_cited(int32_t situation)
{
    return situation >= 1 && std::size_t(situation) < g_cited.size() && g_cited[std::size_t(situation)];
}

bool any_combination_cited() { return std::find(g_cited.begin(), g_cited.end(), true) != g_cited.end(); }

void reset_cited_combinations() { g_cited.clear(); }

char* drop_sign_of_zero(char* first, std::size_t width)
{
    // Most values have no sign: a search for it answers those.
    auto* minus = static_cast<char*>(memrchr(first, '-', width));
    if (minus == nullptr || std::any_of(first, first + width, [](char ch) { return ch >= '1' && ch <= '9'; }))
        return nullptr;
    *minus = ' ';
    return minus;
}

std::string verdict_number(double value, int decimals)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (n > 0 && drop_sign_of_zero(text, std::min<std::size_t>(std::size_t(n), sizeof text - 1)) == text)
        return text + 1;
    return text;
}
