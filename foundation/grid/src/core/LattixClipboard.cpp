// Cell clipboard exchange: each cell writes itself to, and reads itself from,
// the grid's exchange forms through the request. Here are the text form and
// the grid's binary form; the row framing (separators, row and end tags) is
// written by the grid's copy code.
//
// Reading is lenient on content (text that is no number gives a null cell)
// and strict on structure (a truncated stream raises the archive exception).

#include <lattix/LattixClipboard.h>
#include <lattix/LattixData.h>

#include <scriba/Scriba.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DTextUtil.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

LattixClipboardArchive::LattixClipboardArchive()
    : m_bStoring(true)
{
}

LattixClipboardArchive::LattixClipboardArchive(QByteArray data)
    : m_data(std::move(data))
    , m_bStoring(false)
{
}

void LattixClipboardArchive::Need(qsizetype bytes) const
{
    if (m_bStoring)
        throw DArchiveException(DArchiveException::wrongMode);
    if (bytes < 0 || m_nPos + bytes > m_data.size())
        throw DArchiveException(DArchiveException::endOfFile);
}

void LattixClipboardArchive::WriteByte(char byte)
{
    m_data.append(byte);
}

void LattixClipboardArchive::WriteUInt32(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_data.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void LattixClipboardArchive::WriteInt32(std::int32_t value)
{
    WriteUInt32(static_cast<std::uint32_t>(value));
}

void LattixClipboardArchive::WriteDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        m_data.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void LattixClipboardArchive::WriteString(const QString& text)
{
    const QByteArray bytes = DToAnsi(text);
    const auto n = static_cast<std::uint32_t>(bytes.size());
    if (n < 0xFF) {
        m_data.append(static_cast<char>(n));
    } else if (n < 0xFFFF) {
        m_data.append('\xFF');
        m_data.append(static_cast<char>(n & 0xFF));
        m_data.append(static_cast<char>(n >> 8));
    } else {
        m_data.append('\xFF');
        m_data.append('\xFF');
        m_data.append('\xFF');
        WriteUInt32(n);
    }
    m_data.append(bytes);
}

void LattixClipboardArchive::WriteChars(const QString& text)
{
    m_data.append(DToAnsi(text));
}

char LattixClipboardArchive::ReadByte()
{
    Need(1);
    return m_data[m_nPos++];
}

std::uint32_t LattixClipboardArchive::ReadUInt32()
{
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_data[m_nPos + i]))
            << (8 * i);
    m_nPos += 4;
    return value;
}

std::int32_t LattixClipboardArchive::ReadInt32()
{
    return static_cast<std::int32_t>(ReadUInt32());
}

double LattixClipboardArchive::ReadDouble()
{
    Need(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_data[m_nPos + i]))
            << (8 * i);
    m_nPos += 8;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString LattixClipboardArchive::ReadString()
{
    std::uint32_t n = static_cast<unsigned char>(ReadByte());
    if (n == 0xFF) {
        Need(2);
        n = static_cast<unsigned char>(m_data[m_nPos])
            | (static_cast<unsigned char>(m_data[m_nPos + 1]) << 8);
        m_nPos += 2;
        if (n == 0xFFFF)
            n = ReadUInt32();
    }
    if (n > static_cast<std::uint32_t>(m_data.size() - m_nPos))
        throw DArchiveException(DArchiveException::badData);
    const QString text = DFromAnsi(QByteArrayView(m_data.constData() + m_nPos, n));
    m_nPos += n;
    return text;
}

QString LattixClipboardTypeName(long tag)
{
    switch (tag) {
    case LattixClipboardTag::Long:
        return QStringLiteral("long");
    case LattixClipboardTag::ULong:
        return QStringLiteral("ulong");
    case LattixClipboardTag::Double:
        return QStringLiteral("double");
    case LattixClipboardTag::String:
        return QStringLiteral("string");
    case LattixClipboardTag::Date:
        return QStringLiteral("date");
    case LattixClipboardTag::Rtf:
        return QStringLiteral("rtf");
    default:
        return QStringLiteral("unknown");
    }
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

// A cell text on one line: cut at the first line break, TABs as three blanks.
QString SingleLineCell(const QString& text)
{
    QString line = text;
    const qsizetype cut = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (cut >= 0)
        line.truncate(cut);
    line.replace(QLatin1Char('\t'), QStringLiteral("   "));
    return line;
}

} // namespace

