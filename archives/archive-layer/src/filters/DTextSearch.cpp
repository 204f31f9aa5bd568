#include <archivi/DTextSearch.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>

#include <scriba/ScribaDocument.h>

#include <tabex/TabexColumn.h>

void DTextSearch::Reset()
{
    m_strText.clear();
    m_aTerms.clear();
    m_bCase = 0;
}

void DTextSearch::SetText(const QString& text)
{
    m_aTerms.clear();
    m_strText = text;
    QString work = text;
    // Phrases: a quote with a partner takes the text between them; the quoted
    // part becomes one blank so that the words around it stay apart.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = work.indexOf(QLatin1Char('"'), from);
        if (open < 0)
            break;
        const qsizetype close = work.indexOf(QLatin1Char('"'), open + 1);
        if (close < 0)
            break;
        const QString phrase = work.mid(open + 1, close - open - 1);
        work.replace(open, close - open + 1, QStringLiteral(" "));
        if (!phrase.isEmpty())
            m_aTerms << phrase;
        from = open;
    }
    const QStringList words = work.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_aTerms << words;
}

int DTextSearch::Find(const QString& text) const
{
    return Find(text, text.isEmpty() ? 1 : 0);
}

int DTextSearch::Find(const QString& text, int noTerms) const
{
    if (m_aTerms.isEmpty())
        return noTerms;
    const Qt::CaseSensitivity cs = m_bCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString& term : m_aTerms)
        if (!text.contains(term, cs))
            return 0;
    return 1;
}

int DTextSearch::Find(TabexTextColumn& column) const
{
    column.Load(1);
    return Find(column.IsNull() ? QString() : column.GetValue(), column.IsNull() ? 1 : 0);
}

int DTextSearch::Find(TabexLongBinaryColumn& column) const
{
    column.Load(1);
    return Find(column.GetValue());
}

int DTextSearch::Find(const DByteBuffer& richText) const
{
    if (m_aTerms.isEmpty())
        return 1;
    ScribaDocument document;
    document.Load(richText);
    return Find(document);
}

int DTextSearch::Find(const ScribaDocument& document) const
{
    if (m_aTerms.isEmpty())
        return 1;
    auto& paragraphs = const_cast<ScribaDocument&>(document).GetListParagraph();
    for (const QString& term : m_aTerms)
        if (paragraphs.Find(term, m_bCase) <= 0)
            return 0;
    return 1;
}

DArchive& operator<<(DArchive& ar, const DTextSearch& search)
{
    ar << quint8(10) << qint32(search.GetCase()) << search.GetText();
    return ar;
}

DArchive& operator>>(DArchive& ar, DTextSearch& search)
{
    quint8 version = 0;
    qint32 matchCase = 0;
    QString text;
    ar >> version >> matchCase >> text;
    search.SetCase(matchCase);
    search.SetText(text);
    return ar;
}
