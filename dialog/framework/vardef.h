// The position's variable definitions ("vardef"): named variables, unnamed
// calculations, titles, texts, pictures, sketches, values taken over from
// other positions and table sums, evaluated row by row.
#pragma once

#include "formula_value.h"
#include "lu_data.h"
#include "variable_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRichTextPart;

class CVarDefEntry {
public:
    enum Type { Variable = 0, Title = 1, Expression = 2, Text = 3, Picture = 4, Metafile = 5, Import = 6, Value = 7 };

    virtual ~CVarDefEntry() = default;
    virtual void Assign(const CVarDefEntry&) {}
    virtual void ReadData(int32_t element);
    virtual void WriteData(int32_t element);
    virtual std::string GetImportError() const { return {}; }

    static std::unique_ptr<CVarDefEntry> Create(int type);

    int type = -1;
    int format = 0;
    int digits = 2;
    int textHeight = 0;
};

class CVarDefVariable : public CVarDefEntry {
public:
    CVarDefVariable() { type = Variable; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string desc, varName, unit;
    CFormulaValue val;
    CVariableTable varTable;
    int bExported = 0;
};

class CVarDefTitle : public CVarDefEntry {
public:
    CVarDefTitle() { type = Title; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string title;
};

class CVarDefExpression : public CVarDefEntry {
public:
    CVarDefExpression() { type = Expression; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string desc, unit;
    CFormulaValue val;
};

class CVarDefText : public CVarDefEntry {
public:
    CVarDefText() { type = Text; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string text;
};

class CVarDefPicture : public CVarDefEntry {
public:
    CVarDefPicture() { type = Picture; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string fileName;
    std::vector<unsigned char> buffer;
    double dWidth = 0.0, dHeight = 0.0;
};

class CVarDefMetafile : public CVarDefEntry {
public:
    CVarDefMetafile() { type = Metafile; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::vector<unsigned char> buffer;
    double dWidth = 0.0, dHeight = 0.0;
};

class CVarDefImport : public CVarDefEntry {
public:
    CVarDefImport() { type = Import; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string GetImportError() const override { return record.statusText; }
    // The name under which the value is known: the path up to its last
    // backslash followed by varName.
    std::string full_name() const;
    ImportData record;
};

class CVarDefValue : public CVarDefEntry {
public:
    CVarDefValue() { type = Value; }
    void Assign(const CVarDefEntry& other) override;
    void ReadData(int32_t element) override;
    void WriteData(int32_t element) override;
    std::string desc, varName, unit;
    int bExported = 0;
    double val = 0.0;
    CVariableTable varTable;
};

// The window that lists the takeovers whose source has gone (one line each)
// and lets the user drop them: true after OK, with the lines of the takeovers
// to drop emptied. The load layer installs it (the framework lies below it);
// without one, the lines are only reported in a message box.
using LostImportsPrompt = std::function<bool(std::vector<std::string>& lines)>;
void set_lost_imports_prompt(LostImportsPrompt prompt);

class CVarDef {
public:
    CVarDef();
    virtual ~CVarDef() = default;
    CVarDef(const CVarDef&) = delete;
    CVarDef& operator=(const CVarDef&) = delete;

    void Clear();
    void SetSize(int n);
    void SetEntryType(int index, int type);
    int GetSize() const { return static_cast<int>(entries.size()); }
    CVarDefEntry* get_at(int index) const;

    void ReadData(int32_t inputElement);
    void WriteData(int32_t inputElement);
    void Update();
    void FillVarTable();
    void GetVariableList(std::vector<std::string>& names, std::vector<std::string>& descriptions,
                         std::vector<std::string>& units, std::vector<double>& values, bool exportedOnly);
    void GetImports(std::vector<ImportData>& imports) const;

    // Report and exports.
    void WriteExports(int32_t exportsElement);
    // Writes the rows as RTF (form 0 report, else pre-text); false when the
    // file could not be written.
    bool WriteRtf(const std::string& fileName, int form);
    void ConvertToETex(CRichTextPart& eTex, const std::string& documentFileName);
    static std::string FormatText(const std::string& text, int format, int height);

    std::vector<std::unique_ptr<CVarDefEntry>> entries;
    int bPageBreak = 0;
    int lostImportsShown = 0;
    CVariableTable varTable;
    CRichTextPart* m_pETex = nullptr;

private:
    void read_old_form(int32_t element);
};

// The cross-sections' typed value list.
class CValueList {
public:
    void ReadData(int32_t element);
    void WriteData(int32_t element);
    int type = 0;
    CFormulaValue x, l;
    std::string desc;
    std::vector<CFormulaValue> values;
};
