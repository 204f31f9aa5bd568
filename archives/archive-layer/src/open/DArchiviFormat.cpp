#include <archivi/DArchiviFormat.h>

#include <archivi/Archivi.h>

#include <kernix/DArchive.h>
#include <kernix/DExist.h>

#include <tabex/TabexDatabase.h>

#include <QSqlQuery>

#include <stdexcept>

DArchiviFormat::DArchiviFormat() = default;
DArchiviFormat::~DArchiviFormat() = default;

QString DArchiviFormat::Get(int kind) const
{
    if (kind < 0 || kind >= formatTypes)
        throw std::out_of_range("DArchiviFormat::Get");
    return m_formats.value(kind);
}

QString DArchiviFormat::s_TipiName(int kind)
{
    if (kind < 0 || kind >= formatTypes)
        return QString();
    static const unsigned special[] = {15082, 15083, 15084, 15085, 15087, 15086};
    if (kind < 6)
        return ArchiviLoadString(special[kind]);
    if (kind == 31)
        return ArchiviLoadString(8009);
    if (kind == 32)
        return ArchiviLoadString(9017);
    if (kind == 33)
        return ArchiviLoadString(9018);
    return ArchiviLoadString(unsigned(15082 + kind));
}

bool DArchiviFormat::IsFormatNumber(int kind)
{
    return kind != 14 && kind != 26;
}

void DArchiviFormat::SetFormat(int kind, const QString& format)
{
    if (m_formats.value(kind) == format)
        return;
    m_formats.insert(kind, format);
    m_bModified = 1;
}

void DArchiviFormat::Load(TabexDatabase* database, long id, DExist& types)
{
    m_formats.clear();
    QSqlQuery q = database->Query(
        QStringLiteral("SELECT [Tipo], [Formato] FROM [ArchiviFormati] WHERE [IdArchivio]=?"),
        {qlonglong(id)});
    while (q.next()) {
        const int kind = q.value(0).toInt();
        if (types.Get(kind))
            m_formats.insert(kind, q.value(1).toString());
    }
    m_bModified = 0;
}

void DArchiviFormat::Save(TabexDatabase* database, long id, DExist& types)
{
    TabexTransaction transaction(database, 0, 1);
    for (auto it = m_formats.cbegin(); it != m_formats.cend(); ++it) {
        if (!types.Get(it.key()))
            continue;
        database->Delete(QStringLiteral("ArchiviFormati"),
            QStringLiteral("[IdArchivio]=? AND [Tipo]=?"), {qlonglong(id), it.key()});
        database->Execute(QStringLiteral("INSERT INTO [ArchiviFormati] ([IdArchivio], [Tipo], "
                                         "[Formato]) VALUES (?, ?, ?)"),
            {qlonglong(id), it.key(), it.value()});
    }
    transaction.CommitTrans();
    m_bModified = 0;
}

int DArchiviFormat::Import(DArchive& archive, DProgress*, DExist& types)
{
    qint32 count = 0;
    archive >> count;
    if (count < 0 || count > formatTypes)
        return 0;
    for (qint32 i = 0; i < count; ++i) {
        qint32 kind = 0;
        QString format;
        archive >> kind >> format;
        if (types.Get(kind))
            m_formats.insert(kind, format);
    }
    return 1;
}

int DArchiviFormat::Export(DArchive& archive, DProgress*, DExist& types)
{
    QList<int> kinds;
    for (auto it = m_formats.cbegin(); it != m_formats.cend(); ++it)
        if (types.Get(it.key()))
            kinds << it.key();
    archive << qint32(kinds.size());
    for (const int kind : std::as_const(kinds))
        archive << qint32(kind) << m_formats.value(kind);
    return 1;
}

void DArchiviFormat::Copy(
    TabexDatabase* from, long fromId, TabexDatabase* to, long toId, DExist& types)
{
    DArchiviFormat formats;
    formats.Load(from, fromId, types);
    formats.Save(to, toId, types);
}

int DArchiviFormat::Show(DExist&, QWidget*)
{
    return 0;
}
