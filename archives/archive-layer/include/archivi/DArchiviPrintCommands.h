#pragma once

// The template keys that an archive offers for insertion into print templates,
// as the key picker shows them: each entry is a key text without braces whose
// leading tab characters give its depth in the picker's tree, and a kind.
//
// Archive types fill a list through DArchiviCreate::PrintCommand: at depth 0,
// when CanInsertOpenArchive() holds and the current archive is of another type,
// the open entry "<print key>.Apri()" of kind 4; then a group heading with the
// type's name at the depth of the prefix; below it the keys written prefix, ".",
// command, one tab deeper. Level and names put the same tabs and parent names in
// front of every entry added with Add(entry), so that a type can hand the list to
// an archive it contains ("Soggetti.Numero").

#include <archivi/archivi_export.h>

#include <QList>
#include <QString>
#include <QStringList>

class DArchivi;
class QWidget;

struct ARCHIVI_EXPORT DArchiviPrintCommand_t
{
    // 0 group heading (not chosen), 1 print command (a report or a part), 2
    // options command, 3 instruction (blocks, declarations, numbering starts),
    // 4 open-archive command, 5 value.
    enum Kind : unsigned char {
        kindGroup = 0,
        kindPrint = 1,
        kindOption = 2,
        kindInstruction = 3,
        kindOpen = 4,
        kindValue = 5,
    };

    DArchiviPrintCommand_t(const QString& text = QString(), unsigned char kind = kindPrint);

    QString strText;
    unsigned char nKind = kindPrint;
};

struct ARCHIVI_EXPORT DArchiviPrintCommands_t : public QList<DArchiviPrintCommand_t>
{
    DArchiviPrintCommands_t();
    virtual ~DArchiviPrintCommands_t();

    // Puts the level's tabs and the parent names, each followed by ".", in front
    // of the entry's text (after the entry's own tabs, which add to the level)
    // and appends it; returns its index.
    int Add(DArchiviPrintCommand_t& entry);
    int Add(int tabs, const QString& text, unsigned char kind);

    void SetLevel(int level) { m_nLevel = level; }
    void AddLevel(int level) { m_nLevel += level; }
    void RemoveLevel(int level) { m_nLevel -= level; }
    int GetLevel() const { return m_nLevel; }
    void AddName(const QString& name) { m_aNames.append(name); }
    void RemoveName()
    {
        if (!m_aNames.isEmpty())
            m_aNames.removeLast();
    }
    const QStringList& GetNames() const { return m_aNames; }
    void SetInsertOpenArchive(int insert) { m_bInsertOpenArchive = insert; }
    int CanInsertOpenArchive() const { return m_bInsertOpenArchive; }

    // The number of leading tabs of an entry, and its text without them.
    static int Depth(const QString& text);
    static QString Untabbed(const QString& text);

private:
    int m_nLevel = 0;
    QStringList m_aNames;
    int m_bInsertOpenArchive = 1;
};

// The built-in keys of the document print, which the documents component's
// print process answers; the picker offers them as its "Stampa" source.
ARCHIVI_EXPORT void DArchiviPrintCommandsDocument(DArchiviPrintCommands_t& commands);

// Runs the key picker for the archive (only values and group headings when
// valuesOnly). On a confirmed entry: key becomes "{" + the entry's text without
// tabs + "}", kind its kind, and the result 1; otherwise 0, both unchanged.
ARCHIVI_EXPORT int ArchiviPrintCommand(
    DArchivi& archive, QString& key, int& kind, bool valuesOnly, QWidget* parent = nullptr);
