#include <kernix/DParserExpression.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <cmath>

namespace {

struct Outcome
{
    int kind = -1;
    double value = 0;
    QString text;
    int error = -1;
    QString message;
};

Outcome run(DParserExpression& parser, const QString& formula)
{
    Outcome o;
    DParserResult r;
    try {
        parser.Evaluate(italian(formula), r);
    } catch (const DParserException& e) {
        o.error = e.GetError();
        o.message = e.GetErrorMessage();
        EXPECT_EQ(int(r.m_nKind), DParserResult::kindError);
        EXPECT_EQ(r.m_dValue, e.GetError());
    }
    o.kind = r.m_nKind;
    o.value = r.m_dValue;
    o.text = r.m_strText;
    return o;
}

Outcome run(const char* formula)
{
    DParserExpression parser;
    return run(parser, QString::fromUtf8(formula));
}

} // namespace

TEST(FormulaEvaluator, ValuesOfFormulas)
{
    struct Case
    {
        const char* formula;
        int kind;
        double value;
    } cases[] = {
        {"2+3*4", 3, 14},
        {"(2+3)*4", 3, 20},
        {"2(3+4)", 3, 14},
        {"2^3^2", 3, 512},
        {"-2^2", 3, 4},
        {"2^-1", 3, 0.5},
        {"10-4-3", 3, 3},
        {"2*(3,50+1,20)*0,30+4,5%", 3, 2.9469},
        {"1.000,5*2", 3, 2001},
        {"200+10%", 3, 220},
        {"200-10%", 3, 180},
        {"200*10%", 3, 20},
        {"\"2\"+3", 3, 5},
        {"+\"2,5\"", 3, 2.5},
        {"\"5E\"+1", 3, 6},
        {"\"31/12/1999\">\"1/1/2000\"", 4, 1}, // two texts compare as texts
        {"\"31/12/1999\">1", 4, 1},
        {"3<4", 4, 1},
        {"3<=3", 4, 1},
        {"3<>3", 4, 0},
        {"3>=4", 4, 0},
        {"4>3", 4, 1},
        {"2=2", 4, 1},
        {"\"a\"=\"a\"", 4, 1},
        {"\"a\"=\"A\"", 4, 0},
        {"\"b\">\"a\"", 4, 1},
        {"se(1;10;20)", 3, 10},
        {"se(0;10;20)", 3, 20},
        {"se(0;10)", 0, 0},
        {"se(1;10;1/0)", 3, 10},
        {"SE(2>1;\"sì\";\"no\")", 6, 0},
        {"e(1;\"x\";2)", 4, 1},
        {"e(1;0)", 4, 0},
        {"o(0;\"\")", 4, 0},
        {"o(0;\"a\")", 4, 1},
        {"non(0)", 4, 1},
        {"vero()+vero()", 3, 2},
        {"falso()", 4, 0},
        {"log(100)", 3, 2},
        {"log(100;)", 3, 2},
        {"log(8;2)", 3, 3},
        {"log10(1000)", 3, 3},
        {"resto(7;3)", 3, 1},
        {"resto(-7;3)", 3, -1},
        {"round(2,5)", 3, 3},
        {"round(-2,5)", 3, -3},
        {"round(3000000000,5)", 3, 3000000001},
        {"round(-1E12)", 3, -1e12},
        {"trunc(2,7)", 3, 2},
        {"trunc(-2,5)", 3, -3},
        {"ceil(-2,5)", 3, -2},
        {"percentuale.base(1220;22)", 3, 1000},
        {"percentuale.valore(1220;22)", 3, 220},
        {"percentuale.base(100;22)", 3, 82},
        {"percentuale.base(1464;22;20)", 3, 1000},
        {"PI.GRECO()", 3, 3.141592653589793},
        {"potenza(2;10)", 3, 1024},
        {"pow10(3)", 3, 1000},
        {"sqr(-3)", 3, 9},
        {"radq(16)+sqrt(9)", 3, 7},
        {"segno(-4)*10+segno(0)", 3, -10},
        {"ass(-2)+abs(-3)", 3, 5},
        {"min(3;2)", 3, 2},
        {"erone(3;4;5)", 3, 6},
        {"gradi(pi.greco())", 3, 180},
        {"sen(radianti(90))", 3, 1},
        {"exp(0)+cos(0)+cosh(0)", 3, 3},
        {"", 1, 0},
        {"  [solo nota]  ", 1, 0},
        {"10 [m] * 2 [n]", 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome o = run(c.formula);
        EXPECT_EQ(o.error, -1) << o.message.toStdString();
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_NEAR(o.value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
    }
}

TEST(FormulaEvaluator, TextResults)
{
    EXPECT_EQ(run("SE(2>1;\"sì\";\"no\")").text, QStringLiteral("sì"));
    EXPECT_EQ(run("\"a\\\"b\"").text, QStringLiteral("a\"b"));
    EXPECT_EQ(run("se(0;1/0;\"a;)\")").text, QStringLiteral("a;)"));
}

TEST(FormulaEvaluator, ErrorsOfFormulas)
{
    struct Case
    {
        const char* formula;
        int error;
        const char* token;
    } cases[] = {
        {"50%", 2, "%"},
        {"100/50%", 2, "%"},
        {"1/0", 1, "0"},
        {"resto(7;0)", 1, ")"},
        {"resto(7)", 0, ")"},
        {"sqrt(-1)", 4, ")"},
        {"ln(0)", 4, ")"},
        {"1E999", 4, "1E999"},
        {"1E300*1E300", 4, "1E300"},
        {"\"-2E99999\"*1", 4, "1"},
        {"log(5;1)", 4, ")"},
        {"\"a\"<1", 0, "1"},
        {"1<2<3", 2, "<"},
        {"e(1)", 2, ")"},
        {"pi.greco", 2, "pi.greco"},
        {"abc+1", 2, "abc"},
        {"(1+2", 2, "2"},
        {"--2", 0, "-"},
        {"1+", 0, "+"},
        {"sqrt(4;5)", 2, ";"},
        {"erone(1;1;3)", 0, ")"},
        {"erone(0;1;1)", 0, ")"},
        {"percentuale.base(100;-100)", 0, ")"},
        {"percentuale.valore(100;-100)", 0, ")"},
        {"12345678901234567890", 2, "1234567890123456789"},
        {"[aperto", 2, "[aperto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const Outcome o = run(c.formula);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(o.kind, DParserResult::kindError);
        if (*c.token) {
            EXPECT_TRUE(
                o.message.endsWith(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.token))))
                << o.message.toStdString();
        }
    }
}

TEST(FormulaEvaluator, ErrorMessages)
{
    DParserExpression parser;
    const Outcome o = run(parser, QStringLiteral("1/0"));
    EXPECT_EQ(o.message, QStringLiteral("#DIV/0!\r\n\"0\""));

    DParserException e(DParserExpression::errorName, QStringLiteral("abc"));
    char buffer[64];
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "#NOME?\r\n\"abc\"");
    EXPECT_FALSE(e.GetErrorMessage(buffer, 0));
    char small[5];
    EXPECT_TRUE(e.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "#NOM");
    DParserException unknown(9, QStringLiteral("x"));
    EXPECT_FALSE(unknown.GetErrorMessage(buffer, sizeof buffer));

    const char* labels[] = {"#VALORE!", "#DIV/0!", "#NOME?", "#N/D", "#NUM!"};
    for (unsigned char code = 0; code < 5; ++code)
        EXPECT_EQ(DParserException::GetLabel(code), QString::fromUtf8(labels[code]));
}