void LattixData::ClipboardWriteType(long tag)
{
    if (GetClipboardType() == clipBinary)
        GetClipboardArchive()->WriteInt32(static_cast<std::int32_t>(tag));
}

namespace {
// The XML form of a cell: its element gets the type and the value; a null cell
// stays an empty element without attributes.
void XmlCell(
    const LattixData& data, long tag, const QString& value, const QString& format = QString())
{
    const DXMLNodePtr* cell = data.GetClipboardCell();
    if (!cell || !*cell || data.IsNull())
        return;
    DXMLSetAttrib(*cell, "type", LattixClipboardTypeName(tag));
    if (!format.isEmpty())
        DXMLSetAttrib(*cell, "format", format);
    DXMLSetValue(*cell, value);
}

QString XmlText(const LattixData& data)
{
    QString text;
    const DXMLNodePtr* cell = data.GetClipboardCell();
    if (cell && *cell)
        DXMLGetValue(*cell, text);
    return text;
}
} // namespace

void LattixData::ClipboardWrite(long value)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    switch (GetClipboardType()) {
    case clipText:
    case clipRTF:
        if (!IsNull())
            ar->WriteChars(QString::number(value));
        break;
    case clipBinary:
        ar->WriteInt32(LattixClipboardTag::Long);
        ar->WriteInt32(IsNull() ? 1 : 0);
        if (!IsNull())
            ar->WriteInt32(static_cast<std::int32_t>(value));
        break;
    case clipXML:
        XmlCell(*this, LattixClipboardTag::Long, QString::number(value));
        break;
    default:
        break;
    }
}

void LattixData::ClipboardWrite(unsigned long value)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    switch (GetClipboardType()) {
    case clipText:
    case clipRTF:
        if (!IsNull())
            ar->WriteChars(QString::number(value));
        break;
    case clipBinary:
        ar->WriteInt32(LattixClipboardTag::ULong);
        ar->WriteInt32(IsNull() ? 1 : 0);
        if (!IsNull())
            ar->WriteUInt32(static_cast<std::uint32_t>(value));
        break;
    case clipXML:
        XmlCell(*this, LattixClipboardTag::ULong, QString::number(value));
        break;
    default:
        break;
    }
}

void LattixData::ClipboardWrite(double value, const QString& format)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    switch (GetClipboardType()) {
    case clipText:
    case clipRTF:
        if (!IsNull())
            ar->WriteChars(QString::number(value, 'g', 15));
        break;
    case clipBinary:
        ar->WriteInt32(LattixClipboardTag::Double);
        ar->WriteInt32(IsNull() ? 1 : 0);
        if (!IsNull())
            ar->WriteDouble(value);
        ar->WriteString(format);
        break;
    case clipXML:
        XmlCell(*this, LattixClipboardTag::Double, QString::number(value, 'G', 15), format);
        break;
    default:
        break;
    }
}

void LattixData::ClipboardWrite(const QString* text)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    switch (GetClipboardType()) {
    case clipText:
        if (text)
            ar->WriteChars(SingleLineCell(*text));
        break;
    case clipBinary:
        ar->WriteInt32(LattixClipboardTag::String);
        ar->WriteString(text ? *text : QString());
        break;
    case clipXML:
        if (text && !text->isEmpty())
            XmlCell(*this, LattixClipboardTag::String, *text);
        break;
    case clipRTF:
        // The rich-text table holds the whole text, line breaks and TABs kept.
        if (text)
            ar->WriteChars(*text);
        break;
    default:
        break;
    }
}

// ---- Reading --------------------------------------------------------------------------------
// Word 9 holds the read-ahead (the next character of the text form, the current
// tag of the binary form) and word 10 the cell-done flag.

