#pragma once

// The byte stream of one clipboard or drag exchange of grid cells, in the
// stored layout of the grid's exchange forms: little-endian integers, texts in
// code page 1252 with the length prefix of the stored strings (one byte below
// 255; else 0xFF and two bytes below 0xFFFF; else 0xFF 0xFFFF and four bytes).
// The text form is the same stream of characters: cells separated by TAB, rows
// by CR LF, the whole ended by a NUL.
//
// Reading past the end, or a length that the data cannot hold, raises the
// foundation's archive exception: clipboard data is outside input.

#include <lattix/lattix_export.h>

#include <QByteArray>
#include <QString>

#include <cstdint>

class LATTIX_EXPORT LattixClipboardArchive
{
public:
    LattixClipboardArchive();
    explicit LattixClipboardArchive(QByteArray data);

    bool IsStoring() const { return m_bStoring; }
    const QByteArray& GetData() const { return m_data; }
    qsizetype GetPosition() const { return m_nPos; }

    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteDouble(double value);
    void WriteString(const QString& text);
    void WriteChars(const QString& text);
    void WriteByte(char byte);

    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    double ReadDouble();
    QString ReadString();
    char ReadByte();
    bool AtEnd() const { return m_nPos >= m_data.size(); }

private:
    void Need(qsizetype bytes) const;

    QByteArray m_data;
    qsizetype m_nPos = 0;
    bool m_bStoring;
};

// Cell type tags of the binary and XML forms.
namespace LattixClipboardTag {
enum : long {
    End = 0,
    EndRow = 1,
    Long = 2,
    ULong = 3,
    Double = 4,
    String = 5,
    Date = 6,
    Rtf = 7,
    Skip = 8
};
}

// The text of the tag names the XML form uses ("long", "string", ...).
LATTIX_EXPORT QString LattixClipboardTypeName(long tag);