TEST(FormulaEvaluator, SyntaxCheck)
{
    DParserExpression parser;
    parser.SetSyntaxCheck(1);
    EXPECT_EQ(parser.GetAttrib(), 7u);
    EXPECT_EQ(run(parser, QStringLiteral("1/0")).error, -1);
    EXPECT_EQ(run(parser, QStringLiteral("sqrt(-1)")).error, -1);
    EXPECT_EQ(run(parser, QStringLiteral("\"a\"*2")).error, -1);
    EXPECT_EQ(run(parser, QStringLiteral("(1+2")).error, 2);
    EXPECT_EQ(run(parser, QStringLiteral("abc")).error, 2);
    parser.SetSyntaxCheck(0);
    EXPECT_EQ(parser.GetAttrib(), 3u);
    EXPECT_EQ(run(parser, QStringLiteral("1/0")).error, 1);
}

TEST(FormulaEvaluator, NestingIsLimited)
{
    DParserExpression parser;
    const int deep = DParserExpression::maxDepth / 2 - 1;
    QString fine
        = QString(deep, QLatin1Char('(')) + QStringLiteral("1") + QString(deep, QLatin1Char(')'));
    EXPECT_EQ(run(parser, fine).value, 1);

    const QString formulas[] = {QString(QString(100000, QLatin1Char('(')) + QStringLiteral("1")),
        QString(QStringLiteral("2") + QStringLiteral("^2").repeated(100000)),
        QStringLiteral("sqr(").repeated(50000)};
    for (const QString& formula : formulas) {
        const Outcome o = run(parser, formula);
        EXPECT_EQ(o.error, DParserExpression::errorDepth);
        EXPECT_TRUE(o.message.startsWith(QStringLiteral("Formula annidata troppo a fondo")))
            << o.message.toStdString();
    }
    EXPECT_EQ(
        DParserException::GetLabel(DParserExpression::errorDepth), QStringLiteral("#ANNIDATA!"));
    // The depth starts again with every formula.
    EXPECT_EQ(run(parser, fine).value, 1);
}

