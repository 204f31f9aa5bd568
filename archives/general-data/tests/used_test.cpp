#include "PraediaTestFixture.h"

#include <praedia/DDatiUsedTable.h>

using UsedTest = PraediaBackendTest;

TEST_P(UsedTest, OpeningFiltersForOneOpeningAndFillsNewRows)
{
    const long a = AddRow(0, 1, QStringLiteral("A"));
    const long b = AddRow(0, 1, QStringLiteral("B"));
    for (auto [archive, item] : {std::pair {a, 1L}, {a, 2L}, {b, 1L}})
        m_db->Execute(
            QStringLiteral("INSERT INTO [PraediaUsed] ([IdArchivio], [IdPraedium], [Used]) "
                           "VALUES (?, ?, 'riga')"),
            {qlonglong(archive), qlonglong(item)});
    DDatiUsedTable used(m_db);
    struct Case
    {
        long archive, item, rows;
    };
    for (const Case& c :
        {Case {0, 0, 3}, Case {a, 0, 2}, Case {a, 2, 1}, Case {b, 2, 0}, Case {0, 1, 2}}) {
        used.Open(c.archive, c.item);
        EXPECT_EQ(used.GetCount(), c.rows) << c.archive << ' ' << c.item;
        EXPECT_TRUE(used.GetOpenFilter().isEmpty());
    }
    used.Open(b, 5);
    used.AddNew();
    used.m_Used = QStringLiteral("nuova");
    used.Update();
    EXPECT_EQ(Count(QStringLiteral("PraediaUsed"),
                  QStringLiteral("[IdArchivio]=? AND [IdPraedium]=?"), {qlonglong(b), 5}),
        1);
    DDatiUsedTable::Empty(m_db, a);
    used.Open(a, 0);
    EXPECT_EQ(used.GetCount(), 0);
}

PRAEDIA_BACKENDS(UsedTest);
