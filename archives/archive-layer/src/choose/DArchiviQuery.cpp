// Questions about catalogue rows that need no open archive, and two helpers
// used across the library.

#include <archivi/DArchiviOpen.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetBase.h>

#include <QSqlQuery>

namespace {

void report(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

} // namespace

long DArchiviGetLavoro(TabexDatabase* database, long id)
{
    if (!database || !database->IsOpen() || !id)
        return 0;
    try {
        // Each step moves to a parent; a walk longer than the rows there are
        // could only come from a loop in the stored tree.
        for (int steps = 0; id && steps < 100000; ++steps) {
            QSqlQuery q = database->Query(
                QStringLiteral("SELECT [IdParent], [Lavoro], [Type] FROM [Archivi] WHERE [Id]=?"),
                {qlonglong(id)});
            if (!q.next())
                return 0;
            if (q.value(2).toLongLong() == DArchiviCreate::typeLavoro && q.value(1).toBool())
                return id;
            id = long(q.value(0).toLongLong());
        }
    } catch (const DException& e) {
        report(e);
    }
    return 0;
}

long DArchiviGetLavoro(DArchiviTable* table, long id)
{
    if (!table || !table->IsStateOpen() || !id)
        return 0;
    try {
        for (DArchiviTable::Item* item = table->Get(id); item; item = item->GetParent())
            if (item->m_lType == DArchiviCreate::typeLavoro && item->IsLavoro())
                return item->GetId();
    } catch (const DException& e) {
        report(e);
    }
    return 0;
}

QString DArchiviName(TabexDatabase* database, long id, int withExtension)
{
    QString result = ArchiviLoadString(ArchiviString::Cancellato);
    if (!database || !database->IsOpen())
        return result;
    try {
        QSqlQuery q = database->Query(
            QStringLiteral(
                "SELECT [Name], [Type], [IsUnico], [Delete] FROM [Archivi] WHERE ([Id]=?)"),
            {qlonglong(id)});
        if (q.next()) {
            const int type = q.value(1).toInt();
            if (q.value(2).toInt() && type == DArchiviCreate::typeElenco)
                return ArchiviLoadString(ArchiviString::PrezzarioStandard);
            result = q.value(0).toString();
            if (withExtension)
                result += u'.' + DArchiviExtension(type);
            if (q.value(3).toInt())
                result = ArchiviLoadString(ArchiviString::Cestino) + result;
        }
    } catch (const DException&) {
    }
    return result;
}

QString DArchiviPathName(TabexDatabase* database, long id, int withExtension)
{
    QString result = ArchiviLoadString(ArchiviString::Cancellato);
    if (!database || !database->IsOpen())
        return result;
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
        result = table.DArchiviPathName(id, withExtension);
    } catch (const DException&) {
    }
    return result;
}

long DArchiviId(TabexDatabase* database, const QString& path)
{
    if (!database || !database->IsOpen() || DArchiviCreate::s_aArchiviCreate().isEmpty()
        || path.isEmpty())
        return 0;
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        QStringList parts = path.split(u'\\');
        const QString last = parts.takeLast();
        DArchiviTable::Item* parent = nullptr;
        for (const QString& part : std::as_const(parts)) {
            if (part.isEmpty())
                continue;
            parent = table.Find(part, parent, DArchiviCreate::typeLavoro);
            if (!parent)
                return 0;
        }
        const qsizetype dot = last.indexOf(u'.', 1);
        if (dot < 0 || dot + 1 >= last.size())
            return 0;
        const QString name = last.left(dot);
        const QString extension = last.mid(dot + 1);
        DArchiviCreate* found = nullptr;
        for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
            if (create->GetExtension().compare(extension, Qt::CaseInsensitive) == 0) {
                found = create;
                break;
            }
        if (!found || found->GetType() == 17)
            return 0;
        QList<int> candidates {found->GetType()};
        if (found->GetType() == DArchiviCreate::typeElenco)
            for (const int other : {DArchiviCreate::typeComputo, DArchiviCreate::typeCantiere})
                if (DArchiviCreate* c = DArchiviCreate::Find(other); c && c->IsSupported(database))
                    candidates << other;
        for (const int type : std::as_const(candidates))
            if (DArchiviTable::Item* item = table.Find(name, parent, type))
                return item->GetId();
    } catch (const DException&) {
    }
    return 0;
}

