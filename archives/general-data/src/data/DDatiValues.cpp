// Encoding and decoding of the stored values of the data tree. Each reader
// decodes into local copies and hands the result over only when the whole value
// was read, so a damaged value never reaches a caller half-read.

#include <praedia/DDatiTable.h>
#include <praedia/Praedia.h>

#include <kernix/DArchive.h>
#include <kernix/DCompressFile.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DTextUtil.h>

#include <scriba/ScribaDocument.h>

#include <QBuffer>

namespace {

// Runs `write` on a storing archive and returns the bytes.
template <typename F> void encode(DByteBuffer& out, F&& write)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        DArchive ar(&file, DArchive::store);
        write(ar);
        ar.Flush();
    }
    out.SetData(file.data().constData(), unsigned(file.data().size()));
}

template <typename F> void decode(const DByteBuffer& in, F&& read)
{
    QByteArray bytes(reinterpret_cast<const char*>(in.GetData()), qsizetype(in.GetSize()));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    read(ar);
}

// A state blob as the archive writes it (32-bit length, bytes); a length that
// runs past the end is damage, not a short blob.
void readBlob(DArchive& ar, DState& state)
{
    quint32 length = 0;
    ar >> length;
    QIODevice* file = ar.GetFile();
    if (!file || qint64(length) > file->size() - file->pos())
        throw DArchiveException(DArchiveException::badData);
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    ar.ReadExact(bytes.data(), length);
    state.Reset();
    state.SetData(bytes.constData(), length);
    state.seek(0);
}

void writeBlob(DArchive& ar, const DState& state)
{
    const QByteArray& bytes = state.data();
    ar << quint32(bytes.size());
    ar.Write(bytes.constData(), bytes.size());
}

qint64 dateSeconds(const QDateTime& date)
{
    if (!date.isValid())
        return 0;
    return DDateTimePlain(date).toSecsSinceEpoch();
}

QDateTime secondsDate(qint64 seconds)
{
    if (!seconds)
        return QDateTime();
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return DDateTimeMake(utc.date(), utc.time());
}

bool beginsRtf(const DByteBuffer& plain)
{
    return plain.GetSize() >= 5 && memcmp(plain.GetData(), "{\\rtf", 5) == 0;
}

} // namespace

DArchive& operator<<(DArchive& ar, const DDatiTable::Column_t& column)
{
    ar << column.Id << column.Name << column.Type << column.Format;
    return ar;
}

DArchive& operator>>(DArchive& ar, DDatiTable::Column_t& column)
{
    ar >> column.Id >> column.Name >> column.Type >> column.Format;
    return ar;
}

DDatiTable::ColumnList_t DDatiTable::ReadColumns(DState& columns)
{
    ColumnList_t list;
    list.columns.clear();
    if (columns.IsEmpty())
        return list;
    DByteBuffer bytes;
    bytes.SetData(columns.data().constData(), unsigned(columns.data().size()));
    decode(bytes, [&](DArchive& ar) {
        qint32 count = 0;
        ar >> list.nVersion >> list.nNextId >> count;
        if (count < 0 || count > columns.data().size())
            throw DArchiveException(DArchiveException::badData);
        for (qint32 i = 0; i < count; ++i) {
            if (list.nVersion > 100) {
                qint32 position = 0;
                ar >> position;
            }
            Column_t column;
            ar >> column;
            list.columns << column;
        }
    });
    return list;
}

void DDatiTable::WriteColumns(DState& columns, const ColumnList_t& list)
{
    DByteBuffer bytes;
    encode(bytes, [&](DArchive& ar) {
        ar << m_nVersionTable << list.nNextId << qint32(list.columns.size());
        qint32 position = 0;
        for (const Column_t& column : list.columns)
            ar << position++ << column;
    });
    columns.Reset();
    columns.SetData(bytes.GetData(), bytes.GetSize());
    columns.seek(0);
}

