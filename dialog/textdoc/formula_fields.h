// Formula fields of a sheet: every run of text in the formula colour. A
// field defines a variable, evaluates an expression and writes its value
// into the text, sums earlier values, checks a value against a limit,
// describes a choice of bars, or calls a function of the script session.
#pragma once

#include "rtf_pages.h"

#include <cstdint>
#include <string>
#include <vector>

class CVariableTable;

class FormulaField {
public:
    virtual ~FormulaField() = default;

    int kind = 0;  // 0 no form, 1 number, 2 name = value, 3 expression = value, 4 name = expression = value
    std::string rtf;
    long start = -1, end = -1;
    long valuePos = -1, valueLen = -1;
    std::vector<int32_t> runs;
    std::string plain;
    std::string name;
    std::string expr;
    std::string valueText;
    std::string unit;
    int decimals = 2;
    int arialFont = -1, symbolFont = -1;
    int errorCode = 0;
    std::string errorText;
    int inSumRange = 0;
};

using FormulaFieldList = std::vector<FormulaField>;

void CalcRtfFormulas(CRtfPages& pages, uint32_t colour, FormulaFieldList& fields, int session,
                     CVariableTable* parentTable, CVariableTable* table);
void FindFormulaFields(const CRtfPages& pages, FormulaFieldList& fields, uint32_t colour);
int ClassifyFormulaField(FormulaField& field);
void EvaluateFormulaField(FormulaFieldList& fields, int index, int session, CVariableTable& table);
void SubstituteResults(FormulaFieldList& fields, int index, int session, CVariableTable& table);
void WriteBackFields(CRtfPages& pages, const FormulaFieldList& fields);

// Scanners: on success the text becomes the part found.
void ScanCharRun(std::string& text, int charClass, bool fromEnd);
bool ExtractExpression(std::string& text);
bool IsVariableName(std::string& text);
bool IsNumberText(std::string& text);
bool ExtractLeadingNumber(std::string& text);
int CountDecimals(const std::string& text);
