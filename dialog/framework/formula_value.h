// A number or a formula text with the number of its last evaluation: the
// type of every numeric input of the dialog library.
#pragma once

#include "variable_table.h"

#include <cstdint>
#include <string>

// The shortest text that reads back as the same double ("2.5", "1234567",
// "0.1"); the form in which numbers are shown and read back.
std::string format_number(double value);

class CFormulaValue {
public:
    // Marks a value missing from a document.
    static constexpr double kNotSet = -99382822.0;

    CFormulaValue();
    CFormulaValue(const CFormulaValue& other) = default;
    CFormulaValue(double value);  // NOLINT: a number converts freely
    explicit CFormulaValue(const char* formula);
    virtual ~CFormulaValue() = default;

    CFormulaValue& operator=(const CFormulaValue& other) = default;
    CFormulaValue& operator=(double value);
    CFormulaValue& operator=(int value);
    void Reset();
    // Number or formula from a typed text. Returns false when the text is a
    // formula that could not be evaluated (the reason stands in the variable
    // table's messages); the value then holds the text as a formula.
    bool SetText(const char* text);

    double GetValue();
    std::string GetText() const;
    // The stored formula text, empty for a plain number.
    const std::string& GetFormulaText() const { return m_sFormula; }
    bool is_number() const { return m_bIsNumber != 0; }

    double operator+(const CFormulaValue& b);
    double operator+(double d);
    double operator-(const CFormulaValue& b);
    double operator-(double d);
    double operator*(double d);
    double operator/(double d);
    CFormulaValue& operator-=(double d);
    CFormulaValue& operator*=(double d);

    int operator==(double d);
    int operator!=(double d);
    int operator<(double d);
    int operator<=(double d);
    int operator>(double d);
    int operator>=(double d);
    int operator<(const CFormulaValue& b);
    int operator>(const CFormulaValue& b);
    int operator>=(const CFormulaValue& b);
    int operator<(int i);
    int operator<=(int i);
    int operator>(int i);

    void WriteToDocElement(int32_t element, const char* name);
    void ReadFromDocElement(int32_t element, const char* name);
    static void WriteToDoc(int32_t element, const char* name, CFormulaValue& value);
    static CFormulaValue ReadFromDoc(int32_t element, const char* name);
    static CFormulaValue ReadFromDocDefault(int32_t element, const char* name, CFormulaValue dflt, bool bKeepZero);

    int m_bIsNumber = 1;
    std::string m_sFormula;
    double m_dValue = 0.0;
    CVariableTable* m_pVarTable;
};
