// The multi-table print section and the rich-text column with its alignment.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/DMultiTablePrintSection.h>

#include <kernix/DArchive.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace {

QByteArray Stored(const std::function<void(DArchive&)>& write)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    DArchive ar(&file, DArchive::store);
    write(ar);
    ar.Flush();
    return bytes;
}

void Load(const QByteArray& bytes, const std::function<void(DArchive&)>& read)
{
    QByteArray copy = bytes;
    QBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    read(ar);
    EXPECT_TRUE(file.atEnd()) << "the whole record is read";
}

// Answers the column's property sheet: the alignment page takes the index.
void AnswerSheet(int index, bool ok)
{
    QTimer::singleShot(0, [index, ok] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(sheet);
        auto* page = sheet->findChild<DArchiviColumnRtfPage*>();
        ASSERT_TRUE(page);
        page->GetCombo()->setCurrentIndex(index);
        if (ok)
            sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        else
            sheet->reject();
    });
}

} // namespace

TEST(MultiTable, RowsAreNumberedFromTwentyThousandAndOwnedByTheSection)
{
    auto section = std::make_unique<DMultiTablePrintSection>();
    EXPECT_EQ(section->GetNextRowId(), 20000);
    for (int i = 0; i < 3; ++i)
        section->RowAdd(new DPRow, QStringLiteral("Tabella %1").arg(i));
    ASSERT_EQ(section->RowCount(), 3);
    EXPECT_EQ(section->RowGet(0)->GetId(), 20000);
    EXPECT_EQ(section->RowGet(1)->GetId(), 20001);
    EXPECT_EQ(section->RowGet(2)->GetId(), 20002);
    EXPECT_EQ(section->RowGet(2)->GetSection(), section.get());
    EXPECT_EQ(section->GetName(), QStringLiteral("Tabelle multiple"));
    // The sanitizer build checks that the rows go with the section.
    section.reset();
}

TEST(MultiTable, HeadsAndFeetStandInTheirLines)
{
    Folion print(1, QStringLiteral("Documento"));
    DPHeadFootDataRtf header;
    DPHeadFootDataRtf footer;
    DPHeadFootDataRtf signatures;
    print.HeadFootAdd(header, 1, DPSize(-1));
    print.HeadFootAdd(footer, 2, DPSize(-1));
    print.HeadFootAdd(signatures, 3, DPSize(-1));

    DMultiTablePrintSection section;
    auto* onlySignatures = new DPRow;
    section.RowAdd(onlySignatures, QStringLiteral("Firme"));
    section.SetSignaturesData(&signatures);
    section.AddFoot(onlySignatures);
    EXPECT_EQ(onlySignatures->GetFoot().GetHeadFoot(), QList<DPHeadFoot*> {&signatures});
    EXPECT_EQ(onlySignatures->GetFoot().LineCount(), 1);

    section.SetSignaturesData(nullptr);
    section.SetFooterData(&footer);
    section.SetHeaderData(&header);
    auto* onlyFooter = new DPRow;
    section.RowAdd(onlyFooter, QStringLiteral("Piede"));
    section.AddHead(onlyFooter);
    section.AddFoot(onlyFooter);
    EXPECT_EQ(onlyFooter->GetHead().GetHeadFoot(), QList<DPHeadFoot*> {&header});
    EXPECT_EQ(onlyFooter->GetFoot().GetHeadFoot(), QList<DPHeadFoot*> {&footer});
    EXPECT_EQ(onlyFooter->GetFoot().LineCount(), 2);
    EXPECT_NE(onlyFooter->GetFoot().IsFillPage(0), 0);
    EXPECT_EQ(onlyFooter->GetFoot().FindLine(&footer), 1);
    EXPECT_EQ(onlyFooter->GetFoot().GetKinds(&footer), DPHeadFoot::kindPage);

    // The three objects take the process's page texts.
    section.SetSignaturesData(&signatures);
    ArchiviProvaProcess process;
    process.m_docHeader.Load(QStringLiteral("Intestazione"), -1);
    process.m_bHeaderText = 1;
    process.m_bFooterText = 0;
    process.m_docSignatures.Load(QStringLiteral("Firme"), -1);
    process.m_bSignaturesText = 1;
    footer.SetData(QStringLiteral("vecchio"));
    process.SetMultiTable(&section);
    process.MultiSetHeadFootData(onlyFooter);
    // Nothing is printed here; what the objects hold shows in their process
    // records, the same for equal texts.
    DPHeadFootDataRtf expected;
    expected.SetData(QStringLiteral("Intestazione"));
    auto record = [](DPHeadFootDataRtf& element) {
        return Stored([&element](DArchive& ar) { element.ProcessWrite(ar); });
    };
    EXPECT_EQ(record(header), record(expected));
    expected.ResetData();
    EXPECT_EQ(record(footer), record(expected));
}

