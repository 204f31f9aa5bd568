#include <archivi/DArchiviComponents.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QSqlQuery>

#include <stdexcept>

DArchiviComponents::DArchiviComponents() = default;
DArchiviComponents::DArchiviComponents(const DArchiviComponents&) = default;

int DArchiviComponents::operator[](int index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("DArchiviComponents::operator[]");
    return at(index);
}
DArchiviComponents& DArchiviComponents::operator=(const DArchiviComponents&) = default;
DArchiviComponents::~DArchiviComponents() = default;

QString DArchiviComponents::GetName(int component)
{
    if (component < firstComponent || component > lastComponent)
        return QString();
    unsigned id = unsigned(15012 + component - firstComponent);
    if (component == 56)
        id = 15049;
    else if (component == 57)
        id = 15048;
    return ArchiviLoadString(id);
}

int DArchiviComponents::IsComponent(int component) const
{
    return contains(component) ? 1 : 0;
}

void DArchiviComponents::Add(int component)
{
    if (!contains(component))
        append(component);
}

void DArchiviComponents::Remove(int component)
{
    removeOne(component);
}

void DArchiviComponents::Change(int component)
{
    if (contains(component))
        removeOne(component);
    else
        append(component);
}

void DArchiviComponents::Load(TabexDatabase* database, long idArchivio)
{
    if (!idArchivio || !database)
        return;
    clear();
    try {
        QList<int> stored;
        {
            QSqlQuery q = database->Query(
                QStringLiteral("SELECT [Component] FROM [ArchiviComponent] WHERE [IdArchivio]=?"),
                {qlonglong(idArchivio)});
            while (q.next())
                stored << q.value(0).toInt();
        }
        for (const int component : std::as_const(stored)) {
            if (component == 0) {
                long type = 0;
                database->Lookup(type, QStringLiteral("Type"), QStringLiteral("Archivi"),
                    QStringLiteral("[Id]=?"), {qlonglong(idArchivio)});
                clear();
                LoadAllComponent(int(type));
                if (!database->IsReadOnly())
                    Save(database, idArchivio);
                return;
            }
            if (component >= firstComponent && component <= lastComponent)
                Add(component);
        }
    } catch (const DException&) {
        DResourceLanguage::MessageBoxA(
            ArchiviLoadString(ArchiviString::ErroreComponenti), DMB::OK | DMB::ICONERROR);
    }
}

void DArchiviComponents::Save(TabexDatabase* database, long idArchivio)
{
    TabexTransaction transaction(database, 0, 1);
    database->Delete(QStringLiteral("ArchiviComponent"), QStringLiteral("[IdArchivio]=?"),
        {qlonglong(idArchivio)});
    for (const int component : std::as_const(*this))
        if (component >= firstComponent && component <= lastComponent)
            database->Execute(QStringLiteral("INSERT INTO [ArchiviComponent] ([Component], "
                                             "[IdArchivio]) VALUES (?, ?)"),
                {component, qlonglong(idArchivio)});
    transaction.CommitTrans();
}

void DArchiviComponents::LoadAllComponent(DArchiviCreate* type)
{
    if (type)
        LoadAllComponent(type->GetType());
}

void DArchiviComponents::LoadAllComponent(int archiveType)
{
    QList<int> visited;
    LoadAllComponent(archiveType, visited);
}

void DArchiviComponents::LoadAllComponent(int archiveType, QList<int>& visited)
{
    DArchiviCreate* type = DArchiviCreate::Find(archiveType);
    if (!type || visited.contains(archiveType))
        return;
    visited << archiveType;
    DArchiviComponents supported;
    type->GetSupportedComponents(supported);
    for (const int component : std::as_const(supported))
        Add(component);
    QList<long> references;
    type->ArchiveTypeReference(references);
    for (const long reference : std::as_const(references))
        if (reference != archiveType)
            LoadAllComponent(int(reference), visited);
}

void DArchiviComponents::Export(DArchive& archive) const
{
    archive << qint32(exchangeVersion);
    for (const int component : *this)
        archive << qint32(component);
    archive << qint32(0);
}

void DArchiviComponents::Import(DArchive& archive, int replace)
{
    if (replace)
        clear();
    qint32 version = 0;
    archive >> version;
    for (;;) {
        qint32 component = 0;
        archive >> component;
        if (!component)
            break;
        if (replace)
            Add(component);
    }
}

int DArchiviComponents::Copy(
    TabexDatabase* target, long targetId, TabexDatabase* source, long sourceId)
{
    DArchiviComponents components;
    components.Load(source, sourceId);
    components.Save(target, targetId);
    return 1;
}
