// Export values: one value into the "folder"/"value" tree below a parent element.
#include "exportvalues.h"

#include <string>

#include "ftnrt.h"
#include "kvdom.h"

namespace {

// Trailing blanks removed, cut to 255 characters, code page 1252 to UTF-8.
std::string ExportText(std::string_view text)
{
    std::string_view t = ftn::trimmed(text);
    return ftn::cp1252_to_utf8(t.substr(0, std::min<std::size_t>(t.size(), 255)));
}

int32_t FindOrAdd(int32_t parent, const char* desc, const char* elementName)
{
    int32_t e = KVDOM_FindFirstChildWithAttr(parent, "desc", desc);
    if (e <= 0) e = KVDOM_AddChildElement(parent, elementName);
    return e;
}

// The folder below element that path names, made where missing; every
// folder carries its name as "desc".  The text after the last backslash
// names no folder.
int32_t FolderOf(int32_t element, const char* path)
{
    std::string_view rest = path != nullptr ? path : "";
    int32_t parent = element;
    for (std::size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
        const std::string component(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        parent = FindOrAdd(parent, component.c_str(), "folder");
        KVDOM_SetString(parent, "desc", component.c_str());
    }
    return parent;
}

// The value of that description in folder, made where missing.
void WriteValue(int32_t folder, const char* description, const char* varName, double value, const char* unit)
{
    const char* desc = description != nullptr ? description : "";
    int32_t v = FindOrAdd(folder, desc, "value");
    KVDOM_SetString(v, "desc", desc);
    KVDOM_SetString(v, "varName", varName != nullptr ? varName : "");
    KVDOM_SetDouble(v, "val", value);
    KVDOM_SetString(v, "unit", unit != nullptr ? unit : "");
}

}  // namespace

void CREATEEXPORTF(int32_t element, std::string_view path, std::string_view description, std::string_view varName,
                   float value, std::string_view unit)
{
    write_export_value(export_folder(element, path), description, varName, value, unit);
}

int32_t export_folder(int32_t element, std::string_view path) { return FolderOf(element, ExportText(path).c_str()); }

void write_export_value(int32_t folder, std::string_view description, std::string_view varName, float value,
                        std::string_view unit)
{
    WriteValue(folder, ExportText(description).c_str(), ExportText(varName).c_str(), static_cast<double>(value),
               ExportText(unit).c_str());
}

void ExportValue_WriteF(int32_t element, const char* path, const char* description, const char* varName, float value,
                        const char* unit)
{
    ExportValue_Write(element, path, description, varName, static_cast<double>(value), unit);
}

void ExportValue_Write(int32_t element, const char* path, const char* description, const char* varName, double value,
                       const char* unit)
{
    WriteValue(FolderOf(element, path), description, varName, value, unit);
}
