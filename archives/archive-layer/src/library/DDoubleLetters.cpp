// The words are built from the right: the figures are taken in groups of three,
// each group's words are put in front of what the groups to its right gave. The
// languages differ in a few contractions, which the rules below carry:
// Italian drops the last letter of a tens word before "uno" and "otto" (ventuno,
// ventotto) and of "cento" before a word that starts with "o" (centottanta);
// German writes the units before the tens with "und" between them
// (einundzwanzig) and shortens "eins" inside a number; "mille" and "onethousand"
// stand without a units word.

#include <archivi/DDoubleLetters.h>

#include <kernix/DNumber.h>

#include <QtMath>

namespace {

enum Language : unsigned char { italiano = 0, inglese = 1, francese = 2, tedesco = 3 };

struct Words
{
    const char* units[20];
    const char* tens[10];
    const char* groups[6];
};

const Words italian = {{"zero", "un", "due", "tre", "quattro", "cinque", "sei", "sette", "otto",
                           "nove", "dieci", "undici", "dodici", "tredici", "quattordici",
                           "quindici", "sedici", "diciassette", "diciotto", "diciannove"},
    {"", "cento", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta",
        "novanta"},
    {"mila", "mille", "milioni", "milione", "miliardi", "miliardo"}};

const Words italianMarked
    = {{"~ze~ro", "~un", "~due", "~tre", "~quat~tro", "~cin~que", "~sei", "~set~te", "~ot~to",
           "~no~ve", "~die~ci", "~un~di~ci", "~do~di~ci", "~tre~di~ci", "~quat~tor~di~ci",
           "~quin~di~ci", "~se~di~ci", "~di~cias~set~te", "~di~ciot~to", "~di~cian~no~ve"},
        {"", "~cen~to", "~ven~ti", "~tren~ta", "~qua~ran~ta", "~cin~quan~ta", "~ses~san~ta",
            "~set~tan~ta", "~ot~tan~ta", "~no~van~ta"},
        {"~mi~la", "~mil~le", "~mi~lio~ni", "~mi~lio~ne", "~mi~liar~di", "~mi~liar~do"}};

const Words english = {{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
                           "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen",
                           "sixteen", "seventeen", "eighteen", "nineteen"},
    {"", "hundred", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"},
    {"thousand", "onethousand", "millions", "million", "billions", "billion"}};

const Words french = {
    {"zero", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze",
        "douze", "treize", "quatorze", "quinze", "seize", "dixsept", "dixhuit", "dixneuf"},
    {"", "cent", "vingt", "trente", "quarante", "cinquante", "soixante", "soixantedix",
        "quatrevingts", "quatrevingtdix"},
    {"mille", "mille", "million", "million", "milliard", "milliard"}};

const Words german = {{"null", "ein", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht",
                          "neun", "zehn", "elf", "zwölf", "dreizehn", "vierzehn", "fünfzehn",
                          "sechzehn", "siebzehn", "achtzehn", "neunzehn"},
    {"", "hundert", "zwanzig", "dreißig", "vierzig", "fünfzig", "sechzig", "siebzig", "achtzig",
        "neunzig"},
    {"tausend", "tausend", "millionen", "million", "milliarden", "milliarde"}};

QString word(const char* text)
{
    return QString::fromUtf8(text);
}

// The words of the integer figures.
QString integerWords(const QString& figures, Language language, const Words& w, int marks)
{
    QString result;
    int group = 0;
    for (qsizetype end = figures.size(); end > 0; end -= 3, ++group) {
        const qsizetype start = qMax<qsizetype>(0, end - 3);
        const QString part = figures.mid(start, end - start);
        const qsizetype n = part.size();
        const int value = part.toInt();
        const int u = part.at(n - 1).digitValue();
        const int t = n >= 2 ? part.at(n - 2).digitValue() : 0;
        const int h = n >= 3 ? part.at(n - 3).digitValue() : 0;

        bool noUnits = false;
        if (group > 0 && value != 0) {
            const int index = 2 * ((group - 1) % 3) + (value == 1 ? 1 : 0);
            result.prepend(word(w.groups[index]));
            noUnits = index == 1;
        }

        if (n >= 2 && t == 1) {
            result.prepend(word(w.units[10 + u]));
        } else {
            QString units;
            if ((u != 0 || n == 1) && !noUnits) {
                units = word(w.units[u]);
                if (u == 1) {
                    if (language == italiano && group == 0)
                        units += u'o';
                    else if (language == tedesco)
                        units += group == 0 ? u's' : u'e';
                }
                if (language != tedesco)
                    result.prepend(units);
            }
            if (n >= 2) {
                QString tensWord = word(w.tens[t]);
                if (language == tedesco) {
                    if (u == 1 && !units.isEmpty() && (t != 0 || group != 0))
                        units.chop(1);
                    result.prepend(units + (u && t ? QStringLiteral("und") : QString()) + tensWord);
                } else {
                    if (language == italiano && (u == 1 || u == 8) && !tensWord.isEmpty())
                        tensWord.chop(1);
                    result.prepend(tensWord);
                }
            } else if (language == tedesco) {
                result.prepend(units);
            }
        }

        if (n >= 3 && h != 0) {
            QString hundred = word(w.tens[1]);
            if (language == inglese && h == 1)
                hundred.prepend(word(w.units[1]));
            if (language == italiano
                && (marks ? result.size() > 1 && result.at(1) == u'o' : result.startsWith(u'o')))
                hundred.chop(1);
            result.prepend(hundred);
            if (h != 1)
                result.prepend(word(w.units[h]));
        }
    }
    return result;
}

// The absolute value with the format's decimals, "." as separator.
QString figuresOf(double value, const QString& format)
{
    DNumberInfo info;
    int decimals = 0;
    if (DNumberGetInfo(format, info))
        decimals = info.m_nDecimals;
    const double absolute = qAbs(value);
    if (decimals == DNUMBER_VARIABLE) {
        QString text = QString::number(absolute, 'f', 10);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text;
    }
    decimals = qBound(0, decimals, 15);
    QString text;
    const QString pattern = DNumberNumber(decimals, DNumberSeparator(QStringLiteral(".")),
        DNumberSeparator(QString()), DNumberDefaultLZero());
    if (!DNumber(absolute, pattern, text))
        text = QString::number(absolute, 'f', decimals);
    return text;
}

} // namespace

QString DDoubleLettersMultiLanguage(
    double value, const QString& format, unsigned char language, int marks)
{
    const QString text = figuresOf(value, format);
    const qsizetype point = text.indexOf(u'.');
    const QString integer = point < 0 ? text : text.left(point);
    const QString decimals = point < 0 ? QString() : text.mid(point + 1);

    QString result;
    if (value < 0)
        result = marks ? QStringLiteral("~me~no") : QStringLiteral("meno");
    const Language lang = language <= tedesco ? Language(language) : italiano;
    const Words& w = lang == inglese ? english
        : lang == francese           ? french
        : lang == tedesco            ? german
        : marks                      ? italianMarked
                                     : italian;
    QString figures;
    for (const QChar c : integer)
        if (c.isDigit())
            figures += c;
    result += integerWords(figures, lang, w, lang == italiano ? marks : 0);
    if (!decimals.isEmpty())
        result += u'/' + decimals;
    return result;
}

QString DDoubleLetters(double value, const QString& format, int marks)
{
    return DDoubleLettersMultiLanguage(value, format, italiano, marks);
}

QString DDoubleLetters(double value, const QString& format, const QStringList& languages, int marks)
{
    if (languages.isEmpty())
        return DDoubleLetters(value, format, marks);
    QStringList texts;
    for (const QString& name : languages) {
        Language language = italiano;
        if (name.compare(QLatin1String("Tedesco"), Qt::CaseInsensitive) == 0)
            language = tedesco;
        else if (name.compare(QLatin1String("Inglese"), Qt::CaseInsensitive) == 0)
            language = inglese;
        else if (name.compare(QLatin1String("Francese"), Qt::CaseInsensitive) == 0)
            language = francese;
        texts << DDoubleLettersMultiLanguage(value, format, language, marks);
    }
    return texts.join(QStringLiteral("\r\n"));
}
