#include "calc_dll.h"

#include "dlg_services.h"
#include "system.h"
#include "textlator.h"

#include <map>
#include <strings.h>

namespace {

std::map<std::string, CCalcDLL::Entry>& host_entries()
{
    static std::map<std::string, CCalcDLL::Entry> entries;
    return entries;
}

std::string Format(const char* format, const std::string& a, const std::string& b = {})
{
    char text[1024];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

const char* Translate(const char* text) { return LOC_Translate("KVR Eingabe", "vektra_i_common", "CalcDLL", text); }

}  // namespace

void CCalcDLL::register_host_entry(const std::string& name, Entry entry)
{
    if (entry)
        host_entries()[name] = entry;
    else
        host_entries().erase(name);
}

CCalcDLL::CCalcDLL(const char* libraryName, const char* entryName)
{
    const std::string library = libraryName ? libraryName : "";
    const std::string entry = entryName ? entryName : "";
    if (strcasecmp(library.c_str(), kHostProgram) == 0) {
        // An entry of the host program is found by its name, never by an
        // address text from the module description.
        const auto it = host_entries().find(entry);
        if (it != host_entries().end())
            m_pfnEntry = it->second;
        else
            dlg_message_box(
                Format(Translate("Die Funktion '%s' in der dll '%s' wurde nicht gefunden!"), entry, library));
        return;
    }
    std::string error;
    m_hModule = sys::load_library_by_name(library.c_str(), &error);
    if (m_hModule == nullptr) {
        dlg_message_box(Format(Translate("Die dll '%s' wurde nicht gefunden!"), library));
        return;
    }
    m_pfnEntry = reinterpret_cast<Entry>(sys::find_symbol(m_hModule, entry.c_str()));
    if (m_pfnEntry == nullptr)
        dlg_message_box(Format(Translate("Die Funktion '%s' in der dll '%s' wurde nicht gefunden!"), entry, library));
}

CCalcDLL::~CCalcDLL()
{
    if (m_hModule) sys::FreeLibrary(m_hModule);
}

bool CCalcDLL::Call(int32_t hDoc, int32_t flag)
{
    if (m_pfnEntry == nullptr) {
        dlg_message_box(Translate("Fehler beim Aufruf der Berechnungsroutine.\nPosition kann nicht gerechnet werden!"));
        return false;
    }
    try {
        m_pfnEntry(hDoc, flag);
        return true;
    } catch (...) {
        dlg_message_box(Translate("Fehler in der Rechenroutine."));
        return false;
    }
}
