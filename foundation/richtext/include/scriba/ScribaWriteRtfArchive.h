#pragma once

// An RTF file written piece by piece, as the print process's RTF output does:
// texts, whole documents, table rows and fields go in as they come, and the
// file's font and colour tables are written in front when it is closed. With an
// empty path the file is kept in memory.

#include <scriba/scriba_export.h>

#include <QByteArray>
#include <QColor>
#include <QString>

#include <memory>

class ScribaDocument;
struct ScribaRtfTables;

class SCRIBA_EXPORT ScribaWriteRtfArchive
{
public:
    explicit ScribaWriteRtfArchive(const QString& path = QString());
    virtual ~ScribaWriteRtfArchive();

    ScribaWriteRtfArchive(const ScribaWriteRtfArchive&) = delete;
    ScribaWriteRtfArchive& operator=(const ScribaWriteRtfArchive&) = delete;

    // Table indices, the entry added when missing.
    int GetFontTable(const QString& family);
    int GetColorTable(const QColor& color);

    // Plain text at the current place.
    void Word(const QString& text);
    // A control word, with its parameter when one is given.
    void Control(const char* word);
    void Control(const char* word, int value);
    void BeginGroup();
    void EndGroup();
    void EndParagraph();
    // Data of the current group (a picture's) as hexadecimal figures, 64 bytes a
    // line, the form every RTF reader takes.
    void Binary(const QByteArray& data);
    // A PNG or JPEG picture shown at that size.
    void Picture(const QByteArray& data, int widthTwips, int heightTwips);

    // Tables: the cell widths once, then each row's cells.
    void BeginDefineTable();
    void DefineCell(int widthTwips);
    void EndDefineTable();
    void BeginRow();
    void BeginCell();
    void EndCell();
    void EndRow();

    // Fields nest; EndField closes the latest one.
    void BeginFieldHyperlinkBookmark(const QString& bookmark);
    void BeginFieldRifBookmarkPage(const QString& bookmark);
    void EndField();

    // A document's body, its fonts and colours joined to the file's.
    void WriteDocument(const ScribaDocument& document);

    // Completes the file. False when the file could not be written.
    bool Close();
    // The whole RTF, once closed.
    const QByteArray& GetData() const { return m_data; }

private:
    QString m_strPath;
    std::unique_ptr<ScribaRtfTables> m_tables;
    QByteArray m_body;
    QByteArray m_rowDefinition;
    qint64 m_nRight = 0;
    int m_nFields = 0;
    bool m_bClosed = false;
    QByteArray m_data;
};
