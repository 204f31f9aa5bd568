#pragma once

// The binary stream of export files, clipboard data and stored blobs: a QDataStream
// over a device, used in one direction only (storing or loading), with every value
// in the suite's stored encoding rather than Qt's own:
//
// - all numbers little-endian; char and 8-bit values 1 byte, 16-bit values 2 bytes,
//   int, long, unsigned and colours 4 bytes (a long that does not fit in 32 bits
//   cannot be stored and raises), 64-bit values 8 bytes, float 4 and double 8 bytes
//   IEEE;
// - a text is code page 1252 bytes behind a length prefix: one byte when the length
//   is below 255; otherwise 0xFF and a 16-bit length when it is below 65534;
//   otherwise 0xFF, 0xFFFF and a 32-bit length;
// - a session is a 32-bit length L followed by L bytes, so a reader can skip what it
//   does not know: BeginSession writes a zero length, EndSession patches it;
// - an embedded file or view state is a 32-bit length followed by its bytes;
// - a version record is the writer's current version as 1 or 4 bytes, checked by
//   the reader against its accepted range.
//
// Reading past the end, or reading a storing archive and writing a loading one,
// raises DArchiveException; a text or length that cannot fit in what is left of the
// device is refused before anything is allocated for it. Qt's own stream operators
// for texts, byte arrays and bools would write Qt's layouts, so the ones that could be
// picked by mistake are deleted here; code that holds the stream as a plain
// QDataStream& must go through the suite's own operators (DByteBuffer, DExist, DState).

#include <kernix/kernix_export.h>

#include <QDataStream>
#include <QString>
#include <QUuid>

class DState;
class QIODevice;

class KERNIX_EXPORT DArchive : public QDataStream
{
public:
    enum Mode {
        store = 0,
        load = 1,
    };

    // The device must be open for the direction of the mode; the archive does not
    // own it.
    DArchive(QIODevice* file, Mode mode);
    ~DArchive();

    DArchive(const DArchive&) = delete;
    DArchive& operator=(const DArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    QIODevice* GetFile() const { return device(); }
    void Flush();

    // Raw bytes. Read gives what is there (fewer bytes at the end of the stream);
    // ReadExact raises when the stream ends first.
    qint64 Read(void* data, qint64 size);
    void ReadExact(void* data, qint64 size);
    void Write(const void* data, qint64 size);

    DArchive& operator<<(char value);
    DArchive& operator<<(qint8 value);
    DArchive& operator<<(quint8 value);
    DArchive& operator<<(qint16 value);
    DArchive& operator<<(quint16 value);
    DArchive& operator<<(qint32 value);
    DArchive& operator<<(quint32 value);
    DArchive& operator<<(long value);
    DArchive& operator<<(unsigned long value);
    DArchive& operator<<(qint64 value);
    DArchive& operator<<(quint64 value);
    DArchive& operator<<(float value);
    DArchive& operator<<(double value);
    DArchive& operator<<(const QString& text);
    DArchive& operator<<(const char* text);
    DArchive& operator<<(const QUuid& guid);
    DArchive& operator<<(bool) = delete;
    DArchive& operator<<(const QByteArray&) = delete;

    DArchive& operator>>(char& value);
    DArchive& operator>>(qint8& value);
    DArchive& operator>>(quint8& value);
    DArchive& operator>>(qint16& value);
    DArchive& operator>>(quint16& value);
    DArchive& operator>>(qint32& value);
    DArchive& operator>>(quint32& value);
    DArchive& operator>>(long& value);
    DArchive& operator>>(unsigned long& value);
    DArchive& operator>>(qint64& value);
    DArchive& operator>>(quint64& value);
    DArchive& operator>>(float& value);
    DArchive& operator>>(double& value);
    DArchive& operator>>(QString& text);
    DArchive& operator>>(QUuid& guid);
    DArchive& operator>>(bool&) = delete;
    DArchive& operator>>(QByteArray&) = delete;

    // Texts alone, for code that builds its own records.
    void WriteString(const QString& text);
    QString ReadString();

    // Storing: starts a session and returns its position; EndSession with that
    // position writes the session's length (nothing for an empty session).
    long BeginSession();
    void EndSession(long position);
    // Loading: the length of the session that starts here (0 or a partial value
    // when the stream ends early), and skipping that many bytes.
    long ReadSession();
    void SkipSession(long length);

    // The position in the stream, counted from the start of the device.
    long SavePosition() const;
    // Loading: continues reading at a saved position.
    void RestorePosition(long position);

    // A whole file (from its current position; callers pass it rewound) or view
    // state as a 32-bit length and its bytes; loading writes the embedded bytes into
    // the file at its current position. Loading reads what is there.
    void SaveFile(QIODevice* file);
    void LoadFile(QIODevice* file);
    void SaveState(DState& state);
    void LoadState(DState& state);

    // Version records: see DSerializeVersion.
    void SerializeVersion(
        quint8& version, quint8 lowest, quint8 current, const QString& message = QString());
    void SerializeVersion(
        unsigned& version, unsigned lowest, unsigned current, const QString& message = QString());

private:
    void CheckStoring() const;
    void CheckLoading() const;
    template <typename T> DArchive& WriteValue(T value);
    template <typename T> T ReadValue();

    Mode m_mode;
};

// Storing writes current (the caller's variable is not changed); loading reads the
// version into the variable and raises DGenericException with the message, or with
// "Versione sconosciuta" when the message is null, when it is below lowest or above
// current. The archive stays just after the version bytes.
KERNIX_EXPORT void DSerializeVersion(
    DArchive& ar, quint8& version, quint8 lowest, quint8 current, const QString& message = {});
KERNIX_EXPORT void DSerializeVersion(DArchive& ar, unsigned& version, unsigned lowest,
    unsigned current, const QString& message = {});
