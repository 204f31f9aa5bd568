#pragma once

// A plain text held once per ordered list of languages. A request names a list;
// an entry matches only with the same names in the same order, ignoring case;
// otherwise the entry whose list is the single name "Standard" serves.

#include <folion/folion_export.h>

#include <QList>
#include <QString>
#include <QStringList>

class DArchive;

class FOLION_EXPORT DPLanguageText
{
public:
    struct Text_t
    {
        QStringList languages;
        QString text;
    };

    // 1 when the entry for the list (or, with no list, the standard entry) was
    // found; 0 when the standard fallback was taken for a list, or nothing was there.
    int Get(QString& text, const QStringList* languages) const;
    void Set(const QString& text, const QStringList* languages, int add = 1);
    void Save(DArchive& ar) const;
    void Load(DArchive& ar);
    void RemoveAll() { m_texts.clear(); }
    const QList<Text_t>& GetTexts() const { return m_texts; }

    static bool Matches(const QStringList& a, const QStringList& b);
    static const QStringList& Standard();

private:
    QList<Text_t> m_texts;
};
