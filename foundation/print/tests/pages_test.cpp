#include "FolionTestReport.h"

#include <folion/DPFixedTextGrid.h>
#include <folion/DPPLayoutPages.h>
#include <folion/DPPSheetPages.h>

#include <kernix/DUnit.h>
#include <kernix/DXMLDocument.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

namespace {

// Presses the sheet's OK; a message box on the way is answered and the sheet,
// kept open by it, cancelled.
void PressOk(QString* message = nullptr)
{
    QTimer::singleShot(0, [message] {
        auto* sheet = qobject_cast<DPPropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        QTimer::singleShot(0, [message, sheet] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (message)
                    *message = box->text();
                box->done(QMessageBox::Ok);
                QTimer::singleShot(0, sheet, [sheet] { sheet->reject(); });
            }
        });
        sheet->GetButton(QStringLiteral("ok"))->click();
    });
}

} // namespace

// A head sheet: a width of -1 opens as "Autodimensione" and OK writes the same
// values back; "Colonna" without a first column is refused with "Specificare le
// colonne"; an element sized to a column gets no size page.
TEST(LayoutPages, HeadFootSheet)
{
    TestReport report;
    DAvedeer printer;
    printer.PrintAdd(&report);
    report.Define();
    DPHeadFootText& head = report.m_pageHead;
    head.SetSize(DPSize(-1));
    head.SetHeight(-1);
    {
        DPPHeadFootProperty sheet(&head, nullptr);
        sheet.AddType(QStringLiteral("Testo"));
        sheet.AddSize();
        sheet.AddBorder();
        ASSERT_NE(sheet.GetSizePage(), nullptr);
        EXPECT_EQ(sheet.windowTitle(),
            QStringLiteral("Proprietà intestazione o piè pagina: Intestazione"));
        sheet.SetActivePage(1);
        EXPECT_EQ(
            sheet.GetSizePage()->GetHorizontal()->currentText(), QStringLiteral("Autodimensione"));
        PressOk();
        EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(head.GetSize(), DPSize(-1));
    EXPECT_EQ(head.GetFixedHeight(), -1);
    EXPECT_EQ(head.GetPropertyByte() & 3, 3);

    head.ResetProperty(3);
    {
        DPPHeadFootProperty sheet(&head, nullptr);
        sheet.AddSize();
        sheet.SetActivePage(0);
        DPPHFSize* size = sheet.GetSizePage();
        size->GetHorizontal()->setCurrentIndex(3);
        DPPSpanLists* span = size->GetSpan();
        span->m_pSection->setCurrentIndex(0);
        span->m_pRow->setCurrentIndex(0);
        span->m_pTo->setCurrentIndex(1);
        EXPECT_EQ(span->m_nFrom, 0);
        EXPECT_NE(span->m_nTo, 0);
        QString message;
        PressOk(&message);
        EXPECT_EQ(sheet.exec(), QDialog::Rejected);
        EXPECT_EQ(message, QStringLiteral("Specificare le colonne"));
        // Another section clears the row and both columns.
        span->ChooseSection(-1);
        EXPECT_EQ(span->m_nRow, 0);
        EXPECT_EQ(span->m_nTo, 0);
    }
    EXPECT_EQ(head.GetSize(), DPSize(-1));
    EXPECT_EQ(head.GetPropertyByte() & 3, 0);

    DPPHeadFootProperty titles(&report.m_title1, nullptr);
    report.m_title1.SetSizeToColumn(1);
    titles.AddSize();
    EXPECT_EQ(titles.GetSizePage(), nullptr);
}

// Small pages: the overflow choice, the line flags, the paper orientation.
TEST(LayoutPages, SmallPagesTableOfCases)
{
    DPPDoubleAssest fit;
    fit.Initialise();
    EXPECT_EQ(fit.GetList()->itemText(0), QStringLiteral("Sovrascrivi "));
    fit.OnKillActive();
    EXPECT_EQ(fit.GetType(), -1);

    DPPHFLineType line;
    for (unsigned char flags : {0, 1, 2, 4, 128, 133, 255}) {
        line.SetLineFlags(flags);
        EXPECT_EQ(line.GetLineFlags(), flags & 0x87) << int(flags);
    }

    DPSection section;
    section.SetOrientation(2);
    DPPSize size;
    size.SetData(&section);
    EXPECT_FALSE(size.IsOrientationAllowed());
    EXPECT_EQ(size.GetOrientation(), 1);
    size.GetData(&section);
    EXPECT_EQ(section.GetOrientation(), 1);

    DAvedeer printer;
    printer.SetPageSize(QPageSize(QSizeF(100, 200), QPageSize::Millimeter));
    size.SetData(&printer);
    EXPECT_EQ(size.GetPaperName(), QStringLiteral("Dimensioni Personalizzate"));
    size.SetOrientation(2);
    EXPECT_EQ(size.GetShownWidth(), DUnit::PrintTwips(11360, 2));
}

// The border page: only changed values come back; none as white and back;
// its XML reads back the same, a missing line as none.
TEST(LayoutPages, BorderPageChangesAndXml)
{
    DPPBorder page;
    page.SetTop(DPBorder(20, DPBorder::solid));
    page.SetLeft(DPBorder());
    page.SetMargin(QRect(QPoint(40, 40), QPoint(40, 40)));
    page.SetBackColor(0xFFFFFFFFul);
    DPBorder top(7, DPBorder::dot);
    page.GetTop(top);
    EXPECT_EQ(top, DPBorder(7, DPBorder::dot));
    page.SelectLines(DPPBorder::lineTop | DPPBorder::lineLeft | DPPBorder::lineRight);
    EXPECT_EQ(page.GetSelection(), DPPBorder::lineTop | DPPBorder::lineLeft);
    page.SetCurrentStyle(DPBorder::doubleLine);
    page.GetTop(top);
    EXPECT_EQ(top.GetStyle(), DPBorder::doubleLine);
    EXPECT_TRUE(page.IsLineModified(DPPBorder::lineLeft));
    unsigned long back = 5;
    page.GetBackColor(back);
    EXPECT_EQ(back, 5ul);
    page.ChooseBackColor(0xFFFFFF);
    page.GetBackColor(back);
    EXPECT_EQ(back, 0xFFFFFFFFul);
    page.SetMarginModified(1);
    page.SetMarginModified(0);
    EXPECT_FALSE(page.IsMarginModified());

    const DXMLDocumentPtr document = DXMLCreate();
    const DXMLNodePtr root = DXMLCreate(document, "FolionFormatModel");
    page.XMLWrite(root, "Head");
    DXMLRemove(DXMLSelectSingle(root, "Head/LeftBorder"));
    DPPBorder again;
    again.SetTop(DPBorder());
    again.SetLeft(DPBorder(30, DPBorder::dash));
    again.SetMargin(QRect());
    again.SetBackColor(0x123456);
    again.XMLLoad(root, "Head");
    DPBorder read;
    again.GetTop(read);
    EXPECT_EQ(read, page.GetLineValue(DPPBorder::lineTop));
    DPBorder left(30, DPBorder::dash);
    again.GetLeft(left);
    EXPECT_TRUE(left.IsNull());
    QRect margins;
    again.GetMargin(margins);
    EXPECT_EQ(margins, QRect(QPoint(40, 40), QPoint(40, 40)));
    again.GetBackColor(back);
    EXPECT_EQ(back, 0xFFFFFFFFul);
}

// The fixed-text page edits a copy: a cancelled edit changes nothing, a
// confirmed one reaches the owner only through GetData.
TEST(LayoutPages, FixedTextPageEditsACopy)
{
    DPFixedText owner;
    owner.DefineFixedText(1, QStringLiteral("Firma"), QStringLiteral("Il direttore dei lavori"));
    DPPFixedText page;
    page.SetData(&owner, nullptr);
    page.Initialise();
    ASSERT_EQ(page.GetList()->count(), 1);
    EXPECT_TRUE(
        page.GetList()->item(0)->text().contains(QStringLiteral("Il direttore dei lavori")));
    const auto keep = DPFixedTextGrid::RichTextEditor();
    DPFixedTextGrid::RichTextEditor() = [](ScribaDocument& document, const QString&, QWidget*) {
        document.Load(QStringLiteral("Il collaudatore"));
        return 0;
    };
    page.Change(0);
    EXPECT_TRUE(
        page.GetList()->item(0)->text().contains(QStringLiteral("Il direttore dei lavori")));
    DPFixedTextGrid::RichTextEditor() = [](ScribaDocument& document, const QString&, QWidget*) {
        document.Load(QStringLiteral("Il collaudatore"));
        return 1;
    };
    page.Change(0);
    page.Change(5);
    DPFixedTextGrid::RichTextEditor() = keep;
    EXPECT_TRUE(page.GetList()->item(0)->text().contains(QStringLiteral("Il collaudatore")));
    EXPECT_EQ(owner.GetFixedTextDocument(0, nullptr), QStringLiteral("Il direttore dei lavori"));
    page.GetData(&owner);
    EXPECT_EQ(owner.GetFixedTextDocument(0, nullptr), QStringLiteral("Il collaudatore"));
}
