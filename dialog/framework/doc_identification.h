// Which module a file belongs to, without opening it as a document: the
// header of a position document (its first 127 characters), the program code
// of an older-format document, and the handlers that bring documents of
// older module schemes up to date when the user asks for it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

// Reads "progname", "modulename" and "version" (behind the first "root")
// from the first 127 characters of the file; the outputs change only when
// the file opens and at least one byte is read. Always true.
bool ReadDocHeader(const std::string& fileName, std::string& programCode, std::string& moduleCode,
                   std::string* version = nullptr);
// The value of name="..." in text: it starts two characters after the name
// and runs to the next double quote; "" when absent or unterminated.
std::string GetHeaderAttr(const std::string& text, const std::string& name);
// The "KV-XXXX" code of the first line of an older-format document ("" when
// none or the file does not open).
std::string ReadClassicProgramCode(const std::string& fileName);
// The extension of a file name without its point, in lower case ("" when
// there is none).
std::string GetExtension(const std::string& fileName);

// Brings a document of an older module scheme up to date.
class DocUpgradeHandler {
public:
    virtual ~DocUpgradeHandler() = default;
    // True when the document was changed and saved.
    virtual bool Upgrade(const std::string& fileName) = 0;
    std::string version;  // of the document being upgraded
};

// Sets the root's "modulename" (and, when the flag is set, "info" >
// "bModularisieren" to 1) and saves the document in place (atomically).
class SetModuleNameHandler : public DocUpgradeHandler {
public:
    SetModuleNameHandler(std::string moduleName, bool setModularFlag)
        : m_module(std::move(moduleName)), m_modular(setModularFlag)
    {
    }
    bool Upgrade(const std::string& fileName) override;

private:
    std::string m_module;
    bool m_modular;
};

// Splits one position into two documents (the old name with a suffix, each
// with its own module code); the file read is deleted only after both new
// files were saved and read back with their new module codes.
class SplitDocumentHandler : public DocUpgradeHandler {
public:
    SplitDocumentHandler(std::string suffix1, std::string module1, std::string suffix2, std::string module2)
        : m_suffix{std::move(suffix1), std::move(suffix2)}, m_module{std::move(module1), std::move(module2)}
    {
    }
    bool Upgrade(const std::string& fileName) override;

private:
    std::string m_suffix[2], m_module[2];
};

// The handlers by program code + module code. This installation knows no
// older module schemes, so the table starts empty; rows are added by code.
class DocUpgradeTable {
public:
    static DocUpgradeTable& instance();
    void Add(const std::string& key, std::unique_ptr<DocUpgradeHandler> handler);
    void Clear() { m_handlers.clear(); }
    bool has_handler(const std::string& programCode, const std::string& moduleCode) const;
    // True when a handler exists for the key; it then runs on the file.
    bool Upgrade(const std::string& fileName, const std::string& programCode, const std::string& moduleCode,
                 const std::string& version);

private:
    std::map<std::string, std::unique_ptr<DocUpgradeHandler>> m_handlers;
};
