#include "RowsFixture.h"

#include "NodiTable.h"

namespace {

QString shapeOf(TabexRecordset& rs, const TabexBookmark& first)
{
    QStringList parts;
    for (TabexBookmark b = first; !b.IsNull(); b = rs.GetNext(b)) {
        QString part = QString::number(rs.GetId(b));
        const TabexBookmark child = rs.GetFirstChildren(b);
        if (!child.IsNull())
            part += u'(' + shapeOf(rs, child) + u')';
        parts << part;
    }
    return parts.join(u' ');
}

} // namespace

void RowsTest::SetUp()
{
    TabexBackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    m_db.CheckSchema(QStringLiteral("Nodi"), nodi::kFields, nodi::kIndexes);
}

void RowsTest::Fill(const QList<RowSpec>& rows, long archive)
{
    TabexTransaction transaction(&m_db, 1, 1);
    for (const RowSpec& r : rows)
        m_db.Execute(QStringLiteral("INSERT INTO [Nodi] ([Id], [IdArchivio], [IdParent], "
                                    "[InsOrder], [Nome]) VALUES (?, ?, ?, ?, ?)"),
            {qlonglong(r.id), qlonglong(archive), qlonglong(r.parent), qlonglong(r.order),
                QString::fromUtf8(r.name)});
    m_db.SyncIdentity(QStringLiteral("Nodi"), QStringLiteral("Id"));
}

void RowsTest::FillTree()
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "Q"}, {3, 1, 51, "S"}, {4, 2, 1, "R"}, {5, 0, 51, "T"}});
}

void RowsTest::OpenTree(TabexRecordset& rs, const QString& filter)
{
    rs.SetDatabase(&m_db);
    rs.SetOpenTable(QStringLiteral("Nodi"));
    rs.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
        QStringLiteral("IdArchivio"));
    rs.SetArchiveDefault(1);
    rs.SetOpenFilter(filter);
    rs.Open();
}

QString RowsTest::Shape(TabexRecordset& rs)
{
    return shapeOf(rs, rs.GetFirst());
}

QList<long> RowsTest::Orders(const QList<long>& ids)
{
    QList<long> orders;
    for (long id : ids) {
        long order = -1;
        m_db.Lookup(order, QStringLiteral("[InsOrder]"), QStringLiteral("Nodi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        orders << order;
    }
    return orders;
}

long RowsTest::Parent(long id)
{
    long parent = -1;
    m_db.Lookup(parent, QStringLiteral("[IdParent]"), QStringLiteral("Nodi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    return parent;
}

void TreeRowsTest::SetUp()
{
    RowsTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    FillTree();
}

void FlatRowsTest::SetUp()
{
    RowsTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    Fill({{1, 0, 10, "Scavi"}, {2, 0, 20, "L'Aquila"}, {3, 0, 30, "scarifica"}, {4, 0, 40, "Muri"},
        {5, 0, 50, "Intonaci"}});
}

QString FlatRowsTest::Names(TabexRecordsetBase& rs)
{
    QStringList names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names << rs.GetFieldValue(QStringLiteral("Nome")).toString();
    return names.join(u',');
}
