#include <folion/DPLanguageText.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

const QStringList& DPLanguageText::Standard()
{
    static const QStringList standard {QStringLiteral("Standard")};
    return standard;
}

bool DPLanguageText::Matches(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

int DPLanguageText::Get(QString& text, const QStringList* languages) const
{
    const bool list = languages && !languages->isEmpty();
    if (list) {
        for (const Text_t& entry : m_texts) {
            if (Matches(entry.languages, *languages)) {
                text = entry.text;
                return 1;
            }
        }
    }
    for (const Text_t& entry : m_texts) {
        if (Matches(entry.languages, Standard())) {
            text = entry.text;
            return list ? 0 : 1;
        }
    }
    text.clear();
    return 0;
}

void DPLanguageText::Set(const QString& text, const QStringList* languages, int add)
{
    const QStringList& list = (languages && !languages->isEmpty()) ? *languages : Standard();
    for (Text_t& entry : m_texts) {
        if (Matches(entry.languages, list)) {
            entry.text = text;
            return;
        }
    }
    if (add)
        m_texts.append({list, text});
}

void DPLanguageText::Save(DArchive& ar) const
{
    ar << quint8(100) << qint32(m_texts.size());
    for (const Text_t& entry : m_texts) {
        ar << qint32(entry.languages.size());
        for (const QString& name : entry.languages)
            ar << name;
        ar << entry.text;
    }
}

void DPLanguageText::Load(DArchive& ar)
{
    QString standard;
    Get(standard, nullptr);
    m_texts.clear();
    Set(standard, nullptr, 1);
    quint8 version = 0;
    qint32 count = 0;
    ar >> version >> count;
    for (qint32 i = 0; i < count; ++i) {
        qint32 names = 0;
        ar >> names;
        if (names < 0 || names > 1000)
            throw DArchiveException(DArchiveException::badData);
        QStringList languages;
        for (qint32 n = 0; n < names; ++n) {
            QString name;
            ar >> name;
            languages << name;
        }
        QString text;
        ar >> text;
        Set(text, &languages, 1);
    }
}
