#pragma once

// What the user typed to search texts of records: quoted phrases and single
// words, all of which must occur, with or without regard to case. It tests
// plain texts, text columns and rich texts, and is stored inside the filter
// data that holds it.
//
// Stored form: a version byte 10, the case flag as a 32-bit integer, the text as
// an archive string. The terms are rebuilt from the text when it is read.

#include <archivi/archivi_export.h>

#include <QString>
#include <QStringList>

class DArchive;
class DByteBuffer;
class ScribaDocument;
class TabexLongBinaryColumn;
class TabexTextColumn;

class ARCHIVI_EXPORT DTextSearch
{
public:
    DTextSearch() = default;

    void Reset();
    // The phrases between double quotes first, in their order, then the words.
    void SetText(const QString& text);
    QString GetText() const { return m_strText; }
    const QStringList& GetTerms() const { return m_aTerms; }
    void SetCase(int matchCase) { m_bCase = matchCase; }
    int GetCase() const { return m_bCase; }

    // An empty text matches only a search without terms.
    int Find(const QString& text) const;
    // `noTerms` is the answer when the search has no terms.
    int Find(const QString& text, int noTerms) const;
    int Find(TabexTextColumn& column) const;
    int Find(TabexLongBinaryColumn& column) const;
    int Find(const DByteBuffer& richText) const;
    int Find(const ScribaDocument& document) const;

private:
    QString m_strText;
    QStringList m_aTerms;
    int m_bCase = 0;
};

ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DTextSearch& search);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DTextSearch& search);