long DArchiviUniqueId(TabexDatabase* database, const QString& model, unsigned char type, int create)
{
    if (!database || !database->IsOpen() || model.isEmpty())
        return 0;
    try {
        long id = 0;
        database->Lookup(id, QStringLiteral("Id"), QStringLiteral("Archivi"),
            QStringLiteral("[Type]=? AND [Name]=?"), {int(type), QString(u'~' + model)});
        if (!id && create) {
            if (DArchivi* archive = DArchiviOpenUnique(database, 1, model, type)) {
                id = archive->GetId();
                delete archive;
            }
        }
        return id;
    } catch (const DException&) {
        return 0;
    }
}

double DArchiviGetImporto(TabexDatabase& database, long id)
{
    try {
        double amount = 0.0;
        database.Lookup(amount, QStringLiteral("Importo"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        return amount;
    } catch (const DException&) {
        return 0.0;
    }
}

void DArchiviSetImporto(TabexDatabase& database, long id, double amount)
{
    try {
        database.Execute(QStringLiteral("UPDATE [Archivi] SET [Importo]=? WHERE [Id]=?"),
            {amount, qlonglong(id)});
    } catch (const DException&) {
    }
}

void DArchiviSetImportoDiff(TabexDatabase& database, long id, double difference)
{
    try {
        database.Execute(
            QStringLiteral(
                "UPDATE [Archivi] SET [Importo]=COALESCE([Importo], 0)+(?) WHERE [Id]=?"),
            {difference, qlonglong(id)});
    } catch (const DException&) {
    }
}

QString DArchiviGetNota(TabexDatabase& database, long id)
{
    try {
        QString note;
        database.Lookup(note, QStringLiteral("Note"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        return note;
    } catch (const DException&) {
        return QString();
    }
}

void DArchiviSetNota(TabexDatabase& database, long id, const QString& note)
{
    try {
        database.Update(note, QStringLiteral("Note"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
    } catch (const DException&) {
    }
}

int DArchiviSetModello(TabexDatabase* database, long id, const QString& model)
{
    if (!database || !database->IsOpen() || !id)
        return 0;
    const auto normal = [](QString path) { return path.replace(u'\\', u'/'); };
    QString path = normal(model);
    for (const QString& folderText : {DArchiviGetModelsPath(0), DArchiviGetModelsPath(1)}) {
        QString folder = normal(folderText);
        if (folder.isEmpty())
            continue;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        if (path.startsWith(folder, Qt::CaseInsensitive)) {
            path = path.mid(folder.size());
            break;
        }
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot > slash)
        path.truncate(dot);
    try {
        database->Update(path.isEmpty() ? QVariant() : QVariant(path), QStringLiteral("Modello"),
            QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
        return 1;
    } catch (const DException&) {
        return 0;
    }
}

QString DArchiviMakePath(const QString& folder, const QString& name, const QString& extension)
{
    QString text = folder;
    if (!name.isNull()) {
        while (text.endsWith(u' '))
            text.chop(1);
        if (!text.isEmpty() && !text.endsWith(u'\\'))
            text += u'\\';
        text += name;
    }
    if (!extension.isNull()) {
        while (text.endsWith(u' '))
            text.chop(1);
        if (!text.isEmpty() && !text.endsWith(u'.'))
            text += u'.';
        text += extension;
    }
    return text;
}

long DArchiviGetNewIdByTable(TabexDatabase* database, const QString& table)
{
    if (!database || !database->IsOpen() || database->IsReadOnly() || table.isEmpty())
        return 0;
    long highest = 0;
    long id = 0;
    try {
        QSqlQuery q = database->Query(QStringLiteral("SELECT [Id] FROM ") + database->Quote(table)
            + QStringLiteral(" ORDER BY [Id] DESC LIMIT 1"));
        if (q.next())
            highest = long(q.value(0).toLongLong());
        q.finish();
        TabexRecordsetBase row;
        row.Open(database, table, TabexRecordsetBase::optionTable);
        row.AddNew();
        row.Update();
        id = long(row.GetFieldValue(QStringLiteral("Id")).toLongLong());
        row.Close();
        if (highest)
            database->Delete(table, QStringLiteral("[Id]=?"), {qlonglong(highest)});
    } catch (const DException&) {
    }
    return id;
}
