#include "utilities.h"

#include "reg_settings.h"
#include "system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>

std::pair<std::string, std::string> MakeStringPair(const std::string& first, const std::string& second)
{
    return {first, second};
}

int Sign(int32_t v) { return v < 0 ? -1 : 1; }

double Atan2Int(int y, int x) { return std::atan2(static_cast<double>(y), static_cast<double>(x)); }

double PowInt(int base, int exponent) { return std::pow(static_cast<double>(base), static_cast<double>(exponent)); }

std::string IntToString(int value, int radix)
{
    if (radix < 2 || radix > 36) return {};
    const bool negative = value < 0;
    unsigned long magnitude =
        negative ? 0UL - static_cast<unsigned long>(static_cast<long>(value)) : static_cast<unsigned long>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<unsigned>(radix)]);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
}

bool InRange(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces)
{
    pieces.clear();
    std::string rest = text;
    while (!rest.empty()) {
        const std::size_t at = rest.find(separator);
        if (at == std::string::npos) {
            pieces.push_back(rest);
            return;
        }
        pieces.push_back(rest.substr(0, at));
        rest = rest.substr(at + 1);
        const std::size_t first = rest.find_first_not_of(' ');
        rest = first == std::string::npos ? std::string() : rest.substr(first, rest.find_last_not_of(' ') - first + 1);
    }
}

std::string runtime_class_name(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string GetFileNameExt(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

bool IsDeveloperUser()
{
    const char* user = std::getenv("KVRUSER");
    const std::string name = sys::get_setting_string(CRegSettings::kProgramKey, "DeveloperUser").value_or("");
    if (!user || name.empty()) return false;
    std::string upper = name, capital = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < capital.size(); ++i) {
        const auto c = static_cast<unsigned char>(capital[i]);
        capital[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return user == upper || user == capital;
}
