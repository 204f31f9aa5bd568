#include "RowsFixture.h"

#include <tabex/TabexException.h>

#include <QSqlQuery>

namespace {

class RecordsetSharedTest : public FlatRowsTest
{
protected:
    QString Stored(long id)
    {
        QSqlQuery q
            = m_db.Query(QStringLiteral("SELECT [Nome] FROM [Nodi] WHERE [Id]=?"), {qlonglong(id)});
        return q.next() ? q.value(0).toString() : QString();
    }
    void Rename(long id, const char* name)
    {
        m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [Nome]=? WHERE [Id]=?"),
            {QString::fromUtf8(name), qlonglong(id)});
    }
    static constexpr const char* kQuery = "SELECT * FROM [Nodi] ORDER BY [Id]";
};

// Hides the rows whose name starts with "s", whatever the case.
template <typename Base> class WithoutS : public Base
{
public:
    using Base::Base;

protected:
    bool OnCurRecordSkip() override
    {
        return this->GetFieldValue(QStringLiteral("Nome"))
            .toString()
            .startsWith(u's', Qt::CaseInsensitive);
    }
};

TEST_P(RecordsetSharedTest, SharedRecordsetsKeepTheirOwnRowAndEdit)
{
    TabexRecordsetBase a(&m_db);
    a.Open(&m_db, QString::fromLatin1(kQuery), 0);
    TabexRecordsetBase b;
    EXPECT_THROW(b.Open(static_cast<TabexRecordsetBase*>(nullptr)), TabexException);
    b.Open(&a);
    EXPECT_TRUE(b.IsShared());
    EXPECT_FALSE(a.IsShared());
    EXPECT_EQ(b.GetDatabase(), &m_db);
    EXPECT_EQ(b.GetCount(), 5);

    a.MoveLast();
    b.MoveFirst();
    b.MoveNext();
    EXPECT_EQ(a.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Intonaci"));
    EXPECT_EQ(b.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("L'Aquila"));

    // An edit changes nothing until its Update, and then the other sees the row
    // as written.
    b.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Pareti"));
    EXPECT_EQ(Stored(2), QStringLiteral("L'Aquila"));
    a.MovePrevious();
    EXPECT_EQ(a.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Muri"));
    EXPECT_TRUE(b.IsUpdateEdit());
    b.Update();
    EXPECT_EQ(Stored(2), QStringLiteral("Pareti"));
    EXPECT_EQ(Names(a), QStringLiteral("Scavi,Pareti,scarifica,Muri,Intonaci"));

    // A row added or deleted through one is added to or gone from the other.
    b.AddNew();
    b.SetFieldValue(QStringLiteral("IdArchivio"), 1);
    b.SetFieldValue(QStringLiteral("IdParent"), 0);
    b.SetFieldValue(QStringLiteral("InsOrder"), 60);
    b.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Tetto"));
    b.Update();
    EXPECT_EQ(Names(a), QStringLiteral("Scavi,Pareti,scarifica,Muri,Intonaci,Tetto"));

    // A row deleted under a pending edit is not written.
    b.MoveFirst();
    b.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Perso"));
    a.MoveFirst();
    a.Delete();
    EXPECT_THROW(b.Update(), TabexException);
    EXPECT_EQ(Names(b), QStringLiteral("Pareti,scarifica,Muri,Intonaci,Tetto"));

    // Closing the shared one leaves the other's rows.
    b.Close();
    EXPECT_FALSE(b.IsShared());
    EXPECT_EQ(a.GetCount(), 5);
    EXPECT_EQ(Names(a), QStringLiteral("Pareti,scarifica,Muri,Intonaci,Tetto"));
}

TEST_P(RecordsetSharedTest, SharedTableRecordsetsHaveTheirOwnRowsInMemory)
{
    TabexRecordset a(&m_db);
    OpenTree(a);
    TabexRecordset b;
    TabexTextColumn nome;
    b.AddColumn(&nome, QStringLiteral("Nome"));
    b.SetTree(
        QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"), QString());
    b.Open(&a);
    EXPECT_EQ(b.GetArchiveName(), a.GetArchiveName());
    EXPECT_EQ(b.GetArchiveDefault(), a.GetArchiveDefault());
    EXPECT_TRUE(b.IsTree());
    EXPECT_EQ(Shape(b), Shape(a));
    b.Move(4);
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Muri"));
    a.Move(2);
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Muri"));
    b.Requery();
    EXPECT_EQ(Shape(b), Shape(a));
}

TEST_P(RecordsetSharedTest, ResyncReadsTheRowsAgain)
{
    TabexRecordset rs(&m_db);
    TabexTextColumn nome;
    rs.AddColumn(&nome, QStringLiteral("Nome"));
    OpenTree(rs);
    rs.Move(2);
    Rename(2, "Pareti");
    Rename(4, "Solai");
    EXPECT_EQ(nome.GetValue(), QStringLiteral("L'Aquila"));

    // A pending edit is given up.
    nome.SetValue(QStringLiteral("Non salvato"));
    rs.Edit();
    rs.Resync();
    EXPECT_FALSE(rs.IsUpdate());
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Pareti"));
    rs.Move(4);
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Muri"));

    // Every row; a row gone from the database keeps what was read.
    m_db.Execute(QStringLiteral("DELETE FROM [Nodi] WHERE [Id]=5"));
    Rename(1, "Sbancamenti");
    rs.Move(3);
    rs.ResyncAll();
    EXPECT_EQ(rs.GetIdValue(), 3);
    QStringList names;
    for (long id : {1L, 2L, 3L, 4L, 5L}) {
        rs.Move(id);
        names << nome.GetValue();
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("Sbancamenti,Pareti,scarifica,Solai,Intonaci"));
}

TEST_P(RecordsetSharedTest, SkippedRowsArePassedOver)
{
    WithoutS<TabexRecordsetBase> rs(&m_db);
    rs.Open(&m_db, QString::fromLatin1(kQuery), 0);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("L'Aquila"));
    EXPECT_EQ(Names(rs), QStringLiteral("L'Aquila,Muri,Intonaci"));
    rs.MoveLast();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("L'Aquila"));
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.FindFirst(QStringLiteral("[Nome] LIKE 'sca*'")), 0);
    EXPECT_EQ(rs.FindFirst(QStringLiteral("[InsOrder] > 20")), 1);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Muri"));
    rs.SetOrder(QStringLiteral("[Nome] DESC"));
    EXPECT_EQ(Names(rs), QStringLiteral("Muri,L'Aquila,Intonaci"));

    // A bookmark of a hidden row is refused.
    TabexRecordsetBase all(&m_db);
    all.Open(&m_db, QString::fromLatin1(kQuery), 0);
    all.MoveFirst();
    EXPECT_THROW(rs.MoveBookmark(all.GetBookmark()), TabexException);

    // The rows in memory leave them out too, and a tree read so writes nothing
    // for the children of a hidden row.
    m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [IdParent]=3 WHERE [Id]=4"));
    WithoutS<TabexRecordset> tree(&m_db);
    OpenTree(tree);
    EXPECT_EQ(tree.GetCount(), 3);
    EXPECT_EQ(Shape(tree), QStringLiteral("2 5 4"));
    EXPECT_EQ(Parent(4), 3);
}

