// The grammar, from the lowest binding upward, one virtual function per level:
//
//   Espressione  additive [ compare-sign additive ]       (one comparison at most)
//   Operazione   multiplicative { (+|-) multiplicative [%] }
//   Termine      power { * power [%] | / power | power starting with "(" }
//   Fattore      unary [ ^ power ]                         (right-associative)
//   Unario       [ - | + ] primary
//   Primario     ( Espressione ) | number | "text" | function
//
// Every call through a level that can nest (Espressione, reached again from
// parentheses and arguments, and Fattore, which calls itself for ^) counts one
// level of depth, so a formula of any length stays within a fixed stack.

#include <kernix/DParserExpression.h>

#include "library/KernixStrings.h"
#include <kernix/DNumber.h>

#include <kernix/DCodePage.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum : unsigned {
    stringLabelFirst = 1043, // "#VALORE!" ... "#NUM!"
    stringDepthLabel = 15020,
    stringThousandQuestion = 15004,
    stringThousandChoices = 15005,
    stringDepthMessage = 15019,
};

DParserExpression::AskFunction& askFunction()
{
    static DParserExpression::AskFunction ask;
    return ask;
}

} // namespace

// Defined with the message box, apart from the calculation code.
bool DParserAskWithMessageBox(const QString& message);

// ---- DParserException ---------------------------------------------------------

DParserException::DParserException(unsigned char error, const QChar* token, int length)
    : m_nError(error)
    , m_strToken(token && length > 0 ? QString(token, length) : QString())
{
}

DParserException::DParserException(unsigned char error, const QString& token)
    : m_nError(error)
    , m_strToken(token)
{
}

DParserException::~DParserException() = default;

QString DParserException::GetLabel(unsigned char error)
{
    if (error > DParserExpression::errorDepth)
        return QString();
    return KernixLoadString(
        error == DParserExpression::errorDepth ? stringDepthLabel : stringLabelFirst + error);
}

QString DParserException::GetErrorMessage() const
{
    if (m_nError > DParserExpression::errorDepth)
        return QString();
    QString head = m_nError == DParserExpression::errorDepth
        ? KernixLoadString(stringDepthMessage).arg(DParserExpression::maxDepth)
        : GetLabel(m_nError);
    return head + QStringLiteral("\r\n\"") + m_strToken + QLatin1Char('"');
}

