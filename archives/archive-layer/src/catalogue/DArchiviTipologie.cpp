// The two typology tables share their algorithms through the templates below;
// they differ in their columns' order, their item records, their recycle tables
// and the references of their delete checks.
//
// The recycle record lists an entry's children from the last to the first, as
// records written by earlier versions do. A restore therefore puts each child it
// reads before the children already restored, so the subtree comes back in its
// former order.

#include <archivi/DArchiviTipologie.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DTextUtil.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecycled.h>
#include <tabex/TabexTableMaps.h>

#include <QBuffer>

namespace {

QString analize(ScribaDocument& document, int length)
{
    RtfAnalizeText(document, {QStringLiteral("Standard")}, 1, 1, 1);
    QString text;
    document.WriteText(text, 0xFFFFFFFF, 1);
    DLimitString(text, unsigned(length), 1);
    return text;
}

QString analize(const DByteBuffer& rich, int length)
{
    ScribaDocument document;
    document.Load(rich);
    return analize(document, length);
}

template <typename T> typename T::Item* findCodice(T& table, const QString& code)
{
    QList<typename T::Item*> stack;
    for (typename T::Item* i = table.GetFirst(); i; i = i->GetNext())
        stack << i; // the last top entry ends on top
    while (!stack.isEmpty()) {
        typename T::Item* item = stack.takeLast();
        if (item->m_strCodice.compare(code, Qt::CaseInsensitive) == 0)
            return item;
        for (typename T::Item* c = item->GetFirstChild(); c; c = c->GetNext())
            stack << c;
    }
    return nullptr;
}

template <typename T> void setDescrizione(T& table)
{
    if (table.m_Descrizione.IsNull() || table.m_Descrizione.GetValue().GetSize() == 0) {
        table.m_Descrizione.SetNull();
        table.m_DescrizioneView.SetNull();
    } else {
        table.m_Descrizione.SetDirty();
        table.m_DescrizioneView.SetDirty();
    }
}

template <typename T> void writeNode(T& table, DArchive& ar, typename T::Item* item)
{
    table.MoveItem(item);
    if (!table.m_Descrizione.IsLoad())
        table.m_Descrizione.Load(1);
    ar << qint32(1);
    ar << table.m_Codice;
    ar << table.m_Descrizione;
    typename T::Item* last = item->GetLastChild();
    ar << qint32(last ? 1 : 0);
    if (!last)
        return;
    for (typename T::Item* child = last; child; child = child->GetPrev())
        writeNode(table, ar, child);
    ar << qint32(0);
}

template <typename T> void recycledSave(T& table, typename T::Item* item)
{
    TabexRecycled* bin = table.GetRecycled();
    if (!bin || !item)
        return;
    table.MoveItem(item);
    QString description = table.m_Codice.GetValue() + QStringLiteral(" - ")
        + table.m_DescrizioneView.GetValue().section(u'\n', 0, 0).section(u'\r', 0, 0);
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        ar << qint32(T::recycledVersion);
        writeNode(table, ar, item);
        ar << qint32(0);
        ar.Flush();
    }
    bin->SetDatabase(table.GetDatabase());
    bin->ForceOpen();
    bin->AddNew();
    // The typologies belong to the whole database, not to one archive.
    bin->m_IdArchive = 0;
    DByteBuffer value;
    value.SetData(bytes.constData(), unsigned(bytes.size()));
    bin->m_Value.SetValue(value);
    bin->m_Name = description;
    bin->Update();
}

// Reads a node into a new row placed after `after` under `parent` (after 0: as
// the parent's first child); its id.
template <typename T> long readNode(T& table, DArchive& ar, long parent, long after)
{
    if (after)
        table.AddNewAfter(after);
    else
        table.AddNewFirst(parent);
    table.m_IdParent = parent;
    ar >> table.m_Codice;
    ar >> table.m_Descrizione;
    if (table.m_Descrizione.IsNull() || table.m_Descrizione.GetValue().GetSize() == 0)
        table.m_DescrizioneView.SetNull();
    else
        table.m_DescrizioneView
            = ScribaRtfToText(table.m_Descrizione.GetValue(), unsigned(T::viewLength), 1);
    setDescrizione(table);
    qint32 children = 0;
    ar >> children;
    table.Update();
    const long id = table.GetIdValue();
    if (children) {
        // Written from the last child to the first: each goes in front.
        qint32 more = 0;
        ar >> more;
        while (more == 1) {
            readNode(table, ar, id, 0);
            ar >> more;
        }
    }
    return id;
}