long LattixData::ClipboardReadTag()
{
    const long tag = GetClipboardArchive()->ReadInt32();
    SetArg(9, tag);
    return tag;
}

void LattixData::ClipboardBeginRead()
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    if (GetClipboardType() == clipText)
        SetArg(9, static_cast<unsigned char>(ar->AtEnd() ? '\0' : ar->ReadByte()));
    else
        ClipboardReadTag();
    SetArg(10, 0);
}

int LattixData::ClipboardIsEof() const
{
    return GetArg(9) == 0;
}

void LattixData::ClipboardSkipCell()
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    if (GetClipboardType() == clipText) {
        while (GetArg(9) != 0 && GetArg(9) != '\t' && GetArg(9) != '\r' && GetArg(9) != '\n')
            SetArg(9, static_cast<unsigned char>(ar->AtEnd() ? '\0' : ar->ReadByte()));
        return;
    }
    switch (GetArg(9)) {
    case LattixClipboardTag::Long:
    case LattixClipboardTag::ULong:
        if (!ar->ReadInt32())
            ar->ReadInt32();
        break;
    case LattixClipboardTag::Double:
        if (!ar->ReadInt32())
            ar->ReadDouble();
        ar->ReadString();
        break;
    case LattixClipboardTag::String:
        ar->ReadString();
        break;
    case LattixClipboardTag::Date:
        if (!ar->ReadInt32()) {
            ar->ReadDouble();
            ar->ReadInt32();
        }
        ar->ReadString();
        break;
    case LattixClipboardTag::Rtf: {
        const std::uint32_t n = ar->ReadUInt32();
        for (std::uint32_t i = 0; i < n; ++i)
            ar->ReadByte();
        ar->ReadString();
        ar->ReadInt32();
        ar->ReadInt32();
        break;
    }
    case LattixClipboardTag::Skip: {
        const std::uint32_t n = ar->ReadUInt32();
        for (std::uint32_t i = 0; i < n; ++i)
            ar->ReadByte();
        break;
    }
    default:
        break;
    }
}

int LattixData::ClipboardNextCellRead()
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    if (!IsClipboardDone())
        ClipboardSkipCell();
    SetArg(10, 0);
    if (GetClipboardType() == clipText) {
        if (GetArg(9) != '\t')
            return 0;
        SetArg(9, static_cast<unsigned char>(ar->AtEnd() ? '\0' : ar->ReadByte()));
        return 1;
    }
    if (GetArg(9) == LattixClipboardTag::End || GetArg(9) == LattixClipboardTag::EndRow)
        return 0;
    const long tag = ClipboardReadTag();
    return tag != LattixClipboardTag::End && tag != LattixClipboardTag::EndRow;
}

int LattixData::ClipboardNextRowRead()
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    if (GetClipboardType() == clipText) {
        auto next
            = [ar]() { return static_cast<unsigned char>(ar->AtEnd() ? '\0' : ar->ReadByte()); };
        while (GetArg(9) != 0 && GetArg(9) != '\r' && GetArg(9) != '\n')
            SetArg(9, next());
        if (GetArg(9) == '\r')
            SetArg(9, next());
        if (GetArg(9) == '\n')
            SetArg(9, next());
        SetArg(10, 0);
        return GetArg(9) != 0;
    }
    while (ClipboardNextCellRead())
        ;
    if (GetArg(9) == LattixClipboardTag::EndRow)
        ClipboardReadTag();
    SetArg(10, 0);
    return GetArg(9) != LattixClipboardTag::End;
}

namespace {

QString ReadTextCell(LattixData& data, LattixClipboardArchive* ar)
{
    QByteArray bytes;
    while (data.GetArg(9) != 0 && data.GetArg(9) != '\t' && data.GetArg(9) != '\r'
        && data.GetArg(9) != '\n') {
        bytes.append(static_cast<char>(data.GetArg(9)));
        data.SetArg(9, static_cast<unsigned char>(ar->AtEnd() ? '\0' : ar->ReadByte()));
    }
    data.SetArg(10, 1);
    return DFromAnsi(bytes);
}

// A double truncated toward zero through a 64-bit integer, keeping the low 32
// bits; a value that no 64-bit integer holds gives nothing.
bool TruncateToLong(double number, long& value)
{
    if (!std::isfinite(number) || std::fabs(number) >= 9.2233720368547758e18) {
        value = 0;
        return false;
    }
    value
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
    return true;
}

bool ParseLong(const QString& text, long& value)
{
    bool ok = false;
    // Cell integers are 32-bit, as in the stored forms.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    ok = ok && number >= INT32_MIN && number <= INT32_MAX;
    value = ok ? static_cast<long>(number) : 0;
    return ok;
}

} // namespace

