#include "FolionTestReport.h"

#include <folion/DPColumnRtf.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

class RichReport : public Folion
{
public:
    std::function<void(RichReport&)> process;

    RichReport()
        : Folion(2, QStringLiteral("Capitolato"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 1);
        m_section.RowAdd(m_row, 1);
        m_row.RemoveAll();
        m_row.ColumnAdd(m_text, 1, QStringLiteral("Testo"), DPSize(-1));
        m_row.ColumnAdd(m_amount, 2, QStringLiteral("Importo"), DPSize(1800));
        m_text.SetUseCarry(1);
        m_text.SetFont(DPFont(100, FolionTestFont()), 1);
        m_amount.SetTotalFormat(QStringLiteral("0.00"));
    }
    void OnProcess() override
    {
        SectionUse(&m_section);
        if (process)
            process(*this);
    }
    DPSection m_section;
    DPRow m_row;
    DPColumnRtfNumera m_text;
    DPColumnTotal m_amount;
};

QString Text(DAvedeer& printer)
{
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    return text.GetText();
}

} // namespace

TEST(RichText, NumberedHeadingsAndIndexPages)
{
    RichReport report;
    report.process = [](RichReport& r) {
        for (int chapter = 1; chapter <= 3; ++chapter) {
            r.m_text.SetData(QStringLiteral("{stampa.numera(1)} Capitolo %1").arg(chapter));
            r.RowPrint();
            for (int article = 1; article <= 30; ++article) {
                r.m_text.SetData(QStringLiteral("Art. {stampa.numera(2)} Norma %1").arg(article));
                r.m_amount.SetData(10, QStringLiteral("0.00"), 136);
                r.RowPrint();
            }
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    const QString text = Text(printer);
    EXPECT_TRUE(text.contains(QLatin1String("\n1 Capitolo 1\n"))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nArt. 1.1 Norma 1\t10.00\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\nArt. 3.30 Norma 30\t10.00\n")));
    EXPECT_TRUE(text.contains(QLatin1String("A Riportare:")));
    DPBookmarkData& data = printer.GetBookmarkData();
    // The headings, then the entry that closes the document map.
    ASSERT_EQ(data.GetIndexSize(), 94);
    DPNumeraIndiceElement_t entry;
    ASSERT_TRUE(data.GetIndex(0, entry));
    EXPECT_EQ(entry.text, QStringLiteral("1 Capitolo 1"));
    EXPECT_EQ(entry.level, 0);
    ASSERT_TRUE(data.GetIndex(92, entry));
    EXPECT_EQ(entry.text, QStringLiteral("Art. 3.30 Norma 30"));
    EXPECT_EQ(entry.level, 1);
    EXPECT_EQ(data.GetIndexPage(0), 1u);
    EXPECT_EQ(data.GetIndexPage(92), quint32(printer.GetTotalPage()));
    printer.EndAvedeing();
}

TEST(RichText, FixedTextWithParametersAndLongTextOverPages)
{
    RichReport report;
    report.m_text.DefineFixedText(
        101, QStringLiteral("Durata"), QStringLiteral("Durata {Totale} g"));
    report.m_text.DefineFixedTextParam(
        1015, QStringLiteral("Totale"), QStringLiteral("Totale durata"));
    QString longText;
    for (int i = 1; i <= 120; ++i)
        longText += QStringLiteral("Riga %1\n").arg(i);
    report.process = [&](RichReport& r) {
        r.m_text.SetDataFixed(101);
        r.m_text.SetDataFixedParam(1015, QStringLiteral("42"));
        r.RowPrint();
        r.m_text.SetData(longText);
        r.m_amount.SetData(5, QStringLiteral("0.00"), 136);
        r.RowPrint();
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    EXPECT_GE(printer.GetTotalPage(), 2);
    const QString text = Text(printer);
    EXPECT_TRUE(text.contains(QLatin1String("\nDurata 42 g\n")));
    // Every line printed once, in order, over the pages.
    int last = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Riga ")))
            continue;
        const int n = line.mid(5).section(QLatin1Char('\t'), 0, 0).toInt();
        EXPECT_EQ(n, last + 1) << line.toStdString();
        last = n;
    }
    EXPECT_EQ(last, 120);
    // The amount of the split row is carried once.
    EXPECT_TRUE(text.contains(QLatin1String("A Riportare:\t5.00")));
    printer.EndAvedeing();
}

TEST(RichText, PlainDataTextsInTheirOwnFonts)
{
    // The record of a data text holds only the id and the text.
    {
        DPColumnRtfText column;
        column.SetData(QStringLiteral("documento"));
        column.SetDataText(5, QStringLiteral("ab"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        column.ProcessWrite(ar);
        ar.Flush();
        EXPECT_EQ(bytes.toHex(), QByteArray("05000000026162"));
    }

    class TextReport : public Folion
    {
    public:
        TextReport()
            : Folion(3, QStringLiteral("Elenco"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 1);
            m_section.RowAdd(m_row, 1);
            m_row.RemoveAll();
            m_row.ColumnAdd(m_text, 1, QStringLiteral("Testo"), DPSize(-1));
            m_text.SetFont(DPFont(100, FolionTestFont()), 1);
        }
        void OnProcess() override
        {
            SectionUse(&m_section);
            m_text.SetData(QStringLiteral("Prima voce ricca"));
            RowPrint();
            m_text.SetData(QStringLiteral("sostituita"));
            m_text.SetDataText(7, QStringLiteral("Nota in chiaro"));
            RowPrint();
            m_text.SetDataText(99, QStringLiteral("Senza carattere definito"));
            RowPrint();
        }
        DPSection m_section;
        DPRow m_row;
        DPColumnRtfText m_text;
    };
    TextReport report;
    report.m_text.DefineDataText(7, QStringLiteral("Nota"));
    report.m_text.SetDataTextFont(7, DPFont(140, FolionTestFont(), DPFont::styleBold));
    EXPECT_EQ(report.m_text.GetDataType(), QStringLiteral("Rich Text Format (RTF) e testo"));
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    const QString text = Text(printer);
    EXPECT_TRUE(text.contains(QLatin1String("\nPrima voce ricca\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nNota in chiaro\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\nSenza carattere definito\n")));
    EXPECT_FALSE(text.contains(QLatin1String("sostituita")));
    printer.EndAvedeing();

    // The data-text fonts travel with the column's saved properties.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        report.m_text.SerializeProperty(ar, 106);
        ar.Flush();
    }
    DPColumnRtfText again;
    again.DefineDataText(7, QStringLiteral("Nota"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    again.SerializeProperty(ar, 106);
    EXPECT_EQ(again.GetDataTexts()[0].font, DPFont(140, FolionTestFont(), DPFont::styleBold));
}

TEST(RichText, TextTreeRecordEndsWithTheLevel)
{
    DPColumnRtfTextTree column;
    EXPECT_EQ(column.GetDataType(), QStringLiteral("Rich Text Format (RTF) e testo ad albero"));
    EXPECT_EQ(column.GetTabSize(), 284);
    column.SetDataText(5, QStringLiteral("ab"), 2);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        column.ProcessWrite(ar);
        // Written once: the next row starts at level 0 with no text.
        column.ProcessWrite(ar);
        ar.Flush();
    }
    EXPECT_EQ(bytes.left(15).toHex(), QByteArray("050000000261620200000000000000"));

    DPColumnRtfTextTree again;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    again.OnPaginateInit();
    again.ProcessRead(ar);
    EXPECT_EQ(again.GetPaginateText(), QStringLiteral("ab"));
    again.ProcessRead(ar);
    EXPECT_FALSE(again.HasData());
}