void DDatiTable::DecodeTable(const DByteBuffer& plain, DataEditTable& value)
{
    DataEditTable read;
    decode(plain, [&](DArchive& ar) {
        qint32 version = 0;
        ar >> version;
        if (version > 100) {
            readBlob(ar, read.rows);
            readBlob(ar, read.columns);
            readBlob(ar, read.grid);
            return;
        }
        // The older layout: the columns without their positions, then the
        // grid state; it reads as the current layout with no row properties.
        ColumnList_t list;
        qint32 count = 0;
        ar >> list.nNextId >> count;
        if (count < 0 || count > qint32(plain.GetSize()))
            throw DArchiveException(DArchiveException::badData);
        for (qint32 i = 0; i < count; ++i) {
            Column_t column;
            ar >> column;
            list.columns << column;
        }
        WriteColumns(read.columns, list);
        readBlob(ar, read.grid);
    });
    value.rows = read.rows;
    value.columns = read.columns;
    value.grid = read.grid;
}

void DDatiTable::EncodeTable(const DataEditTable& value, DByteBuffer& plain)
{
    encode(plain, [&](DArchive& ar) {
        ar << m_nVersionTable;
        writeBlob(ar, value.rows);
        writeBlob(ar, value.columns);
        writeBlob(ar, value.grid);
    });
}

void DDatiTable::DecodeRtf(const DByteBuffer& plain, DataEditRtf& value)
{
    if (plain.GetSize() <= 5 || beginsRtf(plain)) {
        value.strText.clear();
        value.rtf = plain;
        return;
    }
    DataEditRtf read;
    decode(plain, [&](DArchive& ar) { ar >> read.strText >> read.rtf; });
    value.strText = read.strText;
    value.rtf = read.rtf;
}

// ---- values of the current row ----

int DDatiTable::CurrentKind()
{
    return m_ValueType.IsNull() ? 0 : int(m_ValueType.GetValue());
}

DByteBuffer& DDatiTable::GetValue()
{
    if (!m_Value.IsLoad())
        m_Value.Load(1);
    return m_Value;
}

DByteBuffer& DDatiTable::GetDescription()
{
    if (!m_Description.IsLoad())
        m_Description.Load(1);
    return m_Description;
}

void DDatiTable::SetValue()
{
    DByteBuffer& value = m_Value;
    if (value.GetSize() == 0)
        m_Value.SetNull();
    else
        m_Value.SetDirty();
}

void DDatiTable::SetDescription()
{
    DByteBuffer& value = m_Description;
    if (value.GetSize() == 0)
        m_Description.SetNull();
    else
        m_Description.SetDirty();
}

bool DDatiTable::LoadPlain(DByteBuffer& plain)
{
    plain = GetValue();
    if (plain.GetSize() == 0)
        return false;
    plain.Decompress();
    return true;
}

void DDatiTable::StoreValue(DByteBuffer& plain)
{
    plain.Compress();
    m_Value.SetValue(plain);
    SetValue();
}

bool DDatiTable::IsValueDamaged()
{
    const int kind = CurrentKind();
    if (kind != typeRtf && kind != typeTable)
        return false;
    try {
        DByteBuffer plain;
        if (!LoadPlain(plain))
            return false;
        if (kind == typeRtf) {
            DataEditRtf rtf;
            DecodeRtf(plain, rtf);
        } else {
            DataEditTable table;
            DecodeTable(plain, table);
        }
    } catch (const DException&) {
        return true;
    }
    return false;
}

int DDatiTable::ReadValue(QString& text)
{
    if (CurrentKind() != typeText)
        return 0;
    DByteBuffer plain;
    QString read;
    if (LoadPlain(plain))
        decode(plain, [&](DArchive& ar) { ar >> read; });
    text = read;
    return 1;
}

int DDatiTable::ReadValue(DataEditNum& value)
{
    if (CurrentKind() != typeNum)
        return 0;
    DByteBuffer plain;
    DataEditNum read;
    if (LoadPlain(plain))
        decode(plain, [&](DArchive& ar) { ar >> read.dValue >> read.strFormat; });
    value = read;
    return 1;
}

int DDatiTable::ReadValue(DataEditDate& value)
{
    if (CurrentKind() != typeDate)
        return 0;
    DByteBuffer plain;
    DataEditDate read;
    if (LoadPlain(plain))
        decode(plain, [&](DArchive& ar) {
            qint64 seconds = 0;
            ar >> seconds >> read.strFormat;
            read.date = secondsDate(seconds);
        });
    value = read;
    return 1;
}

int DDatiTable::ReadValue(DataEditCheck& value)
{
    if (CurrentKind() != typeCheck)
        return 0;
    DByteBuffer plain;
    DataEditCheck read;
    if (LoadPlain(plain))
        decode(plain, [&](DArchive& ar) { ar >> read.nCheck; });
    value = read;
    return 1;
}