int LattixData::ClipboardRead(QString& text)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    text.clear();
    if (GetClipboardType() == clipXML) {
        text = XmlText(*this);
        SetArg(10, 1);
        SetNull(text.isEmpty());
        return 1;
    }
    if (GetClipboardType() == clipText) {
        text = ReadTextCell(*this, ar);
    } else {
        switch (GetArg(9)) {
        case LattixClipboardTag::String:
            text = ar->ReadString();
            break;
        case LattixClipboardTag::Long:
            if (!ar->ReadInt32())
                text = QString::number(ar->ReadInt32());
            break;
        case LattixClipboardTag::ULong:
            if (!ar->ReadInt32())
                text = QString::number(ar->ReadUInt32());
            break;
        case LattixClipboardTag::Double: {
            if (!ar->ReadInt32())
                text = QString::number(ar->ReadDouble(), 'g', 15);
            ar->ReadString();
            break;
        }
        case LattixClipboardTag::Rtf: {
            // The rich-text cell's plain text.
            const std::uint32_t n = ar->ReadUInt32();
            if (n > static_cast<std::uint64_t>(ar->GetData().size() - ar->GetPosition()))
                throw DArchiveException(DArchiveException::badData);
            for (std::uint32_t i = 0; i < n; ++i)
                ar->ReadByte();
            text = ar->ReadString();
            ar->ReadUInt32();
            ar->ReadInt32();
            break;
        }
        default:
            SetNull(1);
            return 0;
        }
        SetArg(10, 1);
    }
    SetNull(text.isEmpty());
    return 1;
}

int LattixData::ClipboardRead(long& value)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    value = 0;
    if (GetClipboardType() == clipBinary && GetArg(9) == LattixClipboardTag::Long) {
        const bool null = ar->ReadInt32() != 0;
        if (!null)
            value = ar->ReadInt32();
        SetArg(10, 1);
        SetNull(null);
        return 1;
    }
    if (GetClipboardType() == clipBinary && GetArg(9) == LattixClipboardTag::Double) {
        QString format;
        double number = 0;
        ClipboardRead(number, format);
        if (!TruncateToLong(number, value))
            SetNull(1);
        return 1;
    }
    QString text;
    if (!ClipboardRead(text))
        return 0;
    if (text.trimmed().isEmpty() || !ParseLong(text, value)) {
        value = 0;
        SetNull(1);
    } else {
        SetNull(0);
    }
    return 1;
}

int LattixData::ClipboardRead(unsigned long& value)
{
    long signedValue = 0;
    if (GetClipboardType() == clipBinary && GetArg(9) == LattixClipboardTag::ULong) {
        LattixClipboardArchive* ar = GetClipboardArchive();
        const bool null = ar->ReadInt32() != 0;
        value = null ? 0 : ar->ReadUInt32();
        SetArg(10, 1);
        SetNull(null);
        return 1;
    }
    const int ok = ClipboardRead(signedValue);
    value = static_cast<unsigned long>(static_cast<std::uint32_t>(signedValue));
    return ok;
}