TEST(FormulaEvaluator, NeutralFormAndThousands)
{
    DParserExpression parser;
    run(parser, QStringLiteral("1.000,5 + 2 [nota]"));
    EXPECT_EQ(parser.GetConvert(), QStringLiteral("1000\\d5 + 2 [nota]"));
    EXPECT_EQ(parser.GetInputThousandChanged(), QStringLiteral("1000,5 + 2 [nota]"));

    QString asked;
    DParserExpression::SetAskFunction([&](const QString& message) {
        asked = message;
        return true;
    });
    EXPECT_EQ(parser.CheckInputThousand(), 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("=1000,5 + 2 [nota]")));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Errore nella formula.")));
    DParserExpression::SetAskFunction([](const QString&) { return false; });
    EXPECT_EQ(parser.CheckInputThousand(), 2);
    run(parser, QStringLiteral("1000,5"));
    EXPECT_EQ(parser.CheckInputThousand(), 0);
    DParserExpression::SetAskFunction(nullptr);
}

TEST(FormulaEvaluator, EvaluateResultReadsTexts)
{
    DParserExpression parser;
    DParserResult r;
    r.m_nKind = DParserResult::kindText;
    r.m_strText = QStringLiteral("2,5");
    parser.EvaluateResult(italian(QString()), r);
    EXPECT_EQ(int(r.m_nKind), DParserResult::kindNumber);
    EXPECT_EQ(r.m_dValue, 2.5);
}

namespace {

// A module parser: the keyword "rif" stands for a value of its own, and the
// statement "totale:" may open a formula.
class ModuleParser : public DParserExpression
{
protected:
    void Parser(DParserResult& result) override
    {
        if (m_token.IsString("totale")) {
            m_token.Next();
            WaitString(":");
        }
        DParserExpression::Parser(result);
    }
    int Function(DParserResult& result) override
    {
        if (m_token.IsString("rif")) {
            DParserResult args[1];
            ReadParameter(1, args, 0);
            CheckNumber(args[0]);
            if (args[0].m_dValue > 3)
                Fail(errorNotAvailable);
            result = DParserResult();
            result.SetNumber(args[0].m_dValue * 100);
            return 1;
        }
        return DParserExpression::Function(result);
    }
};

} // namespace

TEST(FormulaEvaluator, SubclassesAddKeywords)
{
    ModuleParser parser;
    EXPECT_EQ(run(parser, QStringLiteral("totale: rif(2) + sqr(2)")).value, 204);
    const Outcome o = run(parser, QStringLiteral("rif(5)"));
    EXPECT_EQ(o.error, DParserExpression::errorNotAvailable);
    EXPECT_EQ(o.message, QStringLiteral("#N/D\r\n\")\""));
    ModuleParser copy(parser);
    EXPECT_EQ(run(copy, QStringLiteral("rif(1)")).value, 100);
}
