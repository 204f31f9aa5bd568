#pragma once

// Bookmarks, index entries and numbered headings of a print. Marks are made while
// the document is processed (interface thread) and get their pages while it is
// paginated (pagination thread); the preview reads them meanwhile. Every table
// here is guarded by one lock of the object, so an entry is never read while
// the other thread grows the array under it.
//
// Numbering keys: the empty name is the main index; another name is stored as a
// period followed by the name without blanks in lower case (".allegati"). The
// document map is the numbering "._mappadocumento".

#include <folion/folion_export.h>

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <mutex>

struct FOLION_EXPORT DPBookmarkElement_t
{
    quint32 page = 0;
    quint32 physicalPage = 0;
    qint32 position = 0;
    qint32 category = 0;
    qint32 number = 0;
};

struct FOLION_EXPORT DPNumeraLevel_t
{
    qint32 value = 0;
    qint32 numeric = 1;
};

struct FOLION_EXPORT DPNumera_t
{
    QList<DPNumeraLevel_t> levels;
    qint32 current = -1;
};

struct FOLION_EXPORT DPNumeraIndiceElement_t
{
    QString text;
    qint32 bookmark = 0;
    qint32 level = 0;
    QString numbering;
};

class FOLION_EXPORT DPBookmarkData
{
public:
    DPBookmarkData();
    ~DPBookmarkData();
    DPBookmarkData(const DPBookmarkData&) = delete;
    DPBookmarkData& operator=(const DPBookmarkData&) = delete;

    // The key of a numbering name.
    static QString NumeraKey(const QString& name);
    // "BMIEc<category>d<number>".
    static QString BookmarkName(int category, long number);

    int AddBookmark(const DPBookmarkElement_t& element);
    int GetBookmarkSize() const;
    bool GetBookmark(int index, DPBookmarkElement_t& element) const;
    int FindBookmark(int category, long number) const;
    quint32 GetBookmarkPage(int category, long number) const;
    quint32 GetBookmarkPhysicalPage(int category, long number) const;
    QString GetBookmarkName(int index) const;
    // Gives the bookmark its page (pagination thread).
    void SetBookmarkPage(int index, quint32 page, quint32 physicalPage, qint32 position);
    int AddBookmarkCategory();

    // An index entry of a numbering (key as NumeraKey gives) with its bookmark;
    // returns the entry's index.
    int AddIndex(const QString& key, const QString& text, int level);
    int GetIndexSize() const;
    bool GetIndex(int index, DPNumeraIndiceElement_t& element) const;
    quint32 GetIndexPage(int index) const;
    void SetIndexText(int index, const QString& text);

    // The deepest level of a numbering, and the largest starting value (a number
    // of at most nine digits, or of at most six letters): numbers from texts
    // beyond them are no command.
    static constexpr int maxLevels = 32;
    static constexpr int maxStartDigits = 9;
    static constexpr int maxStartLetters = 6;
    // A numbered heading: advances the numbering at level (1-based) and returns
    // its text ("1.2", "A.3"); level 0, or one beyond maxLevels, gives an empty
    // text and changes nothing.
    QString Numera(const QString& key, int level, bool letters);
    // Starting values ("3.5", "b.3"), at most maxLevels of them; false (and the
    // numbering as new) on an error.
    bool Inizia(const QString& key, const QString& values);

    // The index entry that applies to a page showing bookmarks first to last:
    // the first matching entry among them, else the nearest one before; -1 for none.
    // Level 0 matches any level, otherwise entry level = level - 1.
    int GetFirstPageIndex(const QString& key, int level, int first, int last) const;

    // The numbering stored under a name (the key NumeraKey gives), made empty on
    // first use; its name again, empty for a numbering not held here. The
    // numbering stays where it is until RemoveAll.
    DPNumera_t* GetNumera(const QString& name);
    QString GetNumeraName(const DPNumera_t* numbering) const;

    // A braced command of a plain text ("stampa.numera(2)", "stampa.bookmark(3;7)",
    // "stampa.voceindice.allegati(2)", "stampa.inizia.numera(3.5)"): applies it and
    // gives the text that replaces the key; false when the key is no command.
    bool ParseKey(const QString& key, const QString& paragraph, QString& replacement);

    void RemoveAll();

private:
    DPNumera_t& Numbering(const QString& key);

    mutable std::mutex m_lock;
    QList<DPBookmarkElement_t> m_bookmarks;
    QList<DPNumeraIndiceElement_t> m_index;
    QMap<QString, DPNumera_t> m_numberings;
    int m_nCategory = 0;
};

class ScribaDocument;
class ScribaKey;

// The reader of the commands written as braced keys in a rich text
// ("stampa.numera(2)", "stampa.voceindice.allegati(1)", "stampa.bookmark(3;7)",
// "stampa.inizia.numera(3.5)"): each command is replaced by its number (or
// removed) and recorded in the bookmark data as an index entry or a bookmark.
// A kind that writes the numbers itself overrides OnReplaceIndice.
class FOLION_EXPORT DPParseBookmark
{
public:
    virtual ~DPParseBookmark();
    // Walks the document's keys; a key that is no command stays as text.
    void Parse(ScribaDocument& document, DPBookmarkData* data);
    // One key: 1 when it was a command (the document took its replacement).
    virtual int OnKeyParse(ScribaDocument& document, ScribaKey& key, DPBookmarkData* data);
    // The number text of a numbered heading, before it replaces its key: 0 lets
    // the key be replaced by it; nonzero says the caller placed it itself.
    virtual int OnReplaceIndice(ScribaDocument& document, ScribaKey& key, const QString& number);
    // A bookmark of a category and number at the key's place; its index.
    int InsertBookmark(
        ScribaDocument& document, ScribaKey& key, DPBookmarkData* data, int category, long number);
};

// Letters of a numbering level: A to Z for 0 to 25, then AA, AB ...
FOLION_EXPORT QString DPNumeraLetters(int value);
// The text before the close character that matches at depth 0; the text keeps
// what follows it. Without one, the whole text, and the text becomes empty.
FOLION_EXPORT QString DPParseCommandString(QString& text, QChar open, QChar close);