int LattixData::ClipboardRead(double& value, QString& format)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    value = 0;
    if (GetClipboardType() == clipXML) {
        // The XML form writes numbers with the decimal point.
        bool ok = false;
        const QString text = XmlText(*this).trimmed();
        value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            value = 0;
        const DXMLNodePtr* cell = GetClipboardCell();
        QString cellFormat;
        if (cell && *cell && DXMLGetAttrib(*cell, "format", cellFormat))
            format = cellFormat;
        SetArg(10, 1);
        SetNull(!ok || text.isEmpty());
        return 1;
    }
    if (GetClipboardType() == clipBinary) {
        switch (GetArg(9)) {
        case LattixClipboardTag::Double: {
            const bool null = ar->ReadInt32() != 0;
            if (!null)
                value = ar->ReadDouble();
            format = ar->ReadString();
            SetArg(10, 1);
            SetNull(null);
            return 1;
        }
        case LattixClipboardTag::Long: {
            long number = 0;
            ClipboardRead(number);
            value = static_cast<double>(number);
            return 1;
        }
        case LattixClipboardTag::ULong: {
            unsigned long number = 0;
            ClipboardRead(number);
            value = static_cast<double>(number);
            return 1;
        }
        default:
            break;
        }
    }
    QString text;
    if (!ClipboardRead(text))
        return 0;
    bool ok = false;
    const QString trimmed = text.trimmed();
    value = trimmed.toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    if (!ok) {
        value = 0;
        SetNull(1);
    } else {
        SetNull(0);
    }
    return 1;
}

// ---- Dates
// ---------------------------------------------------------------------------------------- The
// binary cell: tag 6, the null flag, when not null the day number and its status (the stored form
// of a date), then the date format.

void LattixData::ClipboardWrite(const CDate& date, const QString& format)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    const bool null = IsNull() || date.IsNull();
    switch (GetClipboardType()) {
    case clipText:
    case clipRTF:
        if (!null) {
            QString text;
            DDateEdit(date, format, text);
            ar->WriteChars(text);
        }
        break;
    case clipBinary:
        ar->WriteInt32(LattixClipboardTag::Date);
        ar->WriteInt32(null ? 1 : 0);
        if (!null) {
            ar->WriteDouble(date.m_dt);
            ar->WriteInt32(static_cast<std::int32_t>(date.GetStatus()));
        }
        ar->WriteString(format);
        break;
    case clipXML:
        if (!null)
            XmlCell(*this, LattixClipboardTag::Date, QString::number(date.m_dt, 'G', 15), format);
        break;
    default:
        break;
    }
}

int LattixData::ClipboardRead(CDate& date, QString& format, int formatLength)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    date = CDate();
    auto takeFormat = [&](const QString& read) {
        if (formatLength < 0)
            format = read;
        else if (formatLength > 0)
            format = read.left(formatLength);
    };
    if (GetClipboardType() == clipXML) {
        // The day number written by the XML form; anything else is no date.
        const DXMLNodePtr* cell = GetClipboardCell();
        QString type;
        if (cell && *cell)
            DXMLGetAttrib(*cell, "type", type);
        bool ok = false;
        const double day = XmlText(*this).trimmed().toDouble(&ok);
        if (ok && std::isfinite(day) && type == LattixClipboardTypeName(LattixClipboardTag::Date)) {
            CDate read(day, CDate::valid);
            if (read.IsValid())
                date = read;
        }
        QString cellFormat;
        if (cell && *cell && DXMLGetAttrib(*cell, "format", cellFormat))
            takeFormat(cellFormat);
        SetArg(10, 1);
        SetNull(date.IsNull());
        return 1;
    }
    if (GetClipboardType() == clipBinary) {
        switch (GetArg(9)) {
        case LattixClipboardTag::Date: {
            const bool null = ar->ReadInt32() != 0;
            if (!null) {
                const double day = ar->ReadDouble();
                const std::int32_t status = ar->ReadInt32();
                // Outside data: only a finite day with a valid status is a date.
                if (std::isfinite(day) && status == CDate::valid)
                    date = CDate(day, CDate::valid);
            }
            takeFormat(ar->ReadString());
            SetArg(10, 1);
            SetNull(date.IsNull());
            return 1;
        }
        case LattixClipboardTag::String:
        case LattixClipboardTag::Rtf:
            break;
        case LattixClipboardTag::Long:
        case LattixClipboardTag::ULong:
        case LattixClipboardTag::Double:
            ClipboardSkipCell();
            SetArg(10, 1);
            SetNull(1);
            return 1;
        default:
            SetNull(1);
            return 0;
        }
    }
    QString text;
    if (!ClipboardRead(text))
        return 0;
    text = text.trimmed();
    CDate read;
    if (!text.isEmpty() && DDateEdit(text, format.isEmpty() ? DDateShort() : format, read))
        date = read;
    SetNull(date.IsNull());
    return 1;
}

