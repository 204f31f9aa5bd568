// Import streams come from files that users bring from elsewhere: any bytes must
// either import or fail cleanly, and a failed import must leave the table and
// its rows in memory exactly as they were.

#include "../NodiTable.h"

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexSchema.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class NamedRecordset : public TabexRecordset
{
public:
    void OnImport(unsigned, DArchive& ar, long) override
    {
        QString name;
        ar >> name;
        SetFieldValue(QStringLiteral("Nome"), QVariant(name));
        Update();
    }
};

TabexDatabase& database()
{
    static TabexDatabase* db = [] {
        static int argc = 1;
        static char name[] = "fuzz_tabex_import";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        static QTemporaryDir dir;
        auto* d = new TabexDatabase;
        TabexConnectionString cs;
        cs.SetDataSource(dir.filePath(QStringLiteral("fuzz.qvl")));
        d->Create(cs.GetText(), 0);
        d->CheckSchema(QStringLiteral("Nodi"), nodi::kFields, nodi::kIndexes);
        return d;
    }();
    return *db;
}

void reset(TabexDatabase& db)
{
    db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
    db.Execute(QStringLiteral("INSERT INTO [Nodi] VALUES (1, 1, 0, 1, 'P'), (2, 1, 1, 1, 'Q'), "
                              "(3, 0, 0, 51, 'T')"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TabexDatabase& db = database();
    reset(db);
    NamedRecordset rs;
    rs.SetDatabase(&db);
    rs.SetOpenTable(QStringLiteral("Nodi"));
    rs.SetTree(
        QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"), QString());
    rs.Open();
    const long before = rs.GetCount();

    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    bool imported = false;
    try {
        imported = rs.Import(1, ar, 0, nullptr, size % 2 ? 2 : 0, size % 3 ? 1 : 0) == 1;
    } catch (const DException&) {
    }
    long stored = 0;
    db.Lookup(stored, QStringLiteral("COUNT(*)"), QStringLiteral("Nodi"));
    if (!imported && (stored != before || rs.GetCount() != before))
        abort();
    if (imported && stored != rs.GetCount())
        abort();
    return 0;
}
