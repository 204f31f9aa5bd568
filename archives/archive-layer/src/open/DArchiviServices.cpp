// What an open archive offers besides opening and closing: components, number
// formats, printing, the purge of its recycle tables, its XML description, the
// stream of its catalogue data, and its catalogue values.

#include <archivi/DArchivi.h>

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviFormat.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviPrintProcess.h>
#include <archivi/DArchiviTable.h>

#include <folion/DAvedeer.h>
#include <folion/DPHeadFoot.h>

#include <scriba/Scriba.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DExist.h>
#include <kernix/DXMLValue.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexSQL.h>

// ---- components ----

void DArchivi::LoadComponents()
{
    if (!m_pMainArchive)
        m_components.Load(m_pDatabase, m_lId);
}

void DArchivi::SaveComponents()
{
    DArchivi* root = GetRootArchive();
    root->m_components.Save(root->m_pDatabase, root->m_lId);
}

bool DArchivi::IsComponent(int component)
{
    return component == 0 || GetRootArchive()->m_components.IsComponent(component);
}

DArchiviComponents* DArchivi::GetComponents()
{
    return &GetRootArchive()->m_components;
}

void DArchivi::ChangeComponent(int component)
{
    DArchivi* root = GetRootArchive();
    root->m_components.Change(component);
    root->SaveComponents();
    root->SinkComponentChanged(component);
}

void DArchivi::SinkComponentChanged(int component)
{
    if (m_pMainArchive) {
        m_pMainArchive->SinkComponentChanged(component);
        return;
    }
    ComponentChange_t change {this, component};
    m_componentSink.SinkAdvise(reinterpret_cast<long>(&change));
    InitShowFrame(component);
}

void DArchivi::AddComponentSink(DSinkClient* client)
{
    GetRootArchive()->m_componentSink.SinkAddClient(client);
}

void DArchivi::RemoveComponentSink(DSinkClient* client)
{
    GetRootArchive()->m_componentSink.SinkRemoveClient(client);
}

int DArchivi::IsComponentSink(DSinkServer* server)
{
    return server == &GetRootArchive()->m_componentSink;
}

void DArchivi::ImportComponent(DArchive& archive, int hasBlock, int wanted, int replace)
{
    if (m_pMainArchive)
        return;
    if (!hasBlock)
        m_components.LoadAllComponent(m_nMainType);
    else if (wanted)
        m_components.Import(archive, replace);
    SaveComponents();
    SinkComponentChanged(0);
    if (GetSection())
        SelectFrame(m_lLastSection);
}

void DArchivi::ExportComponent(DArchive& archive)
{
    if (!m_pMainArchive)
        m_components.Export(archive);
}

void DArchivi::UpdateSection()
{
    if (DDockingPaneSection* section = GetSection()) {
        PopulateSection(section);
        section->SelectSection(m_lLastSection);
    }
}

// ---- number formats ----

DArchiviFormat& DArchivi::Format()
{
    DArchivi* root = GetRootArchive();
    if (!root->m_pFormat)
        root->m_pFormat = std::make_unique<DArchiviFormat>();
    return *root->m_pFormat;
}

void DArchivi::GetSupportedFormat(DExist& formats, int all)
{
    DArchivi* root = GetRootArchive();
    if (DArchiviCreate* type = root->GetTypeCreate())
        type->GetSupportedFormat(formats, all ? nullptr : &root->m_components);
}

void DArchivi::FormatTypes(DExist& types)
{
    GetSupportedFormat(types, 1);
}

void DArchivi::FormatLoad()
{
    DExist types(97);
    FormatTypes(types);
    Format().Load(m_pDatabase, m_lId, types);
}

void DArchivi::FormatSave()
{
    DExist types(97);
    FormatTypes(types);
    Format().Save(m_pDatabase, m_lId, types);
}

int DArchivi::FormatImport(DArchive& archive, DProgress* progress)
{
    DExist types(97);
    FormatTypes(types);
    if (!Format().Import(archive, progress, types))
        return 0;
    Format().Save(m_pDatabase, m_lId, types);
    return 1;
}

int DArchivi::FormatExport(DArchive& archive, DProgress* progress)
{
    DExist types(97);
    FormatTypes(types);
    return Format().Export(archive, progress, types);
}

void DArchivi::FormatCopy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId, int type)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    if (!create)
        return;
    DExist types(97);
    create->GetSupportedFormat(types, nullptr);
    DArchiviFormat::Copy(from, fromId, to, toId, types);
}

int DArchivi::FormatShow(QWidget* parent)
{
    DExist types(97);
    GetSupportedFormat(types, 0);
    if (!Format().Show(types, parent))
        return 0;
    FormatSave();
    Format().SinkAdvise(0);
    return 1;
}

// ---- printing ----

DAvedeer* DArchivi::GetPrinter(int create)
{
    if (!m_pPrinter && create) {
        m_pPrinter = std::make_unique<DAvedeer>();
        try {
            for (DArchiviCreate* type : DArchiviCreate::s_aArchiviCreate())
                type->PrintOutput(this, m_pPrinter.get());
        } catch (...) {
            // One type's outputs failing leaves the printer with those added so far.
        }
    }
    return m_pPrinter.get();
}

void DArchivi::Print(const QString& key, DArchiviPrintProcess* process)
{
    DArchivi* previous = process->m_pArchivio;
    process->m_pArchivio = this;
    // The key as a template holds it: normalised, its first token the command
    // name, the rest the remaining command.
    const QString normal = KeyTextTransform(key);
    process->m_strKey = normal;
    process->m_strCommand = DPParseCommand(process->m_strKey);
    process->m_strWholeKey = normal;
    process->Evaluate();
    process->m_pArchivio = previous;
}