template <typename T> long recycledLoad(T& table, long entry, long parent, long& after)
{
    TabexRecycled* bin = table.GetRecycled();
    if (!bin)
        return 0;
    bin->SetDatabase(table.GetDatabase());
    bin->ForceOpen();
    if (!bin->MoveTo(entry))
        return 0;
    const DByteBuffer value = bin->m_Value.GetValue();
    QByteArray bytes(reinterpret_cast<const char*>(value.GetData()), qsizetype(value.GetSize()));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    long first = 0;
    try {
        qint32 version = 0;
        ar >> version;
        if (version < T::recycledVersion)
            return 0;
        TabexTransaction transaction(table.GetDatabase(), 0, 1);
        qint32 more = 0;
        ar >> more;
        if (more == 1)
            first = readNode(table, ar, parent, after);
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        table.Open(0, nullptr);
        return 0;
    }
    after = first;
    return first;
}

template <typename T> void bindCommon(T& table)
{
    table.AddColumnId(&table.m_Id, QStringLiteral("Id"));
    table.AddColumnIdParent(&table.m_IdParent, QStringLiteral("IdParent"));
    table.AddColumnOrder(&table.m_IdOrder, QStringLiteral("IdOrder"));
}

} // namespace

// ---- archive typologies ----

DArchiviTipologieTable::DArchiviTipologieTable(TabexDatabase* database)
    : TabexTreeRecordset<DArchiviTipologieTableItem_t>(database)
{
    bindCommon(*this);
    AddColumn(&m_Codice, QStringLiteral("Codice"));
    AddColumn(&m_DescrizioneView, QStringLiteral("DescrizioneView"));
    AddColumn(&m_Descrizione, QStringLiteral("Descrizione"));
    m_Descrizione.SetLoadOnUse();
    SetOpenTable(QStringLiteral("ArchiviTipologie"), 0);
    AddDelete(QStringLiteral("[IdTipologia]"), QStringLiteral("[Archivi]"), QStringLiteral("[Id]"));
}

DArchiviTipologieTable::~DArchiviTipologieTable() = default;

int DArchiviTipologieTable::Open(long, DProgress*)
{
    TabexTreeRecordset<DArchiviTipologieTableItem_t>::Open(0, nullptr);
    DefineRecycled(QStringLiteral("RecycledArchiviTipologi"), recycledVersion);
    return 1;
}

void DArchiviTipologieTable::OnItemGetData(Item* item)
{
    item->m_strCodice = m_Codice.GetValue();
}

DArchiviTipologieTable::Item* DArchiviTipologieTable::FindCodice(const QString& code)
{
    return findCodice(*this, code);
}

void DArchiviTipologieTable::GetDescrizione()
{
    if (!m_Descrizione.IsLoad())
        m_Descrizione.Load(1);
}

void DArchiviTipologieTable::SetDescrizione()
{
    setDescrizione(*this);
}

QString DArchiviTipologieTable::AnalizeDescrizione(ScribaDocument& document)
{
    return analize(document, viewLength);
}

QString DArchiviTipologieTable::AnalizeDescrizione(const DByteBuffer& richText)
{
    return analize(richText, viewLength);
}

QString DArchiviTipologieTable::GetMessageName(TabexRecordset*, long id, long)
{
    Item* item = Get(id);
    return TabexFormat(ArchiviLoadString(ArchiviString::TipologiaArchivio),
        {item ? item->m_strCodice : QString()});
}

QString DArchiviTipologieTable::GetMessageDetail(TabexDatabase* database, long value, AddDelete_t&)
{
    return ArchiviLoadString(ArchiviString::TipologiaRiferimento)
        + DArchiviPathName(database, value, 0) + u'"';
}

void DArchiviTipologieTable::RecycledBackup()
{
    RecycledSave(Get(GetIdValue()));
}

void DArchiviTipologieTable::RecycledSave(Item* item)
{
    recycledSave(*this, item);
}

long DArchiviTipologieTable::RecycledLoad(long entry, long parent, long& after)
{
    return recycledLoad(*this, entry, parent, after);
}

