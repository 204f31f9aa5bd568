// The logical and mathematical functions of the formula language. Names are
// matched without case; a name with dots ("pi.greco") is a single word. Every
// argument is made a number before use, and every result that can overflow or
// leave its domain passes CheckNumber, so an infinite or undefined value ends in
// "#NUM!" rather than spreading through a bill of quantities.

#include <kernix/DParserExpression.h>

#include <kernix/DNumber.h>

#include <cmath>

namespace {

enum FunctionId {
    fnNone,
    // logical
    fnFalso,
    fnVero,
    fnSe,
    fnNon,
    fnO,
    fnE,
    // mathematical
    fnPiGreco,
    fnPotenza,
    fnPow10,
    fnRadianti,
    fnGradi,
    fnLn,
    fnLog10,
    fnLog,
    fnSqrt,
    fnSegno,
    fnResto,
    fnExp,
    fnCos,
    fnCosh,
    fnSen,
    fnSenh,
    fnTan,
    fnTanh,
    fnAcos,
    fnAsin,
    fnAtan,
    fnAbs,
    fnMin,
    fnErone,
    fnRound,
    fnCeil,
    fnTrunc,
    fnSqr,
    fnPercentualeBase,
    fnPercentualeValore,
};

// The names, matched against the current token without building a string.
FunctionId lookup(const DParserToken& token)
{
    static const struct
    {
        const char* name;
        FunctionId id;
    } names[] = {
        {"falso", fnFalso},
        {"vero", fnVero},
        {"se", fnSe},
        {"non", fnNon},
        {"o", fnO},
        {"e", fnE},
        {"pi.greco", fnPiGreco},
        {"potenza", fnPotenza},
        {"pow10", fnPow10},
        {"radianti", fnRadianti},
        {"gradi", fnGradi},
        {"ln", fnLn},
        {"log10", fnLog10},
        {"log", fnLog},
        {"radq", fnSqrt},
        {"sqrt", fnSqrt},
        {"segno", fnSegno},
        {"resto", fnResto},
        {"exp", fnExp},
        {"cos", fnCos},
        {"cosh", fnCosh},
        {"sen", fnSen},
        {"senh", fnSenh},
        {"tan", fnTan},
        {"tanh", fnTanh},
        {"arccos", fnAcos},
        {"acos", fnAcos},
        {"arcsen", fnAsin},
        {"asin", fnAsin},
        {"arctan", fnAtan},
        {"atan", fnAtan},
        {"ass", fnAbs},
        {"abs", fnAbs},
        {"min", fnMin},
        {"erone", fnErone},
        {"round", fnRound},
        {"ceil", fnCeil},
        {"trunc", fnTrunc},
        {"sqr", fnSqr},
        {"percentuale.base", fnPercentualeBase},
        {"percentuale.valore", fnPercentualeValore},
    };
    for (const auto& entry : names)
        if (token.IsString(entry.name))
            return entry.id;
    return fnNone;
}

// Whole numbers, halves away from zero, in double precision.
double roundWhole(double x)
{
    return DNumberRound(x, 0, 5);
}

bool isTrue(const DParserResult& r)
{
    if (r.IsNumber())
        return !DNumberIsZero(r.m_dValue);
    if (r.m_nKind == DParserResult::kindText)
        return !r.m_strText.isEmpty();
    return false;
}

} // namespace

int DParserExpression::LogicFunction(DParserResult& result)
{
    const FunctionId id = lookup(m_token);
    const bool syntax = IsSyntaxCheck();
    switch (id) {
    case fnFalso:
    case fnVero: {
        ReadParameter(0, nullptr, 0);
        result = DParserResult();
        result.m_nKind = DParserResult::kindLogic;
        result.m_dValue = id == fnVero ? 1.0 : 0.0;
        return 1;
    }
    case fnSe: {
        m_token.Next();
        WaitString("(");
        DParserResult condition;
        Espressione(condition);
        bool truth = false;
        if (!syntax) {
            CheckNumber(condition);
            truth = !DNumberIsZero(condition.m_dValue);
        }
        WaitString(";");
        if (truth) {
            Espressione(result);
            if (m_token.IsChar(u';')) {
                m_token.Next();
                SkipParameter(2);
            }
        } else {
            SkipParameter(1);
            if (m_token.IsChar(u';')) {
                m_token.Next();
                Espressione(result);
            } else {
                result = DParserResult();
            }
        }
        WaitString(")");
        return 1;
    }
    case fnNon: {
        DParserResult value;
        ReadParameter(1, &value, 0);
        CheckNumber(value);
        result = DParserResult();
        result.m_nKind = DParserResult::kindLogic;
        result.m_dValue = !syntax && DNumberIsZero(value.m_dValue) ? 1.0 : 0.0;
        return 1;
    }
    case fnO:
    case fnE: {
        DParserResult values[20];
        const int count = 2 + ReadParameter(2, values, 18);
        bool truth = id == fnE;
        if (!syntax) {
            for (int i = 0; i < count; ++i) {
                if (id == fnO && isTrue(values[i]))
                    truth = true;
                if (id == fnE && !isTrue(values[i]))
                    truth = false;
            }
        }
        result = DParserResult();
        result.m_nKind = DParserResult::kindLogic;
        result.m_dValue = truth ? 1.0 : 0.0;
        return 1;
    }
    default:
        return 0;
    }
}