bool DParserException::GetErrorMessage(char* buffer, unsigned size, unsigned*) const
{
    if (!buffer || size == 0 || m_nError > DParserExpression::errorDepth)
        return false;
    const QByteArray bytes = DToAnsi(GetErrorMessage());
    const unsigned n = std::min<unsigned>(unsigned(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = 0;
    return true;
}

// ---- DParserExpression: public ------------------------------------------------

DParserExpression::DParserExpression() = default;
DParserExpression::DParserExpression(const DParserExpression& other)
    : m_token(other.m_token)
    , m_nAttrib(other.m_nAttrib)
{
}

DParserExpression& DParserExpression::operator=(const DParserExpression& other)
{
    m_token = other.m_token;
    m_nAttrib = other.m_nAttrib;
    return *this;
}

DParserExpression::~DParserExpression() = default;

void DParserExpression::Evaluate(const DParserString& formula, DParserResult& result)
{
    m_nDepth = 0;
    m_token.Begin(formula);
    try {
        Parser(result);
        if (!m_token.IsTypeEnd())
            Fail(errorName);
    } catch (const DParserException& e) {
        result = DParserResult();
        result.m_nKind = DParserResult::kindError;
        result.m_dValue = e.GetError();
        throw;
    }
}

void DParserExpression::EvaluateResult(const DParserString& formula, DParserResult& result)
{
    m_token.Begin(formula);
    if (result.m_nKind == DParserResult::kindText)
        m_token.ReadDelimiter(result);
}

void DParserExpression::SetSyntaxCheck(int check)
{
    if (check)
        m_nAttrib |= attribAndAll | attribOrAll | attribSyntaxCheck;
    else
        m_nAttrib &= ~unsigned(attribSyntaxCheck);
}

QString DParserExpression::GetInputThousandChanged() const
{
    return DParserConvert(m_token.GetConvert(), m_token.GetDecimal(), QString());
}

int DParserExpression::CheckInputThousand()
{
    if (!m_token.IsInputThousand())
        return 0;
    const QString message = KernixLoadString(stringThousandQuestion) + GetInputThousandChanged()
        + KernixLoadString(stringThousandChoices);
    const AskFunction& ask = askFunction();
    const bool yes = ask ? ask(message) : DParserAskWithMessageBox(message);
    return yes ? 1 : 2;
}

void DParserExpression::SetAskFunction(AskFunction ask)
{
    askFunction() = std::move(ask);
}

// ---- Helpers ------------------------------------------------------------------

DParserExpression::DepthGuard::DepthGuard(DParserExpression& parser)
    : m_parser(parser)
{
    if (++m_parser.m_nDepth > maxDepth) {
        --m_parser.m_nDepth;
        m_parser.Fail(errorDepth);
    }
}

void DParserExpression::Fail(unsigned char error)
{
    // At the end of the formula the last token read says where it stopped.
    throw DParserException(
        error, m_token.IsTypeEnd() ? m_token.GetPreviousString() : m_token.GetString());
}

void DParserExpression::WaitString(const char* text)
{
    if (!m_token.IsString(text))
        Fail(errorName);
    m_token.Next();
}

int DParserExpression::ReadParameter(int required, DParserResult* results, int optional)
{
    m_token.Next();
    WaitString("(");
    for (int i = 0; i < required; ++i) {
        if (i > 0)
            WaitString(";");
        Espressione(results[i]);
    }
    int extra = 0;
    while (extra < optional && m_token.IsChar(u';')) {
        m_token.Next();
        Espressione(results[required + extra]);
        ++extra;
    }
    WaitString(")");
    return extra;
}

void DParserExpression::SkipParameter(int mode)
{
    int depth = 0;
    while (!m_token.IsTypeEnd()) {
        if (m_token.IsChar(u'(')) {
            ++depth;
        } else if (m_token.IsChar(u')')) {
            if (depth == 0)
                return;
            --depth;
        } else if (m_token.IsChar(u';')) {
            if (depth == 0 && mode == 1)
                return;
        } else if (m_token.IsChar(u'"')) {
            // A quoted text is passed over whole, so that a parenthesis or a
            // semicolon inside it counts for nothing.
            m_token.ReadDelimiterString('"', 1);
        }
        m_token.Next();
    }
}

void DParserExpression::CheckNumber(DParserResult& result)
{
    if (IsSyntaxCheck() || result.IsNumber())
        return;
    m_token.ReadDelimiter(result);
    if (!result.IsNumber())
        Fail(errorValue);
}

double DParserExpression::CheckNumber(double value)
{
    if (!IsSyntaxCheck() && !std::isfinite(value))
        Fail(errorNum);
    return value;
}

void DParserExpression::CheckNumber(DParserResult& result, double missing)
{
    if (result.m_nKind == DParserResult::kindMissing || result.m_nKind == DParserResult::kindNone) {
        result.SetNumber(missing);
        return;
    }
    CheckNumber(result);
}

// ---- The grammar --------------------------------------------------------------

void DParserExpression::Parser(DParserResult& result)
{
    Espressione(result);
}

void DParserExpression::Espressione(DParserResult& result)
{
    DepthGuard guard(*this);
    Operazione(result);

    enum { none, less, lessEqual, unequal, equal, greater, greaterEqual } op = none;
    if (m_token.IsChar(u'<')) {
        m_token.Next();
        if (m_token.IsChar(u'=')) {
            op = lessEqual;
            m_token.Next();
        } else if (m_token.IsChar(u'>')) {
            op = unequal;
            m_token.Next();
        } else {
            op = less;
        }
    } else if (m_token.IsChar(u'=')) {
        op = equal;
        m_token.Next();
    } else if (m_token.IsChar(u'>')) {
        m_token.Next();
        if (m_token.IsChar(u'=')) {
            op = greaterEqual;
            m_token.Next();
        } else {
            op = greater;
        }
    }
    if (op == none)
        return;

    DParserResult right;
    Operazione(right);
    if (IsSyntaxCheck()) {
        result = DParserResult();
        result.m_nKind = DParserResult::kindLogic;
        return;
    }
    int order;
    if (result.m_nKind == DParserResult::kindText && right.m_nKind == DParserResult::kindText) {
        const int c = QStringView(result.m_strText).compare(right.m_strText, Qt::CaseSensitive);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
        CheckNumber(result);
        CheckNumber(right);
        const double difference = result.m_dValue - right.m_dValue;
        order = difference < 0 ? -1 : (difference > 0 ? 1 : 0);
    }
    bool truth = false;
    switch (op) {
    case less:
        truth = order < 0;
        break;
    case lessEqual:
        truth = order <= 0;
        break;
    case unequal:
        truth = order != 0;
        break;
    case equal:
        truth = order == 0;
        break;
    case greater:
        truth = order > 0;
        break;
    case greaterEqual:
        truth = order >= 0;
        break;
    case none:
        break;
    }
    result = DParserResult();
    result.m_nKind = DParserResult::kindLogic;
    result.m_dValue = truth ? 1.0 : 0.0;
}

void DParserExpression::Operazione(DParserResult& result)
{
    Termine(result);
    for (;;) {
        const bool plus = m_token.IsChar(u'+');
        if (!plus && !m_token.IsChar(u'-'))
            return;
        CheckNumber(result);
        m_token.Next();
        DParserResult right;
        Termine(right);
        CheckNumber(right);
        const double a = result.m_dValue;
        double b = right.m_dValue;
        if (m_token.IsChar(u'%')) {
            m_token.Next();
            b = CheckNumber(a * b / 100.0);
        }
        const double value = CheckNumber(plus ? a + b : a - b);
        result.SetNumber(value);
    }
}

void DParserExpression::Termine(DParserResult& result)
{
    Fattore(result);
    for (;;) {
        bool divide = false;
        if (m_token.IsChar(u'*')) {
            m_token.Next();
        } else if (m_token.IsChar(u'/')) {
            divide = true;
            m_token.Next();
        } else if (!m_token.IsChar(u'(')) {
            return;
        }
        CheckNumber(result);
        DParserResult right;
        Fattore(right);
        CheckNumber(right);
        const double a = result.m_dValue;
        const double b = right.m_dValue;
        double value;
        if (divide) {
            if (!IsSyntaxCheck() && DNumberIsZero(b))
                Fail(errorDivZero);
            value = IsSyntaxCheck() ? 0.0 : a / b;
        } else if (m_token.IsChar(u'%')) {
            m_token.Next();
            value = a * b / 100.0;
        } else {
            value = a * b;
        }
        value = CheckNumber(value);
        result.SetNumber(value);
    }
}

void DParserExpression::Fattore(DParserResult& result)
{
    DepthGuard guard(*this);
    Unario(result);
    if (!m_token.IsChar(u'^'))
        return;
    CheckNumber(result);
    m_token.Next();
    DParserResult exponent;
    Fattore(exponent);
    CheckNumber(exponent);
    const double value = CheckNumber(std::pow(result.m_dValue, exponent.m_dValue));
    result.SetNumber(value);
}

void DParserExpression::Unario(DParserResult& result)
{
    const bool minus = m_token.IsChar(u'-');
    if (!minus && !m_token.IsChar(u'+')) {
        Primario(result);
        return;
    }
    m_token.Next();
    Primario(result);
    CheckNumber(result);
    const double value = minus ? -result.m_dValue : result.m_dValue;
    result.SetNumber(value);
}

void DParserExpression::Primario(DParserResult& result)
{
    if (m_token.IsChar(u'(')) {
        m_token.Next();
        Espressione(result);
        WaitString(")");
        return;
    }
    if (m_token.IsTypeNumber()) {
        const double value = CheckNumber(m_token.GetNumberValue());
        result.SetNumber(value);
        m_token.Next();
        return;
    }
    if (m_token.IsChar(u'"')) {
        m_token.ReadDelimiterString('"', 1);
        result = DParserResult();
        result.m_nKind = DParserResult::kindText;
        result.m_strText = m_token.GetString();
        m_token.Next();
        return;
    }
    if (m_token.IsTypeWord() && Function(result))
        return;
    result = DParserResult();
    result.m_nKind = DParserResult::kindMissing;
}

int DParserExpression::Function(DParserResult& result)
{
    if (!m_token.IsTypeWord())
        return 0;
    return LogicFunction(result) || MathFunction(result);
}
