#include "RowsFixture.h"

#include <tabex/Tabex.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecycled.h>

#include "windows/TabexRecycledDialog.h"

#include <kernix/DArchive.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class BinRecordset : public TabexRecordset
{
public:
    long refuse = 0;
    QString ToString() override
    {
        return GetFieldValue(QStringLiteral("Nome")).toString() + QStringLiteral("\nseconda riga");
    }
    void OnExport(DArchive& ar, long) override
    {
        ar << GetFieldValue(QStringLiteral("Nome")).toString();
    }
    void OnImport(unsigned version, DArchive& ar, long) override
    {
        QString name;
        ar >> name;
        SetFieldValue(QStringLiteral("Nome"), QVariant(name + QString::number(version)));
        Update();
    }

protected:
    int OnDelete(const TabexBookmark& bookmark) override
    {
        return GetId(bookmark) == refuse ? 0 : TabexRecordset::OnDelete(bookmark);
    }
};

class RecycledTest : public RowsTest
{
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(QStringLiteral("RecycledNodi"), TabexRecycledRecordset::s_fieldDef,
            TabexRecycledRecordset::s_indexDef);
        FillTree();
    }
    void OpenBin(BinRecordset& rs)
    {
        rs.DefineRecycled(QStringLiteral("RecycledNodi"), 7);
        OpenTree(rs);
    }
    QByteArray StoredValue()
    {
        QByteArray value;
        m_db.Lookup(value, QStringLiteral("[Value]"), QStringLiteral("RecycledNodi"));
        return value;
    }
};

TEST_P(RecycledTest, DeletedSubtreeWaitsInTheBinAndComesBack)
{
    BinRecordset rs;
    OpenBin(rs);
    EXPECT_TRUE(rs.IsRecycledSupported());
    rs.Move(1);
    rs.Delete();
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 1);
    ASSERT_EQ(Count(QStringLiteral("RecycledNodi")), 1);
    // The record version, then the frame of the row with its subtree.
    const QByteArray frame("\x07\x00\x00\x00"
                           "\x01\x00\x00\x00\x01P\x01\x00\x00\x00"
                           "\x01\x00\x00\x00\x01Q\x01\x00\x00\x00"
                           "\x01\x00\x00\x00\x01R\x00\x00\x00\x00\x00\x00\x00\x00"
                           "\x01\x00\x00\x00\x01S\x00\x00\x00\x00\x00\x00\x00\x00"
                           "\x00\x00\x00\x00",
        4 + 10 + 10 + 14 + 14 + 4);
    EXPECT_EQ(StoredValue(), frame);
    QString name;
    m_db.Lookup(name, QStringLiteral("[Name]"), QStringLiteral("RecycledNodi"));
    EXPECT_EQ(name, QStringLiteral("P"));
    long archive = 0;
    m_db.Lookup(archive, QStringLiteral("[IdArchive]"), QStringLiteral("RecycledNodi"));
    EXPECT_EQ(archive, 1);

    TabexRecycled* bin = rs.GetRecycled();
    const QList<long> ids = (bin->ForceOpen(), bin->GetIds());
    ASSERT_EQ(ids.size(), 1);
    const long first = rs.RecycledRestore(ids.front(), 0, 0, 0);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 5);
    rs.Move(first);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("P7"));
    EXPECT_EQ(rs.CountAllChildren(rs.GetBookmark(first)), 3);
    EXPECT_EQ(rs.RecycledRestore(9999, 0, 0, 0), 0);
}

TEST_P(RecycledTest, ARefusedDeleteLeavesNoBackup)
{
    BinRecordset rs;
    OpenBin(rs);
    rs.refuse = 3;
    rs.Move(1);
    EXPECT_THROW(rs.Delete(), TabexException);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 5);
    EXPECT_EQ(Count(QStringLiteral("RecycledNodi")), 0);
    EXPECT_FALSE(rs.GetRecycled()->Exist(1));
}

