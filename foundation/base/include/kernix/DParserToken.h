#pragma once

// The layer of the formula language below its grammar: the formula text with
// the separators it is read under, the tokenizer, the typed result of each step
// of an evaluation, and the conversions between the stored and the shown form.
//
// Formulas are stored in a neutral form that no number format changes: the
// decimal separator is written as the two characters "\d", thousands separators
// are dropped and every backslash is doubled. The tokenizer writes that form
// while it reads (the converted text); DParserConvert gives back the form the
// user sees. Text between square brackets is a comment: it is kept in both forms
// and DParserPrint drops only the brackets.

#include <kernix/kernix_export.h>

#include <QString>
#include <QStringView>

// A formula in the form the user sees, with the separators and the date order
// under which it is read. Fields are public: callers often set them one by one.
class KERNIX_EXPORT DParserString
{
public:
    // An empty formula under the separators of plain numbers.
    DParserString();
    // The neutral text shown under the separators of the number format; when either
    // is null the formula stays empty and the plain numbers' separators are used.
    DParserString(const QString& neutral, const QString& numberFormat);

    QString m_strDecimal;
    QString m_strThousand;
    // 0 month/day/year, 1 day/month/year, 2 year/month/day.
    unsigned char m_nDateFormat;
    QString m_strFormula;
};

// The value that each step of an evaluation gives.
class KERNIX_EXPORT DParserResult
{
public:
    enum Kind : unsigned char {
        kindNone = 0, // nothing yet
        kindMissing = 1, // an operand was expected and there was none
        kindError = 2, // the value is the error code
        kindNumber = 3,
        kindLogic = 4, // 0 or 1
        // Clock seconds from 1 January 1970 0:00 to the day and clock time, every
        // day 86,400 of them: zone-less, as every date (DDate.h).
        kindDate = 5,
        kindText = 6,
    };

    DParserResult() = default;

    double GetValue() const { return m_dValue; }
    bool IsNumber() const
    {
        return m_nKind == kindNumber || m_nKind == kindLogic || m_nKind == kindDate;
    }
    // Becomes a number (kind 3) with no text.
    void SetNumber(double value)
    {
        m_nKind = kindNumber;
        m_dValue = value;
        if (!m_strText.isNull())
            m_strText = QString();
    }

    unsigned char m_nKind = kindNone;
    double m_dValue = 0.0;
    QString m_strText;
};

// Splits a formula into numbers, words, signs and delimited texts, and writes the
// neutral form of what it reads.
class KERNIX_EXPORT DParserToken
{
public:
    enum Type : unsigned char {
        typeInvalid = 0, // 20 figures or more, or a comment left open
        typeEnd = 1,
        typeNumber = 2,
        typeString = 3, // a name, or one single character
        typeDelimiter = 4, // text between two equal delimiters
        typeDelimiterEscape = 5, // the same, a delimiter after a backslash not closing
    };

    DParserToken();
    DParserToken(const DParserToken& other);
    DParserToken& operator=(const DParserToken& other);
    ~DParserToken();

    // Starts on the formula and reads the first token. The token keeps a shared
    // copy of the text, so the DParserString need not outlive the reading.
    void Begin(const DParserString& formula);
    void Begin(const char* text, char decimal, char thousand, unsigned char dateFormat);
    void Next();

    // The current token is that text: exactly as long, compared case-insensitively
    // unless caseSensitive is non-zero.
    bool IsString(const char* text, int caseSensitive = 0) const;
    bool IsString(QStringView text, int caseSensitive = 0) const;
    // The current token is that single sign.
    bool IsChar(char16_t c) const
    {
        return m_nType == typeString && m_nLength == 1 && m_pPosition->unicode() == c;
    }

    // Reads a text delimited by the given character, starting at the current token
    // (the opening delimiter); -1 when it was closed, else the length taken.
    int ReadDelimiterString(char delimiter, int escapes);

    // The text between the delimiters of a delimited token (without the backslash
    // before an escaped delimiter), the token's own text otherwise.
    QString GetString() const;
    // The text of the token read before the current one (errors found at the end of
    // a formula name it).
    QString GetPreviousString() const;
    // The formula from the current token on.
    QStringView GetText() const;

    unsigned char GetType() const { return m_nType; }
    bool IsTypeString() const { return m_nType == typeString; }
    bool IsTypeNumber() const { return m_nType == typeNumber; }
    bool IsTypeEnd() const { return m_nType == typeEnd; }
    bool IsTypeDelimiter() const
    {
        return m_nType == typeDelimiter || m_nType == typeDelimiterEscape;
    }
    // A name: a word token that starts with a letter.
    bool IsTypeWord() const { return m_nType == typeString && m_pPosition->isLetter(); }
    double GetNumberValue() const { return m_dNumber; }

    QString GetConvert() const { return m_strConvert; }
    const QString& GetDecimal() const { return m_strDecimal; }
    unsigned char GetDateFormat() const { return m_nDateFormat; }
    bool IsInputThousand() const { return m_bInputThousand; }

    // Replaces what the current token wrote to the converted text.
    void ConvertReplaceToken(const char* text, int length);
    void ConvertReplaceToken(QStringView text);
    void ConvertReplaceToken(double value);

    // Reads the text of the result as a number, or a date and time; it stays a
    // text (kind 6) when it is neither.
    void ReadDelimiter(DParserResult& result) const;

protected:
    void AddConvert(char16_t c) { m_strConvert.append(QChar(c)); }
    void AddConvert(const QChar* text, int length)
    {
        if (length > 0)
            m_strConvert.append(text, length);
    }
    void AddConvert(const char* text, int length);

private:
    bool MatchAt(const QChar* at, const QString& text) const;
    void ReadNumber();

    // The formula being read, shared with the caller's DParserString.
    QString m_strText;
    const QChar* m_pPosition = nullptr;
    const QChar* m_pEnd = nullptr;
    int m_nLength = 0;
    const QChar* m_pPrevious = nullptr;
    int m_nPreviousLength = 0;
    QString m_strDecimal;
    QString m_strThousand;
    unsigned char m_nDateFormat;
    unsigned char m_nType = typeEnd;
    double m_dNumber = 0.0;
    bool m_bInputThousand = false;
    QString m_strConvert;
    int m_nTokenStart = 0;
    char16_t m_cDelimiter = 0;
    bool m_bClosed = false;
};

// Display form of a neutral text: "\d" is the decimal separator (the plain
// numbers' one when empty), "\t" the thousands separator (nothing when it is
// empty or equal to the decimal one), "\\" a backslash. The text is read once
// from left to right, so a doubled backslash never pairs with the letter after it.
KERNIX_EXPORT QString DParserConvert(
    const QString& neutral, const QString& decimal, const QString& thousand);
// The same under the separators of a number format.
KERNIX_EXPORT QString DParserConvert(const QString& neutral, const QString& numberFormat);
// The value in neutral form, with the decimals of the number format.
KERNIX_EXPORT QString DParserConvert(double value, const QString& numberFormat);

// As DParserConvert, with the brackets of comments removed (their text stays).
KERNIX_EXPORT QString DParserPrint(
    const QString& neutral, const QString& decimal, const QString& thousand);
KERNIX_EXPORT QString DParserPrint(const QString& neutral, const QString& numberFormat);

// False for an empty text, a sign alone, or a single number with an optional sign.
KERNIX_EXPORT bool DParserIsFormula(const DParserString& formula);
KERNIX_EXPORT bool DParserIsFormula(const QString& neutral, const QString& numberFormat);
