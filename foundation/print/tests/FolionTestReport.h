#pragma once

// A small report used by the pagination, output and rendering tests: one section
// with one row of a description (with carried-total labels), a quantity and an
// amount with running totals; column titles, a page head and a numbered page foot.

#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <QFontDatabase>
#include <QString>

#include <functional>

// The bundled-by-the-system DejaVu Sans, loaded explicitly so that every test
// measures with the same font.
inline QString FolionTestFont()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families
            = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.value(0, QStringLiteral("DejaVu Sans"));
    }();
    return family;
}

class TestReport : public Folion
{
public:
    // Each row instance: the module's own filling code.
    std::function<void(TestReport&)> process;

    TestReport()
        : Folion(1, QStringLiteral("Elenco di prova"))
    {
    }

    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10, QStringLiteral("Corpo"));
        m_section.RowAdd(m_row, 100, QStringLiteral("Voce"));
        m_row.RemoveAll();
        m_row.ColumnAdd(m_description, 1, QStringLiteral("Descrizione"), DPSize(-1));
        m_row.ColumnAdd(m_quantity, 2, QStringLiteral("Quantità"), DPSize(1440));
        m_row.ColumnAdd(m_amount, 3, QStringLiteral("Importo"), DPSize(1800));
        m_description.SetUseCarry();
        m_amount.SetTotalFormat(QStringLiteral("#,##0.00"));
        m_title1.SetText(QStringLiteral("Descrizione"));
        m_title1.SetColumn(1);
        m_title2.SetText(QStringLiteral("Quantità"));
        m_title2.SetColumn(2);
        m_title2.SetStyle(DPPage::alignRight);
        m_title3.SetText(QStringLiteral("Importo"));
        m_title3.SetColumn(3);
        m_title3.SetStyle(DPPage::alignRight);
        m_row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
        m_row.HeadAdd(m_title1, 1, DPSize(-1));
        m_row.HeadAdd(m_title2, 2, DPSize(-1));
        m_row.HeadAdd(m_title3, 3, DPSize(-1));
        m_pageHead.SetText(QStringLiteral("Elenco di prova"));
        m_pageHead.SetStyle(DPPage::alignCenter);
        HeadFootAdd(m_pageHead, 20000, QStringLiteral("Intestazione"), DPSize(-1));
        m_pageFoot.SetText(m_strFoot);
        m_pageFoot.SetFoot(true);
        m_pageFoot.SetStyle(DPPage::alignRight);
        m_pageFoot.SetFont(DPFont(DPFont::sizeDefault));
        HeadFootAdd(m_pageFoot, 20001, QStringLiteral("Piede"), DPSize(-1));
    }

    void OnProcess() override
    {
        SectionUse(&m_section);
        if (process)
            process(*this);
    }

    void Item(const QString& text, double quantity, double amount)
    {
        m_description.SetData(text);
        m_quantity.SetData(quantity, QStringLiteral("0.00"));
        m_amount.SetData(amount, QStringLiteral("#,##0.00"),
            DPColumnTotal::flagAddTotal | DPColumnTotal::flagAddSub);
        RowPrint();
    }

    DPSection m_section;
    DPRow m_row;
    DPColumnText m_description;
    DPColumnDouble m_quantity;
    DPColumnTotal m_amount;
    DPHeadFootText m_title1, m_title2, m_title3;
    DPHeadFootText m_pageHead;
    DPHeadFootText m_pageFoot;
    QString m_strFoot
        = QStringLiteral("Pagina {stampa.numeropagina} di {stampa.numerototalepagine}");
};

// A printer with the test font as its styles, at a low resolution so that tests
// stay quick.
inline void SetupTestPrinter(DAvedeer& printer, int ppi = 150)
{
    const QString family = FolionTestFont();
    printer.SetResolution(ppi);
    printer.SetHeadFont(DPFont(100, family, DPFont::styleBold));
    printer.SetDefaultFont(DPFont(100, family));
}
