// Named numeric variables for the formulas of number-or-formula values, in
// chained tables: a table sees the variables of its parent chain.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct CVarRecord {
    std::string m_sName;  // short name: the text after the last backslash
    std::string m_sPath;
    std::string m_sDesc;
    std::string m_sUnit;
    double m_dValue = 0.0;
};

struct CVarEntry {
    int m_nKind = 0;
    std::string m_sText;
};

class CVariableTable {
public:
    CVariableTable() = default;
    virtual ~CVariableTable() = default;
    CVariableTable(const CVariableTable&) = delete;
    CVariableTable& operator=(const CVariableTable&) = delete;

    void RemoveAll();
    void SetVariable(const char* path, const char* description, const char* unit, double value);

    // The parent chain's variables (sorted), then this table's own.
    int ListEntries(std::vector<std::string>& paths, std::vector<std::string>& descriptions,
                    std::vector<std::string>& units, std::vector<double>& values) const;
    // ListEntries, sorted together by the whole line path|desc|unit|value.
    int GetSortedList(std::vector<std::string>& paths, std::vector<std::string>& descriptions,
                      std::vector<std::string>& units, std::vector<double>& values) const;
    // Menu lines "label\t(name=value unit)" and their short names; names
    // already in `names` are left out.
    void GetDisplayList(std::vector<std::string>& lines, std::vector<std::string>& names) const;

    // Rewrites a formula for the evaluator (word operators, decimal comma,
    // blanks around signs, leading zeros of bare decimal points).
    static void PrepareFormula(std::string& formula);
    // Evaluates a formula with every visible variable; false on an error
    // (the reason in m_messages, *result unchanged).
    bool Evaluate(const char* formula, double* result);
    static void SortStrings(std::vector<std::string>& strings, bool ascending);

    // The short name of a path: the text after its last backslash.
    static std::string short_name(const std::string& path);
    // The own variables in short-name order.
    const std::map<std::string, std::unique_ptr<CVarRecord>>& records() const { return m_map; }

    CVariableTable* m_pParent = nullptr;
    std::map<std::string, std::unique_ptr<CVarRecord>> m_map;
    std::vector<CVarEntry> m_messages;
};

// The library's global variable table: the default table of every value.
CVariableTable& global_variable_table();
