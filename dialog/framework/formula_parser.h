// The formula evaluator: a tokenizer and a recursive-descent interpreter that
// computes the value of one formula while it reads it, over a map of
// variables filled by the variable table.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// An evaluation that ended; what() carries its text.
class CFormulaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CFormulaParser {
public:
    // Token kinds besides the character codes of ! ( ) * + - / ; < = > ^.
    enum Token : int {
        TOK_NONE = 0,
        TOK_NAME = 1,
        TOK_NUMBER = 2,
        TOK_END = 3,
        TOK_LE = 63,
        TOK_GE = 64,
        TOK_EQ = 65,
        TOK_NE = 66,
        TOK_AND = 67,
        TOK_OR = 68,
        TOK_ADD_ASSIGN = 69,
        TOK_SUB_ASSIGN = 70,
        TOK_MUL_ASSIGN = 71,
        TOK_DIV_ASSIGN = 72,
    };

    // Message kinds (the kinds of CVarEntry).
    enum MessageKind : int {
        MSG_OVERWRITTEN = 1,
        MSG_NUMBER = 4,
        MSG_CHARACTER = 8,
        MSG_FUNCTION = 16,
        MSG_UNDEFINED = 32,
        MSG_DIVISION = 64,
        MSG_SYMBOL = 128,
        MSG_TRAILING = 256,
        MSG_EXPECTED = 512,
    };

    // Deepest nesting of parentheses, signs, negations, function arguments
    // and assignments a formula may hold: the evaluator descends once per
    // level, so a deeper formula is refused before it can exhaust the stack.
    static constexpr int kMaxDepth = 256;

    explicit CFormulaParser(std::string formula);

    // Evaluates the whole formula; throws CFormulaError when it ends with an
    // error. The recorded messages stay readable in both cases.
    double EvaluateAll();

    std::string m_sSource;
    std::size_t m_pCursor = 0;      // reading position in m_sSource
    std::size_t m_pTokenStart = 0;  // start of the current token
    int m_nToken = TOK_NONE;
    std::string m_sToken;
    double m_dNumber = 0.0;
    std::vector<std::string> m_msgTexts;
    std::vector<int> m_msgKinds;
    std::map<std::string, double> m_vars;
    int m_nDepth = 0;  // current nesting while evaluating
    // Asked for a name m_vars does not hold (its value into the double; false
    // when it knows none): the variables are looked up as the formula names
    // them, not all entered before.
    std::function<bool(const std::string&, double&)> m_lookup;

    // The angle unit of the trigonometric functions: 0 radians, 1 degrees,
    // 2 gon; -1 until first read from the settings ("angleUnit").
    static int angle_unit();
    static void set_angle_unit(int unit);  // for a settings change and tests

private:
    void NextToken();
    double StatementList();
    double Logical();
    double Comparison();
    double Sum();
    double Term();
    double Power();
    double Primary();
    double function_call(const std::string& name);
    double variable_value(const std::string& name);
    [[noreturn]] void fail(const std::string& text, int kind);
};
