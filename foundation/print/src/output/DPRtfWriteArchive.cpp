#include <folion/DAvedeer.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPPage.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/DPSection.h>

#include <kernix/DNumber.h>

#include <scriba/ScribaDocument.h>

#include <QStringList>

// ---- DPRtfCell -----------------------------------------------------------------------

namespace {

// The archive whose paragraphs go into a table cell now, on this thread.
thread_local const ScribaWriteRtfArchive* t_pCell = nullptr;

} // namespace

DPRtfCell::DPRtfCell(ScribaWriteRtfArchive& archive)
    : m_pPrevious(t_pCell)
{
    t_pCell = &archive;
}

DPRtfCell::~DPRtfCell()
{
    t_pCell = m_pPrevious;
}

bool DPRtfCell::IsCell(const ScribaWriteRtfArchive& archive)
{
    return t_pCell == &archive;
}

void DPRtfCell::BeginParagraph(ScribaWriteRtfArchive& archive)
{
    archive.Control("pard");
    if (IsCell(archive))
        archive.Control("intbl");
}

void DPRtfCell::EndParagraph(ScribaWriteRtfArchive& archive)
{
    // In a cell the cell mark ends the paragraph: a paragraph mark more would
    // leave an empty line in it.
    if (!IsCell(archive))
        archive.EndParagraph();
}

// ---- DPRtfWriteArchive ---------------------------------------------------------------

DPRtfWriteArchive::DPRtfWriteArchive(DAvedeer* printer, const QString& file)
    : m_archive(file)
    , m_pPrinter(printer)
{
}

DPRtfWriteArchive::~DPRtfWriteArchive() = default;

void DPRtfWriteArchive::Text(const ScribaDocument& document)
{
    m_archive.WriteDocument(document);
}

void DPRtfWriteArchive::Text(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_archive.Control("line");
        m_archive.Word(lines[i]);
    }
}

void DPRtfWriteArchive::Text(const DPFont& font, const QString& text)
{
    const DPFont resolved = m_pPrinter ? m_pPrinter->GetFont(font) : font;
    Text(font, text, resolved.GetQColor());
}

void DPRtfWriteArchive::Text(const DPFont& font, const QString& text, const QColor& color)
{
    const DPFont resolved = m_pPrinter ? m_pPrinter->GetFont(font) : font;
    m_archive.BeginGroup();
    resolved.WriteRtf(m_archive, color);
    Text(text);
    m_archive.EndGroup();
}

void DPRtfWriteArchive::Paragraph(unsigned flags)
{
    DPRtfCell::BeginParagraph(m_archive);
    switch (DPPage::HorizontalAlign(flags)) {
    case DPPage::alignCenter:
        m_archive.Control("qc");
        break;
    case DPPage::alignRight:
        m_archive.Control("qr");
        break;
    case DPPage::alignJustify:
        m_archive.Control("qj");
        break;
    default:
        m_archive.Control("ql");
        break;
    }
}

void DPRtfWriteArchive::Paragraph(unsigned flags, const DPFont& font, const QString& text)
{
    Paragraph(flags);
    Text(font, text);
    DPRtfCell::EndParagraph(m_archive);
}

void DPRtfWriteArchive::Paragraph(
    unsigned flags, const DPFont& font, double value, const QString& format)
{
    QString text;
    DNumberDraw draw(nullptr, 0);
    if (!DNumber(value, format, text, &draw))
        return;
    // A format that fills the width stands at the right.
    if (draw.m_bFill)
        flags = (flags & ~unsigned(DPPage::alignMask)) | DPPage::alignRight;
    const DPFont resolved = m_pPrinter ? m_pPrinter->GetFont(font) : font;
    Paragraph(flags);
    Text(font, text.trimmed(), DNumberColor(draw.m_nColor, resolved.GetQColor()));
    DPRtfCell::EndParagraph(m_archive);
}

void DPRtfWriteArchive::Paragraph(
    unsigned flags, const DPFont& font, const CDate& date, const QString& format)
{
    QString text;
    if (!DDate(date, format, text))
        return;
    Paragraph(flags, font, text);
}

void DPRtfWriteArchive::Section(DPSection* section)
{
    if (!section)
        return;
    const bool first = m_pLastSection == nullptr;
    const auto differ = [](const DPSection* a, const DPSection* b) {
        return a->GetLeftBorder() != b->GetLeftBorder()
            || a->GetRightBorder() != b->GetRightBorder() || a->GetTopBorder() != b->GetTopBorder()
            || a->GetBottomBorder() != b->GetBottomBorder();
    };
    const QSize paper(section->PixelToMetric(section->GetPhysicalPageSize().width()),
        section->PixelToMetric(section->GetPhysicalPageSize().height()));
    const QRect margins = section->GetMargin();
    bool changed = first;
    if (!first && m_pLastSection != section) {
        const QSize lastPaper(
            m_pLastSection->PixelToMetric(m_pLastSection->GetPhysicalPageSize().width()),
            m_pLastSection->PixelToMetric(m_pLastSection->GetPhysicalPageSize().height()));
        changed = lastPaper != paper || m_pLastSection->GetMargin() != margins
            || m_pLastSection->GetOrientation() != section->GetOrientation()
            || differ(m_pLastSection, section);
    }
    if (changed) {
        // The paper of the first section is the document's; another one opens a
        // section of the file with its own, on a new page.
        if (first) {
            m_archive.Control("paperw", paper.width());
            m_archive.Control("paperh", paper.height());
            m_archive.Control("margl", margins.left());
            m_archive.Control("margr", margins.right());
            m_archive.Control("margt", margins.top());
            m_archive.Control("margb", margins.bottom());
            if (section->GetOrientation() == 2)
                m_archive.Control("landscape");
            m_archive.Control("sectd");
        } else {
            m_archive.Control("sect");
            m_archive.Control("sectd");
        }
        m_archive.Control("pgwsxn", paper.width());
        m_archive.Control("pghsxn", paper.height());
        m_archive.Control("marglsxn", margins.left());
        m_archive.Control("margrsxn", margins.right());
        m_archive.Control("margtsxn", margins.top());
        m_archive.Control("margbsxn", margins.bottom());
        if (section->GetOrientation() == 2)
            m_archive.Control("lndscpsxn");
        section->GetLeftBorder().WriteRtf(m_archive, "pgbrdrl");
        section->GetRightBorder().WriteRtf(m_archive, "pgbrdrr");
        section->GetTopBorder().WriteRtf(m_archive, "pgbrdrt");
        section->GetBottomBorder().WriteRtf(m_archive, "pgbrdrb");
    } else if (section->BeginOnNewPage()) {
        NewPage(0);
    }
    m_pLastSection = section;
}

void DPRtfWriteArchive::NewPage(int blank)
{
    m_archive.Control("pard");
    m_archive.Control("page");
    if (blank) {
        m_archive.Control("par");
        m_archive.Control("page");
    }
}
