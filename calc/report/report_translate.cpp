// Localisation of report texts: the report section derived from the
// document header (the translation itself: calc/frame/text_translation.cpp).
#include <cstring>
#include <span>
#include <string>

#include "kvrdom.h"
#include "report.h"
#include "report_internal.h"
#include "textutil.h"

namespace {

// Program code, module variant and section suffix of the suite's modules
// whose report texts have their own section.
struct ModuleRow {
    const char* program;
    const char* variant;
    const char* suffix;
};
const ModuleRow kModules[] = {
    {"LINTR", "B1", "LintrB"},
    {"LINTR", "B2", "LintrB"},
    {"LINTR", "B3", "LintrB"},
};

}  // namespace

void CALCRTF_NAMELOCFILE(int document)
{
    if (ICHAR_LEN(std::string_view(RTFEINSTELLUNGEN.section, sizeof RTFEINSTELLUNGEN.section)) > 0) return;
    int root = ID_GETROOTELEMENT(document);
    std::string program = SD_GETSTRING(root, "progname");
    std::string module = SD_GETSTRING(root, "modulename");
    program.resize(static_cast<size_t>(ICHAR_LEN(program)));
    module.resize(static_cast<size_t>(ICHAR_LEN(module)));
    char name[512];
    ID_LOCGETFILENAME(program.data(), static_cast<int>(program.size()), module.data(), static_cast<int>(module.size()),
                      name, static_cast<int>(sizeof name));
    fill_blank_padded(RTFEINSTELLUNGEN.section, static_cast<int>(sizeof RTFEINSTELLUNGEN.section), name,
                      trimmed_length(name, static_cast<int>(sizeof name)));
}

int ID_LOCGETFILENAME(char* progname, int progname_len, char* modulename, int modulename_len, char* name, int name_len)
{
    std::string section = trimmed_string(progname, progname_len) + trimmed_string(modulename, modulename_len);
    GROSS(std::span<char>(progname, static_cast<size_t>(progname_len)));
    GROSS(std::span<char>(modulename, static_cast<size_t>(modulename_len)));
    std::string program = trimmed_string(progname, progname_len);
    std::string module = trimmed_string(modulename, modulename_len);
    for (const ModuleRow& row : kModules)
        if (program == row.program && module == row.variant) section = row.suffix;
    section = "vektra_o_" + section;
    fill_blank_padded(name, name_len, section.data(), static_cast<int>(section.size()));
    return trimmed_length(name, name_len);
}