// ---- recycle tables ----

void DArchivi::RecycledDelete()
{
    DArchiviCreate* type = GetTypeCreate();
    if (!type)
        return;
    DRecycledList list;
    type->GetRecycledList(list);
    for (const auto& [table, column] : std::as_const(list)) {
        if (column.isEmpty())
            m_pDatabase->Execute(QStringLiteral("DELETE FROM ") + m_pDatabase->Quote(table));
        else
            m_pDatabase->Execute(QStringLiteral("DELETE FROM ") + m_pDatabase->Quote(table)
                    + QStringLiteral(" WHERE ") + m_pDatabase->Quote(column)
                    + QStringLiteral(" = ?"),
                {qlonglong(m_lId)});
    }
}

// ---- XML ----

void DArchivi::XMLSetArchiveValue(const DXMLNodePtr& node)
{
    DArchiviCreate* type = GetTypeCreate();
    const QString extension = type ? type->GetExtension() : QString();
    DXMLSetIDValue(node, "IdArchivio", m_lId, extension.toUtf8().constData());
    DXMLSetValue(node, "Nome", DArchiviGetName(m_strPath));
    DXMLSetValue(node, "Tipo", type ? type->GetXMLName() : QString());
    DXMLSetValue(node, "Percorso", m_strPath);
    const QString note = GetNota();
    if (!note.isEmpty())
        DXMLSetValue(node, "Note", note);
}

int DArchivi::XMLGetArchiveName(const DXMLNodePtr& node, QString& name)
{
    return DXMLGetValue(node, "Nome", name);
}

int DArchivi::XMLGetArchivePercorso(const DXMLNodePtr& node, QString& path)
{
    return DXMLGetValue(node, "Percorso", path);
}

int DArchivi::XMLGetArchiveID(const DXMLNodePtr& node, long& id, int type)
{
    DArchiviCreate* create = type > 16 ? nullptr : DArchiviCreate::Find(type);
    if (!create)
        return 0;
    // The extension is compared without regard to case; only figures follow it.
    id = 0;
    QString text;
    if (!DXMLGetValue(node, "IdArchivio", text))
        return 0;
    const QString extension = create->GetExtension();
    if (!text.startsWith(extension, Qt::CaseInsensitive))
        return 0;
    const QString number = text.mid(extension.size());
    for (const QChar c : number)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = true;
    id = number.isEmpty() ? 0 : number.toLong(&ok);
    if (!ok)
        id = 0;
    return ok ? 1 : 0;
}

DXMLNodePtr DArchivi::XMLCreateArchive(DXMLDocumentPtr& document)
{
    if (document.IsEmpty())
        document = DXMLCreate();
    return DXMLCreate(document, "XMLQuarvel");
}

DXMLNodePtr DArchivi::XMLSelectArchive(const DXMLDocumentPtr& document)
{
    return DXMLSelectSingle(document, "//XMLQuarvel");
}

// ---- the archive-data stream ----

void DArchivi::ExportArchiviData(DArchive& archive)
{
    archive << quint32(archiviDataVersion);
    QVariant bancaDati;
    m_pDatabase->Lookup(bancaDati, QStringLiteral("BancaDati"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(m_lId)});
    const qint32 flag = bancaDati.isNull() ? 0 : (bancaDati.toBool() ? 1 : 0);
    archive << flag;
    if (flag)
        archive << qint32(m_lLastSection);
    QString model;
    m_pDatabase->Lookup(model, QStringLiteral("Modello"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(m_lId)});
    archive << model;
}

void DArchivi::ImportArchiviData(DArchive& archive)
{
    quint32 version = 0;
    qint32 flag = 0;
    archive >> version >> flag;
    m_pDatabase->Execute(QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
        {flag != 0, qlonglong(m_lId)});
    if (flag) {
        if (version < 102) {
            qint32 dropped = 0;
            archive >> dropped;
        }
        qint32 section = 0;
        archive >> section;
        m_lLastSection = section;
    }
    if (version > 100) {
        QString model;
        archive >> model;
        DArchiviSetModello(m_pDatabase, m_lId, model);
    }
}

// ---- catalogue values ----

void DArchivi::GetData(DByteBuffer& buffer)
{
    QByteArray bytes;
    m_pDatabase->Lookup(bytes, QStringLiteral("Information"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(m_lId)});
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
}

void DArchivi::SetData(const DByteBuffer& buffer)
{
    m_pDatabase->Update(QVariant(buffer.ToByteArray()), QStringLiteral("Information"),
        QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(m_lId)});
}

QString DArchivi::GetNota()
{
    return m_pDatabase ? DArchiviGetNota(*m_pDatabase, m_lId) : QString();
}

void DArchivi::SetNota(const QString& note)
{
    if (m_pDatabase)
        DArchiviSetNota(*m_pDatabase, m_lId, note);
}

double DArchivi::GetImporto()
{
    return m_pDatabase ? DArchiviGetImporto(*m_pDatabase, m_lId) : 0.0;
}

void DArchivi::SetImporto(double amount)
{
    if (m_pDatabase)
        DArchiviSetImporto(*m_pDatabase, m_lId, amount);
}

void DArchivi::SetImportoDiff(double difference)
{
    if (m_pDatabase)
        DArchiviSetImportoDiff(*m_pDatabase, m_lId, difference);
}
