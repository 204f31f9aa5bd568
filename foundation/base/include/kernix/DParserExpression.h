#pragma once

// The evaluator of the formula language: arithmetic with percentages,
// comparisons, texts, and logical and mathematical functions with Italian names.
//
// It is a recursive-descent evaluator whose every level is a virtual function,
// so that the formula parsers of the modules derive from it: statement keywords
// go in an override of Parser, names that stand for values (references, codes,
// further functions) in overrides of Primario or Function, using the protected
// helpers and raising errors with Fail and the codes below.
//
// Nesting (parentheses, function arguments, chains of powers) is limited to
// maxDepth levels, so that no formula can exhaust the stack; deeper formulas end
// in the error errorDepth.

#include <kernix/DException.h>
#include <kernix/DParserToken.h>
#include <kernix/kernix_export.h>

#include <QString>

#include <functional>

class KERNIX_EXPORT DParserException : public DException
{
public:
    DParserException(unsigned char error, const QChar* token, int length);
    DParserException(unsigned char error, const QString& token);
    ~DParserException() override;

    unsigned char GetError() const { return m_nError; }
    const QString& GetToken() const { return m_strToken; }

    // The label of the code, a line break (CR LF) and the token in double quotes.
    QString GetErrorMessage() const override;
    // The same in code page 1252 into a buffer, cut to its size less one and
    // terminated; false when the size is 0 or the code is unknown.
    bool GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext = nullptr) const;

    // The short spreadsheet-style label of an error code ("#VALORE!", ...); empty
    // for an unknown code.
    static QString GetLabel(unsigned char error);

private:
    unsigned char m_nError;
    QString m_strToken;
};

class KERNIX_EXPORT DParserExpression
{
public:
    enum Error : unsigned char {
        errorValue = 0, // "#VALORE!": an operand that must be a number is not one
        errorDivZero = 1, // "#DIV/0!"
        errorName = 2, // "#NOME?": an expected sign is missing, or text is left over
        errorNotAvailable = 3, // "#N/D": for the formula parsers of the modules
        errorNum = 4, // "#NUM!": a result that is not finite
        errorDepth = 5, // the formula is nested too deeply
    };

    enum Attrib : unsigned {
        attribAndAll = 1,
        attribOrAll = 2,
        attribSyntaxCheck = 4, // parse only: nothing computed, converted or tested
    };

    static constexpr int maxDepth = 200;

    DParserExpression();
    DParserExpression(const DParserExpression& other);
    DParserExpression& operator=(const DParserExpression& other);
    virtual ~DParserExpression();

    // Evaluates the formula into the result. On a formula error the result becomes
    // kind 2 with the error code and the DParserException is raised again.
    virtual void Evaluate(const DParserString& formula, DParserResult& result);
    // Starts the tokenizer on the formula and, when the result holds a text, reads
    // it as a number or a date. Raises nothing.
    virtual void EvaluateResult(const DParserString& formula, DParserResult& result);

    void SetAttrib(unsigned attrib) { m_nAttrib = attrib; }
    unsigned GetAttrib() const { return m_nAttrib; }
    // Non-zero sets the syntax check (with both "all" bits); zero clears it only.
    void SetSyntaxCheck(int check);
    bool IsSyntaxCheck() const { return (m_nAttrib & attribSyntaxCheck) != 0; }

    // The neutral form of the formula just read.
    QString GetConvert() const { return m_token.GetConvert(); }
    // The formula just read as the user sees it, without thousands separators.
    QString GetInputThousandChanged() const;
    // 0 when no number of the formula just read had a thousands separator;
    // otherwise asks the user whether to take the formula without them: 1 yes,
    // 2 no.
    int CheckInputThousand();

    // How CheckInputThousand asks; a message box unless replaced (for tests and
    // programs without windows). Returns true for yes.
    using AskFunction = std::function<bool(const QString& message)>;
    static void SetAskFunction(AskFunction ask);

protected:
    virtual void Parser(DParserResult& result);
    virtual void Espressione(DParserResult& result);
    virtual void Operazione(DParserResult& result);
    virtual void Termine(DParserResult& result);
    virtual void Fattore(DParserResult& result);
    virtual void Unario(DParserResult& result);
    virtual void Primario(DParserResult& result);
    virtual int Function(DParserResult& result);

    [[noreturn]] void Fail(unsigned char error);
    void WaitString(const char* text);
    // Reads the arguments of the function whose name is the current token:
    // required ones, then up to optional more; returns how many optional ones were
    // read. Elements that receive no argument stay new results (kind 0).
    int ReadParameter(int required, DParserResult* results, int optional);
    // Passes over one argument without evaluating it: stops before a ';' (mode 1)
    // or a ')' (mode 2) at its own level, before a ')' that closes an enclosing
    // parenthesis, or at the end.
    void SkipParameter(int mode);
    int LogicFunction(DParserResult& result);
    int MathFunction(DParserResult& result);

    void CheckNumber(DParserResult& result);
    double CheckNumber(double value);
    void CheckNumber(DParserResult& result, double missing);

    DParserToken& GetToken() { return m_token; }

    // Counts one level of nesting for its scope; beyond maxDepth, errorDepth.
    class DepthGuard
    {
    public:
        explicit DepthGuard(DParserExpression& parser);
        ~DepthGuard() { --m_parser.m_nDepth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        DParserExpression& m_parser;
    };

    DParserToken m_token;
    unsigned m_nAttrib = 0;

private:
    int m_nDepth = 0;
};
