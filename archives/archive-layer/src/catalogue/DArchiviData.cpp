#include <archivi/DArchiviData.h>

#include <archivi/DArchiviTable.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QBuffer>

namespace {

void report(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

} // namespace

// ---- DArchiviData ----

DArchiviData::DArchiviData() = default;

DArchiviData::DArchiviData(const DArchiviData& other)
    : DFilterSinkChange(other)
    , m_bModified(other.m_bModified)
{
}

DArchiviData& DArchiviData::operator=(const DArchiviData& other)
{
    m_bModified = other.m_bModified;
    return *this;
}

DArchiviData::~DArchiviData() = default;

void DArchiviData::InitData()
{
    m_bModified = 0;
}

void DArchiviData::SerializeData(DArchive&)
{
    m_bModified = 0;
}

void DArchiviData::LoadData(TabexDatabase* database, long id)
{
    InitData();
    try {
        DByteBuffer buffer;
        DArchiviTable::GetFieldInformation(database, id, buffer);
        if (buffer.GetSize() == 0)
            return;
        QByteArray bytes = buffer.ToByteArray();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive archive(&file, DArchive::load);
        SerializeData(archive);
    } catch (const DException& e) {
        report(e);
        InitData();
        m_bModified = 1;
    }
}

void DArchiviData::SaveData(TabexDatabase* database, long id)
{
    if (!database || database->IsReadOnly())
        return;
    try {
        QByteArray bytes;
        {
            QBuffer file(&bytes);
            file.open(QIODevice::WriteOnly);
            DArchive archive(&file, DArchive::store);
            SerializeData(archive);
            archive.Flush();
        }
        DByteBuffer buffer;
        buffer.SetData(bytes.constData(), unsigned(bytes.size()));
        DArchiviTable::SetFieldInformation(database, id, buffer);
    } catch (const DException& e) {
        report(e);
    }
}

// ---- DArchiviInformationTable ----

DArchiviInformationTable::DArchiviInformationTable(TabexDatabase* database)
    : TabexRecordset(database)
{
    // The table has no id column of its own: its rows are reached by position.
    SetIdName(QString());
    AddColumn(&m_IdArchivio, QStringLiteral("IdArchivio"));
    AddColumn(&m_TypeArchivio, QStringLiteral("TypeArchivio"));
    AddColumn(&m_DatiArchivio, QStringLiteral("DatiArchivio"));
    SetOpenTable(QStringLiteral("ArchiviInformation"), 0);
}

DArchiviInformationTable::~DArchiviInformationTable() = default;

void DArchiviInformationTable::Open(long id, unsigned char type)
{
    if (IsStateOpen())
        Close();
    m_IdArchivio.SetDefaultValue(id);
    m_TypeArchivio.SetDefaultValue(type);
    SetOpenFilter(
        QStringLiteral("[IdArchivio]=? AND [TypeArchivio]=?"), {qlonglong(id), int(type)});
    TabexRecordset::Open();
}

void DArchiviInformationTable::OnCopy(TabexRecordset*, long)
{
    Update();
}

int DArchiviInformationTable::Copy(DArchiviInformationTable* from, long, DProgress* progress)
{
    const int start = progress ? progress->GetPos() : 0;
    if (!from || !from->IsStateOpen())
        return 0;
    for (from->MoveFirst(); !from->IsEOF(); from->MoveNext()) {
        if (GetCount() < 1) {
            AddNew();
        } else {
            MoveFirst();
            Edit();
        }
        m_TypeArchivio = from->m_TypeArchivio.GetValue();
        m_DatiArchivio = from->m_DatiArchivio.GetValue();
        Update();
        if (progress) {
            progress->SetPos(start + int(from->GetPercentPosition()));
            if (progress->CheckCancel())
                return 0;
        }
    }
    DProgress::SafeSetPos(progress, start + 100);
    return 1;
}

int DArchiviInformationTable::Export(DArchive& archive, long, DProgress*)
{
    if (!IsStateOpen())
        return 0;
    if (GetCount() < 1) {
        archive << quint32(0);
        return 1;
    }
    try {
        for (MoveFirst(); !IsEOF(); MoveNext()) {
            archive << quint32(1);
            archive << m_TypeArchivio;
            archive << m_DatiArchivio;
        }
    } catch (const TabexException&) {
        // The rows written so far stand; the end mark follows.
    }
    archive << quint32(0);
    return 1;
}

int DArchiviInformationTable::Import(DArchive& archive, long, DProgress*)
{
    if (!IsStateOpen())
        return 0;
    quint32 more = 0;
    archive >> more;
    while (more) {
        TabexByteColumn type;
        archive >> type;
        const quint8 kind = type.GetValue();
        bool found = false;
        for (MoveFirst(); !IsEOF(); MoveNext())
            if (m_TypeArchivio.GetValue() == kind) {
                found = true;
                break;
            }
        if (found) {
            Edit();
        } else {
            AddNew();
            m_TypeArchivio = kind;
        }
        archive >> m_DatiArchivio;
        Update();
        archive >> more;
    }
    return 1;
}
