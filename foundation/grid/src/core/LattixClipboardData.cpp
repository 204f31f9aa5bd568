// The forms of one copy and their writers.
//
// A copy pass makes one writer per form it produces, lets the rows be written
// into every writer, and turns each finished writer into the form's bytes. The
// text form is kept in code page 1252 with its terminating zero while it is
// written, as the grid's paste reads it, and handed out as text.

#include <lattix/LattixCore.h>

#include <kernix/DCodePage.h>
#include <kernix/DException.h>

#include <scriba/ScribaRtf.h>

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

LattixCore::ClipboardWriter_t::~ClipboardWriter_t() = default;

LattixCore::ClipboardFile_t::ClipboardFile_t()
{
    m_file.open(QIODevice::WriteOnly);
    m_pArchive = std::make_unique<DArchive>(&m_file, DArchive::store);
}

LattixCore::ClipboardFile_t::~ClipboardFile_t()
{
    // The archive goes before the file it writes to.
    m_pArchive.reset();
}

QByteArray LattixCore::ClipboardFile_t::GetBytes()
{
    m_pArchive->Flush();
    return m_file.data();
}

void LattixCore::ClipboardTEXT_t::WriteRow()
{
    if (!m_bFirstRow)
        m_archive.WriteChars(QStringLiteral("\r\n"));
    m_bFirstRow = false;
    m_bFirstCell = true;
}

void LattixCore::ClipboardTEXT_t::WriteCell()
{
    if (!m_bFirstCell)
        m_archive.WriteChars(QStringLiteral("\t"));
    m_bFirstCell = false;
}

void LattixCore::ClipboardTEXT_t::WriteEnd()
{
    m_archive.WriteByte('\0');
}

void LattixCore::ClipboardRTF_t::EndCell()
{
    if (m_bCell && !m_rows.empty())
        m_rows.back() << DFromAnsi(m_cell.GetData());
    m_bCell = false;
    m_cell = LattixClipboardArchive();
}

void LattixCore::ClipboardRTF_t::WriteRow()
{
    EndCell();
    m_rows.emplace_back();
}

void LattixCore::ClipboardRTF_t::WriteCell(int)
{
    EndCell();
    m_bCell = true;
}

QByteArray LattixCore::ClipboardRTF_t::Save()
{
    EndCell();
    QTextDocument document;
    int columns = 0;
    for (const QStringList& row : m_rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    if (m_rows.empty() || columns == 0)
        return ScribaWriteRtf(document);
    QTextCursor cursor(&document);
    QTextTable* table = cursor.insertTable(static_cast<int>(m_rows.size()), columns);
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(m_rows[r].size()); ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(m_rows[r][c]);
    return ScribaWriteRtf(document);
}

LattixCore::ClipboardXML_t::ClipboardXML_t()
    : m_document(DXMLCreate())
{
}

LattixCore::ClipboardXML_t::~ClipboardXML_t() = default;

void LattixCore::ClipboardData_t::Format_t::SetData(ClipboardFile_t* file)
{
    if (file)
        SetGlobalData(file->GetBytes());
}

void LattixCore::ClipboardData_t::Format_t::SetData(ClipboardStream_t* stream)
{
    if (stream)
        SetGlobalData(stream->GetArchive().GetData());
}

void LattixCore::ClipboardData_t::Format_t::SetData(const QString& text)
{
    if (!text.isEmpty())
        SetGlobalData(text.toUtf8());
}

void LattixCore::ClipboardData_t::Format_t::SetData(const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        SetGlobalData(bytes);
}

void LattixCore::ClipboardData_t::Format_t::DeleteWriter()
{
    delete writer;
    writer = nullptr;
}

LattixCore::ClipboardData_t::ClipboardData_t(int clipboard, const QString* requested)
    : m_bClipboard(clipboard)
{
    if (requested) {
        m_strRequested = *requested;
        m_bRequested = true;
    }
}

LattixCore::ClipboardData_t::~ClipboardData_t()
{
    for (Format_t& entry : m_entries)
        entry.DeleteWriter();
}

void LattixCore::ClipboardData_t::Add(const QString& format, ClipboardWriter_t* writer)
{
    Format_t entry;
    entry.writer = writer;
    entry.ready = 1;
    entry.format = format;
    m_entries.push_back(entry);
}

LattixCore::ClipboardData_t::Format_t* LattixCore::ClipboardData_t::GetFormat(const QString& format)
{
    for (Format_t& entry : m_entries)
        if (entry.format == format)
            return &entry;
    return nullptr;
}

LattixCore::ClipboardWriter_t* LattixCore::ClipboardData_t::GetData(const QString& format)
{
    const Format_t* entry = GetFormat(format);
    if (!entry || !entry->ready || entry->delayed)
        return nullptr;
    return entry->writer;
}

void LattixCore::ClipboardData_t::Remove(const QString& format)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->format == format) {
            it->DeleteWriter();
            m_entries.erase(it);
            return;
        }
}

LattixCore::ClipboardData_t::Format_t* LattixCore::ClipboardData_t::GetItem(int index)
{
    if (index < 0 || index >= GetSize())
        DThrowGenericException(QStringLiteral("Argomento non valido."));
    return &m_entries[static_cast<size_t>(index)];
}

int LattixCore::ClipboardData_t::CanCacheFormat(const QString& format) const
{
    return !m_bRequested || m_strRequested == format;
}

int LattixCore::ClipboardData_t::MustCacheFormat(const QString& format) const
{
    return m_bRequested && m_strRequested == format;
}

void LattixCore::ClipboardData_t::DelayFormat(const QString& format)
{
    if (Format_t* entry = GetFormat(format); entry && !MustCacheFormat(format))
        entry->delayed = 1;
}

QMimeData* LattixCore::ClipboardDataToMime(ClipboardData_t& data)
{
    auto* mime = new QMimeData;
    for (int i = 0; i < data.GetSize(); ++i) {
        const ClipboardData_t::Format_t* entry = data.GetItem(i);
        if (!entry->ready || entry->delayed || !entry->hasData)
            continue;
        mime->setData(entry->format, entry->medium);
    }
    return mime;
}