// The original reads its rows again (a row before the edited one has gone
// meanwhile): the shared one's pending edit is saved on its own record, and the
// shared one takes the new rows when it reads again itself.
TEST_P(RecordsetSharedTest, APendingEditStaysOnItsRecordWhenTheOriginalReadsAgain)
{
    TabexRecordsetBase a(&m_db);
    a.Open(&m_db, QString::fromLatin1(kQuery), 0);
    TabexRecordsetBase b;
    b.Open(&a);
    b.MoveFirst();
    for (int i = 0; i < 3; ++i)
        b.MoveNext();
    ASSERT_EQ(b.GetFieldValue(QStringLiteral("Id")).toLongLong(), 4);
    b.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Pareti"));
    m_db.Execute(QStringLiteral("DELETE FROM [Nodi] WHERE [Id]=1"));
    a.RequeryBase();
    EXPECT_EQ(a.GetCount(), 4);
    b.Update();
    EXPECT_EQ(Stored(4), QStringLiteral("Pareti"));
    EXPECT_EQ(Stored(5), QStringLiteral("Intonaci"));
    EXPECT_EQ(b.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Pareti"));
    // Deleted meanwhile: the edit fails and stays.
    b.MoveFirst();
    ASSERT_EQ(b.GetFieldValue(QStringLiteral("Id")).toLongLong(), 1);
    b.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Perso"));
    EXPECT_THROW(b.Update(), TabexException);
    EXPECT_TRUE(b.IsUpdateEdit());

    TabexRecordset tree(&m_db);
    OpenTree(tree);
    TabexRecordset shared;
    shared.SetTree(
        QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"), QString());
    shared.Open(&tree);
    m_db.Execute(QStringLiteral("DELETE FROM [Nodi] WHERE [Id]=2"));
    tree.Requery();
    shared.Requery();
    EXPECT_EQ(Shape(shared), Shape(tree));
    EXPECT_EQ(Shape(shared), QStringLiteral("3 4 5"));
}

void add(TabexRecordsetBase& rs, const char* name)
{
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("IdArchivio"), 1);
    rs.SetFieldValue(QStringLiteral("IdParent"), 0);
    rs.SetFieldValue(QStringLiteral("InsOrder"), 60);
    rs.SetFieldValue(QStringLiteral("Nome"), QString::fromUtf8(name));
    rs.Update();
}

// Rows added through one recordset while the other has an order or a filter
// join the other's shown rows at their end, as its own additions do.
TEST_P(RecordsetSharedTest, AddingThroughOneLeavesAnOrderedOrFilteredOtherWhole)
{
    for (const char* view : {"order", "filter"}) {
        SCOPED_TRACE(view);
        TabexRecordsetBase a(&m_db);
        a.Open(&m_db, QString::fromLatin1(kQuery), 0);
        if (qstrcmp(view, "order") == 0)
            a.SetOrder(QStringLiteral("[Nome] DESC"));
        else
            a.SetFilterV(QStringLiteral("[InsOrder] >= 20"));
        TabexRecordsetBase b;
        b.Open(&a);
        add(b, "Tetto");
        a.MoveLast();
        EXPECT_EQ(a.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Tetto"));
        a.MovePrevious();
        a.MoveFirst();
        a.MoveNext();
        EXPECT_FALSE(a.IsEOF());
        add(a, "Gronde");
        add(b, "Camino");
        a.MoveLast();
        EXPECT_EQ(a.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Camino"));
        a.MovePrevious();
        EXPECT_EQ(a.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Gronde"));
        EXPECT_EQ(b.GetCount(), 8);
        m_db.Execute(QStringLiteral("DELETE FROM [Nodi] WHERE [Id] > 5"));
    }
}

TEST_P(RecordsetSharedTest, AddingAfterTheOriginalClosedKeepsTheRows)
{
    TabexRecordsetBase a(&m_db);
    a.Open(&m_db, QString::fromLatin1(kQuery), 0);
    TabexRecordsetBase b;
    b.Open(&a);
    a.Close();
    add(b, "Tetto");
    EXPECT_EQ(b.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Tetto"));
    EXPECT_EQ(b.GetCount(), 6);
    EXPECT_EQ(Stored(b.GetFieldValue(QStringLiteral("Id")).toLongLong()), QStringLiteral("Tetto"));
}

// Counts the rows it is given to take in, and what it sees of them then.
class Counting : public TabexRecordsetBase
{
public:
    using TabexRecordsetBase::TabexRecordsetBase;
    int taken = 0;
    long fieldsSeen = 0;
    int openSeen = 0;

protected:
    void SetOpen(std::shared_ptr<TabexRowStore> rows, const QList<TabexFieldInfo>& fields) override
    {
        TabexRecordsetBase::SetOpen(std::move(rows), fields);
        ++taken;
        fieldsSeen = CountField();
        openSeen = IsStateOpen();
    }
};

TEST_P(RecordsetSharedTest, EveryOpenTakesItsRowsInThroughSetOpen)
{
    Counting a(&m_db);
    EXPECT_EQ(a.CanBookmark(), 0) << "not open";
    a.Open(&m_db, QString::fromLatin1(kQuery), 0);
    EXPECT_EQ(a.taken, 1);
    EXPECT_EQ(a.openSeen, 1);
    EXPECT_EQ(a.fieldsSeen, a.CountField());
    EXPECT_GT(a.fieldsSeen, 0);
    EXPECT_EQ(a.CanBookmark(), 1);
    // Reading the rows again takes them in again; so does a recordset that
    // works on another's rows.
    a.RequeryBase();
    EXPECT_EQ(a.taken, 2);
    Counting b;
    b.Open(&a);
    EXPECT_EQ(b.taken, 1);
    EXPECT_EQ(b.fieldsSeen, a.CountField());
    EXPECT_EQ(b.CanBookmark(), 1);
    EXPECT_FALSE(b.IsEOF()) << "on the first row";
    b.Close();
    EXPECT_EQ(b.CanBookmark(), 0);
}

} // namespace

TABEX_BACKENDS(RecordsetSharedTest);