int DParserExpression::MathFunction(DParserResult& result)
{
    const FunctionId id = lookup(m_token);
    if (id < fnPiGreco)
        return 0;
    const bool syntax = IsSyntaxCheck();
    DParserResult a[5];
    auto one = [&]() {
        ReadParameter(1, a, 0);
        CheckNumber(a[0]);
        return a[0].m_dValue;
    };
    auto two = [&](double& x, double& y) {
        ReadParameter(2, a, 0);
        CheckNumber(a[0]);
        CheckNumber(a[1]);
        x = a[0].m_dValue;
        y = a[1].m_dValue;
    };
    auto finish = [&](double v, bool checked = true) {
        if (syntax)
            v = 0.0;
        else if (checked)
            v = CheckNumber(v);
        result.SetNumber(v);
        return 1;
    };

    switch (id) {
    case fnPiGreco:
        ReadParameter(0, nullptr, 0);
        return finish(3.141592653589793, false);
    case fnPotenza: {
        double x, y;
        two(x, y);
        return finish(std::pow(x, y));
    }
    case fnPow10:
        return finish(std::pow(10.0, one()));
    case fnRadianti:
        return finish(one() * 0.017453292519943295);
    case fnGradi:
        return finish(one() * 57.29577951308232);
    case fnLn:
        return finish(std::log(one()));
    case fnLog10:
        return finish(std::log10(one()));
    case fnLog: {
        ReadParameter(1, a, 1);
        CheckNumber(a[0]);
        CheckNumber(a[1], 10.0);
        if (syntax)
            return finish(0.0);
        const double lnBase = CheckNumber(std::log(a[1].m_dValue));
        if (DNumberIsZero(lnBase))
            Fail(errorNum);
        const double lnX = CheckNumber(std::log(a[0].m_dValue));
        return finish(lnX / lnBase);
    }
    case fnSqrt:
        return finish(std::sqrt(one()));
    case fnSegno: {
        const double x = one();
        return finish(DNumberIsZero(x) ? 0.0 : (x < 0 ? -1.0 : 1.0), false);
    }
    case fnResto: {
        ReadParameter(1, a, 1);
        CheckNumber(a[0]);
        CheckNumber(a[1]);
        if (syntax)
            return finish(0.0);
        if (DNumberIsZero(a[1].m_dValue))
            Fail(errorDivZero);
        return finish(std::fmod(a[0].m_dValue, a[1].m_dValue));
    }
    case fnExp:
        return finish(std::exp(one()));
    case fnCos:
        return finish(std::cos(one()));
    case fnCosh:
        return finish(std::cosh(one()));
    case fnSen:
        return finish(std::sin(one()));
    case fnSenh:
        return finish(std::sinh(one()));
    case fnTan:
        return finish(std::tan(one()));
    case fnTanh:
        return finish(std::tanh(one()));
    case fnAcos:
        return finish(std::acos(one()));
    case fnAsin:
        return finish(std::asin(one()));
    case fnAtan:
        return finish(std::atan(one()));
    case fnAbs:
        return finish(std::fabs(one()));
    case fnMin: {
        double x, y;
        two(x, y);
        return finish(x < y ? x : y, false);
    }
    case fnErone: {
        ReadParameter(3, a, 0);
        for (int i = 0; i < 3; ++i)
            CheckNumber(a[i]);
        if (syntax)
            return finish(0.0);
        const double x = a[0].m_dValue, y = a[1].m_dValue, z = a[2].m_dValue;
        if (DNumberIsZero(x) || DNumberIsZero(y) || DNumberIsZero(z))
            Fail(errorValue);
        const double s = (x + y + z) / 2.0;
        const double product = s * (s - x) * (s - y) * (s - z);
        if (product < 0)
            Fail(errorValue);
        return finish(std::sqrt(product));
    }
    case fnRound:
        // In double precision: a value beyond the 32-bit range keeps its size.
        return finish(roundWhole(one()));
    case fnCeil:
        return finish(std::ceil(one()));
    case fnTrunc:
        return finish(std::floor(one()));
    case fnSqr: {
        const double x = one();
        return finish(x * x);
    }
    case fnPercentualeBase: {
        const int extra = ReadParameter(2, a, 3);
        for (int i = 0; i < 2 + extra; ++i)
            CheckNumber(a[i]);
        if (syntax)
            return finish(0.0);
        double v = roundWhole(a[0].m_dValue);
        for (int i = 1; i < 2 + extra; ++i) {
            const double q = 1.0 + a[i].m_dValue / 100.0;
            if (DNumberIsZero(q))
                Fail(errorValue);
            v = roundWhole(CheckNumber(v / q));
        }
        return finish(v);
    }
    case fnPercentualeValore: {
        double v, p;
        two(v, p);
        if (syntax)
            return finish(0.0);
        v = roundWhole(v);
        const double q = p / 100.0;
        if (DNumberIsZero(1.0 + q))
            Fail(errorValue);
        return finish(v * q / (1.0 + q));
    }
    default:
        return 0;
    }
}
