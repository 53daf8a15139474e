#include "kvmate.h"

#include "kvdom.h"
#include "system.h"

#include <charconv>

namespace kvmate {

namespace {

std::string Folder(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

int32_t FindNamed(int32_t parent, const char* element, const std::string& name)
{
    for (int32_t c = KVDOM_FindFirstChild(parent, element); c; c = KVDOM_FindNextChild(c, element))
        if (kvdom::GetString(c, "Name") == name) return c;
    return 0;
}

std::string ValueText(int32_t element, const char* name)
{
    if (KVDOM_GetType(element, name) == KVDOM_TYPE_DOUBLE) {
        char text[64];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, KVDOM_GetDouble(element, name));
        return ec == std::errc() ? std::string(text, end) : std::string();
    }
    return kvdom::GetString(element, name);
}

void Collect(const std::string& file, const std::string& type, const std::string& category, const std::string& norm,
             std::vector<Object>& out)
{
    const int32_t doc = KVDOM_OpenDoc(file.c_str());
    if (doc == 0) return;
    const int32_t t = FindNamed(KVDOM_GetRootElement(doc), "Typ", type);
    const int32_t c = t ? FindNamed(t, "Kategorie", category) : 0;
    const int32_t n = c ? FindNamed(c, "Norm", norm) : 0;
    for (int32_t o = n ? KVDOM_FindFirstChild(n, "Objekt") : 0; o; o = KVDOM_FindNextChild(o, "Objekt")) {
        Object object;
        object.name = kvdom::GetString(o, "Name");
        object.priority = KVDOM_GetIntWithDefault(o, "Prioritaet", -1, 1);
        for (int32_t p = KVDOM_FindFirstChild(o, "Eigenschaft"); p; p = KVDOM_FindNextChild(p, "Eigenschaft"))
            object.properties.emplace_back(kvdom::GetString(p, "Kurzname"), ValueText(p, "Wert01"));
        out.push_back(std::move(object));
    }
    KVDOM_CloseDoc(doc);
}

}  // namespace

std::string StandardDatabasePath() { return sys::InstallationFolder() + "/mate/KVMate.kvx"; }

std::string UserDatabasePath() { return Folder(sys::SettingsPath()) + "/KVMateUser.kvx"; }

std::vector<Object> Objects(const std::string& type, const std::string& category, const std::string& norm)
{
    std::vector<Object> out;
    Collect(StandardDatabasePath(), type, category, norm, out);
    Collect(UserDatabasePath(), type, category, norm, out);
    return out;
}

}  // namespace kvmate
