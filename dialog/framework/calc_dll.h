// Binder of one calculation or report entry: loads a library by name from
// the installation folder (an absolute path, never a search path), looks its
// entry up by name and calls it with (document, flag).
#pragma once

#include <cstdint>
#include <string>

class CCalcDLL {
public:
    using Entry = void (*)(int32_t document, int32_t flag);

    CCalcDLL(const char* libraryName, const char* entryName);
    virtual ~CCalcDLL();
    CCalcDLL(const CCalcDLL&) = delete;
    CCalcDLL& operator=(const CCalcDLL&) = delete;

    // True when the entry returned normally.
    bool Call(int32_t hDoc, int32_t flag);

    // Entries the host program provides itself, registered by name (the
    // module database names them with the host program as library).
    static void register_host_entry(const std::string& name, Entry entry);
    static constexpr const char* kHostProgram = "vektra2005.exe";

    void* m_hModule = nullptr;
    Entry m_pfnEntry = nullptr;
};