long DArchiviTipologieTable::RecycledRestore(long recycledId, long, long afterId, long parentId)
{
    return RecycledLoad(recycledId, parentId, afterId);
}

// ---- job typologies ----

DArchiviTipologieLavoroTable::DArchiviTipologieLavoroTable(TabexDatabase* database)
    : TabexTreeRecordset<DArchiviTipologieLavoroTableItem_t>(database)
{
    bindCommon(*this);
    AddColumn(&m_Descrizione, QStringLiteral("Descrizione"));
    m_Descrizione.SetLoadOnUse();
    AddColumn(&m_DescrizioneView, QStringLiteral("DescrizioneView"));
    AddColumn(&m_Codice, QStringLiteral("Codice"));
    SetOpenTable(QStringLiteral("ArchiviTipologieLavoro"), 0);
    AddDelete(QStringLiteral("[IdTipologia]"), QStringLiteral("[LavoroDati]"),
        QStringLiteral("[IdArchivio]"));
}

DArchiviTipologieLavoroTable::~DArchiviTipologieLavoroTable() = default;

int DArchiviTipologieLavoroTable::Open(long, DProgress*)
{
    TabexTreeRecordset<DArchiviTipologieLavoroTableItem_t>::Open(0, nullptr);
    DefineRecycled(QStringLiteral("RecycledArchiviTipLav"), recycledVersion);
    return 1;
}

void DArchiviTipologieLavoroTable::OnItemGetData(Item* item)
{
    item->m_strCodice = m_Codice.GetValue();
    item->m_strView = m_DescrizioneView.GetValue();
}

DArchiviTipologieLavoroTable::Item* DArchiviTipologieLavoroTable::FindCodice(const QString& code)
{
    return findCodice(*this, code);
}

void DArchiviTipologieLavoroTable::GetDescrizione()
{
    if (!m_Descrizione.IsLoad())
        m_Descrizione.Load(1);
}

void DArchiviTipologieLavoroTable::SetDescrizione()
{
    setDescrizione(*this);
}

QString DArchiviTipologieLavoroTable::AnalizeDescrizione(ScribaDocument& document)
{
    return analize(document, viewLength);
}

QString DArchiviTipologieLavoroTable::AnalizeDescrizione(const DByteBuffer& richText)
{
    return analize(richText, viewLength);
}

QString DArchiviTipologieLavoroTable::GetMessageName(TabexRecordset*, long id, long)
{
    Item* item = Get(id);
    return TabexFormat(
        ArchiviLoadString(ArchiviString::TipologiaLavoro), {item ? item->m_strCodice : QString()});
}

QString DArchiviTipologieLavoroTable::GetMessageDetail(
    TabexDatabase* database, long value, AddDelete_t& reference)
{
    QString table = reference.strTable;
    table.remove(u'[');
    table.remove(u']');
    if (table.compare(QLatin1String("LavoroDati"), Qt::CaseInsensitive) != 0)
        return QString();
    return ArchiviLoadString(ArchiviString::TipologiaRiferimento)
        + DArchiviPathName(database, value, 0) + u'"';
}

void DArchiviTipologieLavoroTable::RecycledBackup()
{
    RecycledSave(Get(GetIdValue()));
}

void DArchiviTipologieLavoroTable::RecycledSave(Item* item)
{
    recycledSave(*this, item);
}

long DArchiviTipologieLavoroTable::RecycledLoad(long entry, long parent, long& after)
{
    return recycledLoad(*this, entry, parent, after);
}

long DArchiviTipologieLavoroTable::RecycledRestore(
    long recycledId, long, long afterId, long parentId)
{
    return RecycledLoad(recycledId, parentId, afterId);
}

void DArchiviTipologieLavoroTable::OnExport(DArchive& archive, Item*, long)
{
    GetDescrizione();
    archive << qint32(m_Id.GetValue());
    archive << m_Descrizione;
    archive << m_Codice;
}

void DArchiviTipologieLavoroTable::OnImport(unsigned, DArchive& archive, long)
{
    qint32 id = 0;
    archive >> id;
    archive >> m_Descrizione;
    archive >> m_Codice;
    if (m_Descrizione.IsNull() || m_Descrizione.GetValue().GetSize() == 0)
        m_DescrizioneView.SetNull();
    else
        m_DescrizioneView = AnalizeDescrizione(m_Descrizione.GetValue());
    SetDescrizione();
    Update();
}

