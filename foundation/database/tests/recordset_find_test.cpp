#include "RowsFixture.h"

#include <tabex/TabexException.h>

namespace {

class RecordsetFindTest : public FlatRowsTest
{
};

TEST_P(RecordsetFindTest, FiltersAndOrdersOfTheRowsRead)
{
    TabexRecordsetBase rs(&m_db);
    rs.Open(&m_db, QStringLiteral("SELECT * FROM [Nodi] ORDER BY [Id]"), 0);
    struct Case
    {
        const char* filter;
        QVariantList parameters;
        const char* sort;
        const char* names;
    };
    const Case cases[] = {
        {"", {}, "", "Scavi,L'Aquila,scarifica,Muri,Intonaci"},
        {"[Nome] LIKE 'sca*'", {}, "", "Scavi,scarifica"},
        {"Nome = ?", {QStringLiteral("L'Aquila")}, "", "L'Aquila"},
        {"[Nome] = 'L''Aquila'", {}, "", "L'Aquila"},
        {"[InsOrder] >= 20 AND [InsOrder] < ?", {40}, "", "L'Aquila,scarifica"},
        {"[InsOrder] <> 30", {}, "[Nome] DESC", "Scavi,Muri,L'Aquila,Intonaci"},
        {"", {}, "[InsOrder] DESC", "Intonaci,Muri,scarifica,L'Aquila,Scavi"},
        {"[Nome] = ?", {QStringLiteral("x' OR '1'='1")}, "", ""},
    };
    for (const Case& c : cases) {
        rs.SetOrder(QString());
        rs.SetFilterV(QString::fromUtf8(c.filter), c.parameters);
        rs.SetOrder(QString::fromLatin1(c.sort));
        EXPECT_EQ(Names(rs), QString::fromUtf8(c.names)) << c.filter << " " << c.sort;
        EXPECT_EQ(rs.GetCount(),
            QString::fromUtf8(c.names).isEmpty() ? 0
                                                 : QString::fromUtf8(c.names).split(u',').size());
    }
    // Criteria are comparisons joined by AND; anything else is refused, not run.
    for (const char* bad : {"[Nome] = 'x' OR 1=1", "[Nessuno] = 1", "[Nome] = ?", "Nome"})
        EXPECT_THROW(rs.SetFilterV(QString::fromLatin1(bad)), TabexException) << bad;
}

TEST_P(RecordsetFindTest, FindsMoveToTheMatchingRow)
{
    TabexRecordsetBase rs(&m_db);
    rs.Open(&m_db, QStringLiteral("SELECT * FROM [Nodi] ORDER BY [Id]"), 0);
    const QString like = QStringLiteral("[Nome] LIKE ?");
    const QVariantList sca {QStringLiteral("SCA%")};
    EXPECT_TRUE(rs.FindFirst(like, sca));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Id")).toInt(), 1);
    EXPECT_TRUE(rs.FindNext(like, sca));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Id")).toInt(), 3);
    EXPECT_FALSE(rs.FindNext(like, sca));
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.FindLast(like, sca));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Id")).toInt(), 3);
    EXPECT_TRUE(rs.FindPrevious(like, sca));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Id")).toInt(), 1);
    EXPECT_FALSE(rs.FindPrevious(like, sca));
    EXPECT_TRUE(rs.IsBOF());

    rs.MoveFirst();
    rs.MoveRelative(3);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Id")).toInt(), 4);
    EXPECT_FLOAT_EQ(rs.GetPercentPosition(), 80);
    rs.MoveRelative(-2);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Id")).toInt(), 2);
}

// A filter of the rows read shows a row whose parent it leaves out at the top
// of the tree, and writes nothing.
TEST_P(RecordsetFindTest, FilteredTreeWritesNoParent)
{
    m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [IdParent]=1 WHERE [Id] IN (2, 3)"));
    TabexRecordset rs;
    OpenTree(rs);
    EXPECT_EQ(Shape(rs), QStringLiteral("1(2 3) 4 5"));
    rs.SetFilterV(QStringLiteral("[Id] > 1"));
    EXPECT_EQ(Shape(rs), QStringLiteral("4 5 2 3"));
    EXPECT_EQ(Parent(2), 1);
    EXPECT_EQ(Parent(3), 1);
    rs.SetFilterV(QString());
    EXPECT_EQ(Shape(rs), QStringLiteral("1(2 3) 4 5"));
}

} // namespace

TABEX_BACKENDS(RecordsetFindTest);