TEST(MultiTable, TheProcessAddsHeadsAndFeetThroughItsSection)
{
    Folion print(1, QStringLiteral("Documento"));
    DPHeadFootDataRtf header;
    DPHeadFootDataRtf footer;
    print.HeadFootAdd(header, 1, DPSize(-1));
    print.HeadFootAdd(footer, 2, DPSize(-1));
    DMultiTablePrintSection section;
    section.SetHeaderData(&header);
    section.SetFooterData(&footer);
    ArchiviProvaProcess process;
    auto* row = new DPRow;
    // Without a section nothing is added and the row stays the caller's.
    process.MultiAddHead(row);
    process.MultiAddFoot(row);
    EXPECT_TRUE(row->GetHead().GetHeadFoot().isEmpty());
    EXPECT_TRUE(row->GetFoot().GetHeadFoot().isEmpty());
    process.SetMultiTable(&section);
    section.RowAdd(row, QStringLiteral("Tabella"));
    process.MultiAddHead(row);
    process.MultiAddFoot(row);
    EXPECT_EQ(row->GetHead().GetHeadFoot(), QList<DPHeadFoot*> {&header});
    EXPECT_EQ(row->GetFoot().GetHeadFoot(), QList<DPHeadFoot*> {&footer});
}

TEST(MultiTable, TheColumnKeepsItsAlignmentInTheSavedProperties)
{
    DArchiviPrintColumnRtf column(7, QStringLiteral("Articolo"));
    EXPECT_EQ(column.GetAlignment(), -1);
    EXPECT_EQ(column.GetName(), QStringLiteral("Articolo"));
    column.SetAlignment(DArchiviPrintColumnRtf::alignCenter);
    const QByteArray stored
        = Stored([&column](DArchive& ar) { column.SerializeProperty(ar, DAvedeer::stateVersion); });
    DArchiviPrintColumnRtf loaded(7, QStringLiteral("Articolo"));
    Load(stored, [&loaded](DArchive& ar) { loaded.SerializeProperty(ar, DAvedeer::stateVersion); });
    EXPECT_EQ(loaded.GetAlignment(), 2);

    // A stream of version 102: no record bytes in the base, no background, and
    // the alignment alone.
    const QByteArray columnPart = Stored([&column](DArchive& ar) {
        column.DPColumn::SerializeProperty(ar, DAvedeer::stateVersion);
    });
    DPFont font = column.GetFont();
    const QByteArray fontPart = Stored([&font](DArchive& ar) { font.Serialize(ar); });
    const QByteArray base = Stored([&column](DArchive& ar) {
        column.DPColumnRtf::SerializeProperty(ar, DAvedeer::stateVersion);
    });
    const qsizetype c = columnPart.size();
    const qsizetype f = fontPart.size();
    QByteArray old = columnPart.mid(1, c - f - 4 - 1) + columnPart.right(f) + base.mid(c + 1);
    old += Stored([](DArchive& ar) { ar << qint32(2); });
    DArchiviPrintColumnRtf older(7, QStringLiteral("Articolo"));
    Load(old, [&older](DArchive& ar) { older.SerializeProperty(ar, 102); });
    EXPECT_EQ(older.GetAlignment(), 2);
}

TEST(MultiTable, TheAlignmentPageMapsItsChoices)
{
    DArchiviColumnRtfPage page;
    QComboBox* combo = page.GetCombo();
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Automatico"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("Centrato"));
    EXPECT_EQ(page.GetIndex(), -1);

    DArchiviPrintColumnRtf column(7, QStringLiteral("Articolo"));
    AnswerSheet(3, true);
    EXPECT_EQ(column.Property(nullptr), 1);
    EXPECT_EQ(column.GetAlignment(), 2);
    AnswerSheet(0, true);
    EXPECT_EQ(column.Property(nullptr), 1);
    EXPECT_EQ(column.GetAlignment(), -1);
    AnswerSheet(4, false);
    EXPECT_EQ(column.Property(nullptr), 0);
    EXPECT_EQ(column.GetAlignment(), -1);
}
