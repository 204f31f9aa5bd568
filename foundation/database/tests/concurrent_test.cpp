// Two real connections on one database: what one of them does while the other
// holds rows, a transaction or a file.

#include "RowsFixture.h"

#include <tabex/TabexException.h>

#include <QFile>
#include <QSqlQuery>

namespace {

class ConcurrentTest : public FlatRowsTest
{
protected:
    void SetUp() override
    {
        FlatRowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_other.Open(m_strConnection, 0);
        ASSERT_TRUE(m_other.IsOpen());
    }
    void TearDown() override
    {
        m_other.Close();
        FlatRowsTest::TearDown();
    }
    QString Stored(long id)
    {
        QSqlQuery q
            = m_db.Query(QStringLiteral("SELECT [Nome] FROM [Nodi] WHERE [Id]=?"), {qlonglong(id)});
        return q.next() ? q.value(0).toString() : QStringLiteral("<nessuna>");
    }

    TabexDatabase m_other;
};

// A record deleted through the other connection: saving an edit of it, or
// deleting it, throws "record not found", and an edit stays pending.
TEST_P(ConcurrentTest, WritingARecordDeletedElsewhereThrowsAndKeepsTheEdit)
{
    enum What { editBase, editTable, deleteBase, deleteTable };
    for (What what : {editBase, editTable, deleteBase, deleteTable}) {
        SCOPED_TRACE(int(what));
        TabexRecordsetBase base(&m_db);
        TabexRecordset table(&m_db);
        TabexRecordsetBase* rs = &base;
        if (what == editTable || what == deleteTable) {
            OpenTree(table);
            table.Move(2);
            rs = &table;
        } else {
            base.Open(&m_db, QStringLiteral("SELECT * FROM [Nodi] ORDER BY [Id]"), 0);
            base.MoveFirst();
            base.MoveNext();
        }
        ASSERT_EQ(rs->GetFieldValue(QStringLiteral("Id")).toLongLong(), 2);
        const long before = rs->GetCount();
        m_other.Execute(QStringLiteral("DELETE FROM [Nodi] WHERE [Id]=2"));
        if (what == editBase || what == editTable) {
            rs->SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Pareti"));
            try {
                rs->Update();
                ADD_FAILURE() << "saved";
            } catch (const TabexException& e) {
                EXPECT_TRUE(e.GetErrorMessage().endsWith(TabexLoadString(TabexString::NoElement)))
                    << e.GetErrorMessage().toStdString();
            }
            EXPECT_TRUE(rs->IsUpdateEdit());
            EXPECT_EQ(
                rs->GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("Pareti"));
        } else {
            EXPECT_THROW(rs->Delete(), TabexException);
        }
        EXPECT_EQ(rs->GetCount(), before);
        EXPECT_EQ(Stored(2), QStringLiteral("<nessuna>"));
        rs->Close();
        Fill({{2, 0, 20, "L'Aquila"}});
    }
}

// The other connection has added a row and not yet committed it when a copy
// into the table ends: the ids this connection generates afterwards are new.
TEST_P(ConcurrentTest, IdsAfterACopyNeverCollide)
{
    TabexRecordset rs;
    OpenTree(rs);
    TabexRecordset empty;
    OpenTree(empty, QStringLiteral("[Id] < 0"));
    m_other.BeginTrans();
    QSqlQuery added = m_other.Query(QStringLiteral("INSERT INTO [Nodi] ([IdArchivio], [IdParent], "
                                                   "[InsOrder], [Nome]) VALUES (1, 0, 60, ?) "
                                                   "RETURNING [Id]"),
        {QStringLiteral("Altrove")});
    ASSERT_TRUE(added.next());
    const long other = long(added.value(0).toLongLong());
    added.finish();
    EXPECT_EQ(rs.Copy(&empty, 0), 1);
    m_other.CommitTrans();

    rs.AddNewLast(0);
    rs.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Nuova"));
    EXPECT_NO_THROW(rs.Update());
    EXPECT_GT(rs.GetIdValue(), other);
    EXPECT_EQ(Stored(other), QStringLiteral("Altrove"));
}

// Compacting replaces the file: while the other connection has it open that is
// refused, and the other's later writes stay in the database.
TEST_P(ConcurrentTest, CompactingIsRefusedWhileTheFileIsOpenElsewhere)
{
    EXPECT_EQ(m_db.Compact(0), 0);
    EXPECT_TRUE(m_db.IsOpen());
    m_other.Execute(
        QStringLiteral("UPDATE [Nodi] SET [Nome]=? WHERE [Id]=4"), {QStringLiteral("Murature")});
    EXPECT_EQ(Stored(4), QStringLiteral("Murature"));
    m_other.Close();
    EXPECT_EQ(m_db.Compact(0), IsPostgres() ? 0 : 1);
    EXPECT_EQ(Stored(4), QStringLiteral("Murature"));
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 5);
    if (!IsPostgres()) {
        const QString file = TabexConnectionString(m_strConnection).GetDataSource();
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("bak")));
    }
}

} // namespace

TABEX_BACKENDS(ConcurrentTest);
