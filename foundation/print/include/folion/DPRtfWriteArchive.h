#pragma once

// The RTF archive of the rich-text export: the rich-text writer of the editor
// library, into which rows, columns, heads, feet and borders write their control
// words, tables, cells and paragraphs, with what this library adds to it: the
// print fonts, alignments, number and date formats, and the page set-up of each
// section. The export replays the recorded print into it (DAvedeer::PrintRtf).

#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <kernix/DDate.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <QString>

class DAvedeer;
class DPSection;
class ScribaDocument;

class FOLION_EXPORT DPRtfWriteArchive
{
public:
    // An empty file keeps the RTF in memory (GetData once closed).
    DPRtfWriteArchive(DAvedeer* printer, const QString& file = QString());
    ~DPRtfWriteArchive();
    DPRtfWriteArchive(const DPRtfWriteArchive&) = delete;
    DPRtfWriteArchive& operator=(const DPRtfWriteArchive&) = delete;

    // The writer itself: print objects write into it directly.
    ScribaWriteRtfArchive m_archive;

    DAvedeer* GetPrinter() const { return m_pPrinter; }
    // A rich text, whole.
    void Text(const ScribaDocument& document);
    // Plain text in the current paragraph.
    void Text(const QString& text);
    // Text in a print font as the printer resolves it (face, size, style, colour).
    void Text(const DPFont& font, const QString& text);
    void Text(const DPFont& font, const QString& text, const QColor& color);
    // A new paragraph aligned by the print alignment flags (2 centre, 4 right, 8
    // justified, else left).
    void Paragraph(unsigned flags);
    void Paragraph(unsigned flags, const DPFont& font, const QString& text);
    // A number through a number format (right-aligned when the format fills the
    // width, in the format's colour when it names one), a date through a date
    // format; nothing when the format cannot format the value.
    void Paragraph(unsigned flags, const DPFont& font, double value, const QString& format);
    void Paragraph(unsigned flags, const DPFont& font, const CDate& date, const QString& format);
    // The page set-up of a section: paper, margins and orientation, and the page
    // borders, when they differ from the section written before; a section that
    // begins on a new page and keeps the set-up starts a new page.
    void Section(DPSection* section);
    // A page break; with blank, one more page without content.
    void NewPage(int blank);
    // Completes the file; false when it could not be written.
    bool Close() { return m_archive.Close(); }
    const QByteArray& GetData() const { return m_archive.GetData(); }

private:
    DAvedeer* m_pPrinter = nullptr;
    DPSection* m_pLastSection = nullptr;
};

// While it lives, the paragraphs written into the archive go into a table cell:
// they carry the cell mark and end with the cell instead of a paragraph mark.
class FOLION_EXPORT DPRtfCell
{
public:
    explicit DPRtfCell(ScribaWriteRtfArchive& archive);
    ~DPRtfCell();
    DPRtfCell(const DPRtfCell&) = delete;
    DPRtfCell& operator=(const DPRtfCell&) = delete;
    // Whether paragraphs written into the archive now go into a cell.
    static bool IsCell(const ScribaWriteRtfArchive& archive);
    // A paragraph's start and end as the place asks: "pard" (and the cell mark),
    // then the paragraph mark unless in a cell.
    static void BeginParagraph(ScribaWriteRtfArchive& archive);
    static void EndParagraph(ScribaWriteRtfArchive& archive);

private:
    const ScribaWriteRtfArchive* m_pPrevious;
};