int DDatiTable::ReadValue(DataEditRtf& value)
{
    if (CurrentKind() != typeRtf)
        return 0;
    try {
        DByteBuffer plain;
        if (!LoadPlain(plain)) {
            value.strText.clear();
            value.rtf.RemoveAll();
            return 1;
        }
        DecodeRtf(plain, value);
    } catch (const DException&) {
        value.strText.clear();
        value.rtf.RemoveAll();
        return 0;
    }
    return 1;
}

int DDatiTable::ReadValue(DataEditTable& value)
{
    value.Reset();
    if (CurrentKind() != typeTable)
        return 0;
    try {
        DByteBuffer plain;
        if (!LoadPlain(plain))
            return 0;
        DecodeTable(plain, value);
    } catch (const DException&) {
        value.Reset();
        return 0;
    }
    return 1;
}

int DDatiTable::WriteValue(const QString& text)
{
    if (CurrentKind() != typeText || IsValueDamaged())
        return 0;
    DByteBuffer plain;
    encode(plain, [&](DArchive& ar) { ar << text; });
    StoreValue(plain);
    return 1;
}

int DDatiTable::WriteValue(const DataEditNum& value)
{
    if (CurrentKind() != typeNum || IsValueDamaged())
        return 0;
    DByteBuffer plain;
    encode(plain, [&](DArchive& ar) { ar << value.dValue << value.strFormat; });
    StoreValue(plain);
    return 1;
}

int DDatiTable::WriteValue(const DataEditDate& value)
{
    if (CurrentKind() != typeDate || IsValueDamaged())
        return 0;
    DByteBuffer plain;
    encode(plain, [&](DArchive& ar) { ar << qint64(dateSeconds(value.date)) << value.strFormat; });
    StoreValue(plain);
    return 1;
}

int DDatiTable::WriteValue(const DataEditCheck& value)
{
    if (CurrentKind() != typeCheck || IsValueDamaged())
        return 0;
    DByteBuffer plain;
    encode(plain, [&](DArchive& ar) { ar << value.nCheck; });
    StoreValue(plain);
    return 1;
}

int DDatiTable::WriteValue(const DataEditRtf& value)
{
    if (CurrentKind() != typeRtf || IsValueDamaged())
        return 0;
    DByteBuffer plain;
    encode(plain, [&](DArchive& ar) { ar << value.strText << value.rtf; });
    StoreValue(plain);
    return 1;
}

int DDatiTable::WriteValue(const DataEditTable& value)
{
    if (CurrentKind() != typeTable || IsValueDamaged())
        return 0;
    DByteBuffer plain;
    EncodeTable(value, plain);
    StoreValue(plain);
    return 1;
}

QString DDatiTable::GetTypeName(int kind)
{
    if (kind < 0 || kind > 5)
        return QString();
    return PraediaLoadString(PraediaString::TipoRtf + unsigned(kind));
}

QString DDatiTable::ValueToString(unsigned maxLength, int keepLines)
{
    QString text;
    switch (CurrentKind()) {
    case typeRtf: {
        DataEditRtf value;
        if (ReadValue(value))
            text = value.strText;
        break;
    }
    case typeText:
        ReadValue(text);
        break;
    case typeNum: {
        DataEditNum value;
        ReadValue(value);
        DNumber(value.dValue, value.strFormat, text);
        break;
    }
    case typeDate: {
        DataEditDate value;
        ReadValue(value);
        if (value.date.isValid())
            DDate(CDate::FromQDateTime(value.date), value.strFormat, text);
        break;
    }
    case typeCheck: {
        DataEditCheck value;
        ReadValue(value);
        text = PraediaLoadString(value.nCheck ? PraediaString::Si : PraediaString::No);
        break;
    }
    default:
        break;
    }
    DLimitString(text, maxLength, keepLines);
    return text;
}

void DDatiTable::ValueToRTF(ScribaDocument& document)
{
    document.Empty();
    const int kind = CurrentKind();
    if (kind == typeTable || kind == typeRow)
        return;
    if (kind == typeRtf) {
        DataEditRtf value;
        if (ReadValue(value) && value.rtf.GetSize())
            document.Load(value.rtf);
        return;
    }
    document.Load(ValueToString());
}