// ---- Rich-text cells --------------------------------------------------------------------------
// The value travels as RTF bytes with its plain text; a reader whose limits
// keep more of the text than the writer's did makes the text again from the
// bytes.

namespace {

// The bytes of a rich-text cell as read from outside: compacted for storage
// when they can be, as they are otherwise.
void CompactRtf(DByteBuffer& rtf)
{
    try {
        rtf.Compress();
    } catch (const DException&) {
        // An uncompressed value is a stored form too.
    }
}

QByteArray ReadBytes(LattixClipboardArchive* ar)
{
    const std::uint32_t n = ar->ReadUInt32();
    if (n > static_cast<std::uint64_t>(ar->GetData().size() - ar->GetPosition()))
        throw DArchiveException(DArchiveException::badData);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(n));
    for (std::uint32_t i = 0; i < n; ++i)
        bytes.append(ar->ReadByte());
    return bytes;
}

} // namespace

void LattixData::ClipboardWrite(
    const DByteBuffer& rtf, const QString& text, unsigned max, int multiLine)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    switch (GetClipboardType()) {
    case clipText:
        ar->WriteChars(SingleLineCell(text));
        break;
    case clipBinary:
        ar->WriteInt32(LattixClipboardTag::Rtf);
        ar->WriteUInt32(rtf.GetSize());
        for (unsigned i = 0; i < rtf.GetSize(); ++i)
            ar->WriteByte(static_cast<char>(rtf.GetData()[i]));
        ar->WriteString(text);
        ar->WriteUInt32(max);
        ar->WriteInt32(multiLine);
        break;
    case clipXML: {
        const DXMLNodePtr* cell = GetClipboardCell();
        if (!cell || !*cell || IsNull())
            break;
        XmlCell(*this, LattixClipboardTag::Rtf, text);
        DXMLNodePtr bytes = DXMLCreate(*cell, "rtf");
        DXMLSetValue(bytes, rtf.GetHexString());
        break;
    }
    default:
        break;
    }
}

int LattixData::ClipboardRead(DByteBuffer& rtf, QString& text, unsigned max, int multiLine)
{
    LattixClipboardArchive* ar = GetClipboardArchive();
    rtf.RemoveAll();
    text.clear();
    if (GetClipboardType() == clipBinary && GetArg(9) == LattixClipboardTag::Rtf) {
        const QByteArray bytes = ReadBytes(ar);
        rtf.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
        text = ar->ReadString();
        const unsigned storedMax = ar->ReadUInt32();
        const int storedMultiLine = ar->ReadInt32();
        SetArg(10, 1);
        if (storedMax < max || (!storedMultiLine && multiLine))
            text = ScribaRtfToText(rtf, max, multiLine);
        else
            DLimitString(text, max, multiLine);
        SetNull(rtf.IsEmpty());
        return 1;
    }
    if (GetClipboardType() == clipXML) {
        const DXMLNodePtr* cell = GetClipboardCell();
        if (!cell || !*cell)
            return 0;
        text = XmlText(*this);
        QString hex;
        if (DXMLGetValue(*cell, "rtf", hex)) {
            if (!rtf.SetHexString(hex.trimmed())) {
                rtf.RemoveAll();
                text.clear();
            }
        } else {
            const QByteArray bytes = text.toUtf8();
            rtf.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
        }
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        SetArg(10, 1);
    } else {
        // Text, or a cell of another type: its text is the value.
        if (!ClipboardRead(text))
            return 0;
        const QByteArray bytes = text.toUtf8();
        rtf.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
    }
    CompactRtf(rtf);
    DLimitString(text, max, multiLine);
    SetNull(rtf.IsEmpty());
    return 1;
}
