// Exception of the calculation library's classes, and calls into libraries by name.
#include "c1exception.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "system.h"

C1Exception::C1Exception(const std::string& message_) { Set(message_, 1, "", ""); }
C1Exception::C1Exception(const std::string& message_, const std::string& context_) { Set(message_, 1, context_, ""); }
C1Exception::C1Exception(const std::string& message_, const std::string& context_, const std::string& marker)
{
    Set(message_, 1, context_, marker);
}

void C1Exception::Set(const std::string& message_, int32_t code_, const std::string& context_,
                      const std::string& marker)
{
    std::string lower = marker;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool debug = lower.find("debug") != std::string::npos;
    message = message_;
    context = context_;
    detail.clear();
    code = debug ? -code_ : code_;
}

void C1Exception_ThrowIfNot(bool value, const char* message, const char* context)
{
    if (!value) throw C1Exception(message != nullptr ? message : "", context != nullptr ? context : "");
}

void C1Exception_ThrowIf(bool value, const char* message, const char* context)
{
    if (value) throw C1Exception(message != nullptr ? message : "", context != nullptr ? context : "");
}

namespace {
std::string Format(const char* pattern, const std::string& a, const std::string& b = {})
{
    int n = std::snprintf(nullptr, 0, pattern, a.c_str(), b.c_str());
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, a.c_str(), b.c_str());
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}
}  // namespace

void Dll_CallByName(const char* library, const char* function, int32_t argument, uint8_t flag)
{
    const std::string lib = library != nullptr ? library : "";
    const std::string fn = function != nullptr ? function : "";
    // By name from the installation folder only, never through a search path.
    void* handle = sys::load_library_by_name(lib.c_str());
    void* address = handle != nullptr ? sys::find_symbol(handle, fn.c_str()) : nullptr;
    if (handle == nullptr) throw C1Exception(Format("Die dll '%s' wurde nicht gefunden!", lib));
    if (address == nullptr)
        throw C1Exception(Format("Die Funktion '%s' in der dll '%s' wurde nicht gefunden!", fn, lib));
    using Entry = void (*)(int32_t, int32_t);
    Entry entry = reinterpret_cast<Entry>(address);
    try {
        entry(argument, static_cast<int32_t>(flag));
    } catch (...) {
        throw C1Exception(
            Format("Die Funktion %s in der dll %s wird nicht korrekt ausgef\xfc"
                   "hrt",
                   fn, lib));
    }
    // The library stays loaded for the rest of the process.
}

void Dll_CallRF_CreateRTF(const char* library, int32_t element, int32_t flag)
{
    Dll_CallByName(library, "RF_CreateRTF", element, flag != 0 ? 1 : 0);
}