int DArchiviTipologieLavoroTable::Copy(DArchiviTipologieLavoroTable* source, TabexTableMaps* maps,
    int onlySelected, DProgress* progress)
{
    if (!source)
        return 0;
    if (progress) {
        progress->SetRange(0, int(source->GetCount()));
        progress->SetStep(1);
        progress->SetPos(0);
    }
    struct Work
    {
        long parent; // 0: the top
        Item* entry;
    };
    QList<Work> work;
    for (Item* i = source->GetFirst(); i; i = i->GetNext())
        if (!onlySelected || i->IsSelected())
            work << Work {0, i};
    try {
        TabexTransaction transaction(GetDatabase(), 0, 1);
        while (!work.isEmpty()) {
            const Work w = work.takeFirst();
            Item* parent = w.parent ? Get(w.parent) : nullptr;
            Item* match = nullptr;
            for (Item* c = parent ? parent->GetFirstChild() : GetFirst(); c && !match;
                 c = c->GetNext())
                if (c->m_strCodice.compare(w.entry->m_strCodice, Qt::CaseInsensitive) == 0)
                    match = c;
            if (!match) {
                source->MoveItem(w.entry);
                source->GetDescrizione();
                AddNewLast(w.parent);
                m_IdParent = w.parent;
                m_Codice = source->m_Codice.GetValue();
                if (source->m_Descrizione.IsNull()
                    || source->m_Descrizione.GetValue().GetSize() == 0) {
                    m_Descrizione.SetNull();
                    m_DescrizioneView.SetNull();
                } else {
                    m_Descrizione = source->m_Descrizione.GetValue();
                    m_DescrizioneView = source->m_DescrizioneView.GetValue();
                    SetDescrizione();
                }
                Update();
                match = Get(GetIdValue());
            }
            if (maps)
                maps->Set(QStringLiteral("TipologieLavoro"), w.entry->GetId(), match->GetId());
            if (progress) {
                progress->StepIt();
                if (progress->CheckCancel()) {
                    transaction.RollbackTrans();
                    Open(0, nullptr);
                    return 0;
                }
            }
            QList<Work> children;
            for (Item* c = w.entry->GetFirstChild(); c; c = c->GetNext())
                if (!onlySelected || c->IsSelected())
                    children << Work {match->GetId(), c};
            work = children + work;
        }
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        Open(0, nullptr);
        return 0;
    }
    return 1;
}

// ---- filters ----

DArchiviTipologieFilter::DArchiviTipologieFilter()
{
    SetRecordsetColumns(
        QStringLiteral("Codice"), QStringLiteral("DescrizioneView"), QStringLiteral("Descrizione"));
    SetDefaultNullItem();
    SetClipFormat(DRegisterClipboardFormat(QStringLiteral("BrontelTipologiaLavoro")));
}

DArchiviTipologieFilter::~DArchiviTipologieFilter() = default;

int DArchiviTipologieFilter::OpenRecordset()
{
    if (GetDatabase() && !GetRecordset()) {
        try {
            auto table = std::make_unique<DArchiviTipologieTable>(GetDatabase());
            table->Open(0, nullptr);
            SetRecordset(std::move(table));
        } catch (const DException& e) {
            archivi_internal::Report(e);
        }
    }
    return GetRecordset() != nullptr;
}

DArchiviTipologieLavoroFilter::DArchiviTipologieLavoroFilter()
{
    SetRecordsetColumns(
        QStringLiteral("Codice"), QStringLiteral("DescrizioneView"), QStringLiteral("Descrizione"));
    SetDefaultNullItem();
    SetClipFormat(DRegisterClipboardFormat(QStringLiteral("BrontelTipologiaLavoro")));
}

DArchiviTipologieLavoroFilter::~DArchiviTipologieLavoroFilter() = default;

int DArchiviTipologieLavoroFilter::OpenRecordset()
{
    if (GetDatabase() && !GetRecordset()) {
        try {
            auto table = std::make_unique<DArchiviTipologieLavoroTable>(GetDatabase());
            table->Open(0, nullptr);
            SetRecordset(std::move(table));
        } catch (const DException& e) {
            archivi_internal::Report(e);
        }
    }
    return GetRecordset() != nullptr;
}
