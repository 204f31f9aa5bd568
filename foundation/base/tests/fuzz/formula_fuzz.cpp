// Evaluates any text as a formula: the first byte chooses the separators, the date
// order and the syntax check, the rest is the formula in UTF-8. Every failure must
// be a DParserException; nothing may crash or recurse without bound.

#include <kernix/DParserExpression.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    DParserString formula;
    const bool comma = (options & 1) != 0;
    formula.m_strDecimal = comma ? QStringLiteral(",") : QStringLiteral(".");
    formula.m_strThousand
        = (options & 2) ? (comma ? QStringLiteral(".") : QStringLiteral(",")) : QString();
    formula.m_nDateFormat = (options >> 2) % 3;
    formula.m_strFormula
        = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    DParserExpression parser;
    parser.SetSyntaxCheck((options & 0x10) != 0);
    DParserResult result;
    try {
        parser.Evaluate(formula, result);
    } catch (const DParserException& e) {
        if (result.m_nKind != DParserResult::kindError)
            __builtin_trap();
        (void)e.GetErrorMessage();
    }
    const QString neutral = parser.GetConvert();
    (void)parser.GetInputThousandChanged();
    (void)DParserPrint(neutral, formula.m_strDecimal, formula.m_strThousand);
    (void)DParserIsFormula(formula);

    // The same text as a value typed into a cell.
    DParserResult text;
    text.m_nKind = DParserResult::kindText;
    text.m_strText = formula.m_strFormula;
    parser.EvaluateResult(formula, text);
    return 0;
}
