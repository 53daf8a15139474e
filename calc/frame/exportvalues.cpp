// Export values: one value into the "folder"/"value" tree below a parent element.
#include "exportvalues.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ftnrt.h"
#include "kvdom.h"

namespace {

// Longest text an export value keeps (description, variable name, unit, folder name).
constexpr std::size_t max_text = 255;

// A text as the document takes it: trailing blanks removed, cut to 255
// characters, code page 1252 to UTF-8.  Plain ASCII, which the two code pages
// write alike, is copied onto the stack; only other texts are converted.
class ExportText {
public:
    explicit ExportText(std::string_view text)
    {
        std::string_view t = ftn::trimmed(text);
        t = t.substr(0, std::min(t.size(), max_text));
        if (std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            std::memcpy(ascii_, t.data(), t.size());
            ascii_[t.size()] = '\0';
            text_ = ascii_;
        } else {
            converted_ = ftn::cp1252_to_utf8(t);
            text_ = converted_.c_str();
        }
    }
    ExportText(const ExportText&) = delete;
    ExportText& operator=(const ExportText&) = delete;
    const char* c_str() const { return text_; }

private:
    char ascii_[max_text + 1];
    std::string converted_;
    const char* text_ = ascii_;
};

// The folder below element that path names, made where missing; every
// folder carries its name as "desc".  The text after the last backslash
// names no folder.  made (when given) tells whether the last folder was new.
int32_t folder_of(int32_t element, const char* path, bool* made)
{
    std::string_view rest = path != nullptr ? path : "";
    int32_t parent = element;
    if (made) *made = false;
    for (std::size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
        const std::string component(rest.substr(0, slash));
        rest.remove_prefix(slash + 1);
        const int32_t found = KVDOM_FindFirstChildWithAttr(parent, "desc", component.c_str());
        if (made) *made = found <= 0;
        parent = found > 0 ? found : KVDOM_AddChildElement(parent, "folder");
        KVDOM_SetString(parent, "desc", component.c_str());
    }
    return parent;
}

// The attributes of a value element, in their order.
void SetValue(int32_t v, const char* desc, const char* varName, double value, const char* unit)
{
    KVDOM_SetString(v, "desc", desc);
    KVDOM_SetString(v, "varName", varName != nullptr ? varName : "");
    KVDOM_SetDouble(v, "val", value);
    KVDOM_SetString(v, "unit", unit != nullptr ? unit : "");
}

// The value of that description in folder, made where missing.
void write_value(int32_t folder, const char* description, const char* varName, double value, const char* unit)
{
    const char* desc = description != nullptr ? description : "";
    int32_t v = KVDOM_FindFirstChildWithAttr(folder, "desc", desc);
    if (v <= 0) v = KVDOM_AddChildElement(folder, "value");
    SetValue(v, desc, varName, value, unit);
}

}  // namespace

void CREATEEXPORTF(int32_t element, std::string_view path, std::string_view description, std::string_view varName,
                   float value, std::string_view unit)
{
    write_export_value(export_folder(element, path), description, varName, value, unit);
}

int32_t export_folder(int32_t element, std::string_view path, bool* made)
{
    return folder_of(element, ExportText(path).c_str(), made);
}

void write_export_value(int32_t folder, std::string_view description, std::string_view varName, float value,
                        std::string_view unit)
{
    write_value(folder, ExportText(description).c_str(), ExportText(varName).c_str(), static_cast<double>(value),
                ExportText(unit).c_str());
}

void add_export_value(int32_t folder, std::string_view description, std::string_view varName, float value,
                      std::string_view unit)
{
    SetValue(KVDOM_AddChildElement(folder, "value"), ExportText(description).c_str(), ExportText(varName).c_str(),
             static_cast<double>(value), ExportText(unit).c_str());
}

void ExportValue_WriteF(int32_t element, const char* path, const char* description, const char* varName, float value,
                        const char* unit)
{
    ExportValue_Write(element, path, description, varName, static_cast<double>(value), unit);
}

void ExportValue_Write(int32_t element, const char* path, const char* description, const char* varName, double value,
                       const char* unit)
{
    write_value(folder_of(element, path, nullptr), description, varName, value, unit);
}