TEST_P(RecycledTest, BinOfOneArchiveOrOfAll)
{
    TabexRecycled bin(&m_db);
    bin.SetName(QStringLiteral("RecycledNodi"));
    for (long archive : {1, 2, 2}) {
        bin.Open(archive);
        bin.AddNew();
        bin.m_Name = QStringLiteral("voce %1").arg(archive);
        bin.Update();
    }
    bin.Open(2);
    bin.ForceOpen();
    EXPECT_EQ(bin.GetIds().size(), 2);
    bin.Open(0);
    bin.ForceOpen();
    EXPECT_EQ(bin.GetIds().size(), 3);
    const long id = bin.GetIds().front();
    EXPECT_TRUE(bin.Exist(id));
    bin.Delete(id);
    EXPECT_FALSE(bin.Exist(id));
    EXPECT_EQ(bin.MoveTo(id), 0);
    bin.Delete(id); // gone already: nothing happens
    EXPECT_EQ(Count(QStringLiteral("RecycledNodi")), 2);
}

bool answerYes(unsigned, const QString&)
{
    return true;
}

TEST_P(RecycledTest, TheCestinoWindow)
{
    BinRecordset rs;
    OpenBin(rs);
    for (long id : {3, 5}) {
        rs.Move(id);
        rs.Delete();
    }
    TabexRecycled* bin = rs.GetRecycled();
    EXPECT_EQ(bin->Show(nullptr, QStringLiteral("Nodi")), 1);
    ASSERT_TRUE(bin->IsShow());
    TabexRecycledDialog* dialog = bin->GetDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Cestino Nodi"));
    QTreeWidget* list = dialog->GetList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("S"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("T"));
    EXPECT_FALSE(list->topLevelItem(0)->text(2).isEmpty());

    // The recycle-bin picture in the small and the big size; the list follows
    // the window, "Chiudi" keeps to the bottom-right corner and "Svuota" to the
    // bottom-left, the columns keep their widths and the last fills the list.
    EXPECT_FALSE(dialog->windowIcon().pixmap(16, 16).isNull());
    EXPECT_FALSE(dialog->windowIcon().pixmap(32, 32).isNull());
    QPushButton* close = dialog->findChild<QPushButton*>(QStringLiteral("Chiudi"));
    ASSERT_NE(close, nullptr);
    for (const QSize size : {QSize(700, 500), QSize(420, 300)}) {
        dialog->resize(size);
        QCoreApplication::sendPostedEvents();
        dialog->layout()->activate();
        EXPECT_GT(list->width(), size.width() - 40);
        EXPECT_GT(list->height(), size.height() - 90);
        EXPECT_LT(size.width() - close->geometry().right(), 30);
        EXPECT_LT(size.height() - close->geometry().bottom(), 30);
        EXPECT_LT(dialog->GetEmptyButton()->x(), 30);
        EXPECT_EQ(dialog->GetEmptyButton()->y(), close->y());
        EXPECT_EQ(list->header()->sectionSize(0), 140);
        EXPECT_EQ(list->header()->sectionSize(1), 100);
        EXPECT_EQ(list->header()->sectionSize(0) + list->header()->sectionSize(1)
                + list->header()->sectionSize(2),
            list->header()->width());
    }

    // A deletion while the window shows adds its line.
    rs.Move(4);
    rs.Delete();
    EXPECT_EQ(list->topLevelItemCount(), 3);

    // The drag carries the database without credentials, the archive and the ids.
    const QList<long> ids = bin->GetIds();
    const QByteArray drag = bin->DragData({ids[0], ids[2]});
    EXPECT_FALSE(drag.contains("Password"));
    auto le = [](long v) {
        const qint32 n = qint32(v);
        return QByteArray(reinterpret_cast<const char*>(&n), 4);
    };
    const QByteArray tail = le(1) + le(ids[0]) + le(ids[2]) + le(0);
    EXPECT_TRUE(drag.endsWith(tail));

    // "Elimina" on the selected line, after the question.
    TabexSetAskProcedure(answerYes);
    list->topLevelItem(1)->setSelected(true);
    dialog->DeleteSelected();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Count(QStringLiteral("RecycledNodi")), 2);

    // "Svuota" empties the bin and the list.
    dialog->GetEmptyButton()->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("RecycledNodi")), 0);

    // A second Show closes the window.
    bin->Show(nullptr);
    EXPECT_FALSE(bin->IsShow());
}

} // namespace

TABEX_BACKENDS(RecycledTest);
