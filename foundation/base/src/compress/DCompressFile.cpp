#include <kernix/DCompressFile.h>

#include <kernix/DCodePage.h>

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <memory>

// Both directions stream through two fixed blocks, so files of any size pass
// without being held in memory, and a damaged container can make the reader do no
// more than read its own bytes: every length is checked against the file's size
// before it is used.

const unsigned char DCompressFile::m_nCurVersion = 2;

namespace {

constexpr qint64 kBlock = 2048000;
constexpr qint64 kHeaderSize = 16;
constexpr char kSignature[9] = {'~', 'D', '~', 'C', '~', 'C', '~', 'F', '\0'};

// The version of a container header, or 0 when the bytes are not one.
unsigned headerVersion(const unsigned char* header, qint64 size)
{
    if (size < kHeaderSize || std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return 0;
    return header[9];
}

bool readExactly(QIODevice& file, void* data, qint64 size)
{
    return file.read(static_cast<char*>(data), size) == size;
}

bool writeAll(QIODevice& file, const void* data, qint64 size)
{
    return size <= 0 || file.write(static_cast<const char*>(data), size) == size;
}

bool copyDevice(QIODevice& from, QIODevice& to)
{
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(block.data(), kBlock);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, block.constData(), got))
            return false;
    }
}

// The temporary working copy: a new unique file of the temporary folder.
QString createTempFile()
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("QuarvelXXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = file.fileName();
    file.close();
    return path;
}

bool writesTo(QIODevice::OpenMode flags)
{
    return flags.testFlag(QIODevice::WriteOnly);
}

// Whether opening the target with these flags keeps what it holds: reading, or
// writing together with reading or appending, without truncation.
bool keepsContent(QIODevice::OpenMode flags)
{
    if (flags.testFlag(QIODevice::Truncate))
        return false;
    if (!writesTo(flags))
        return true;
    return flags.testFlag(QIODevice::ReadOnly) || flags.testFlag(QIODevice::Append)
        || flags.testFlag(QIODevice::NewOnly);
}

} // namespace

DCompressFile::DCompressFile() = default;

DCompressFile::~DCompressFile()
{
    if (isOpen())
        QFile::close();
    RemoveTemp();
}

void DCompressFile::RemoveTemp()
{
    if (!m_strTemp.isEmpty() && QFile::exists(m_strTemp))
        QFile::remove(m_strTemp);
}

bool DCompressFile::Fail(const QString& fileName)
{
    if (isOpen())
        QFile::close();
    RemoveTemp();
    m_strTemp.clear();
    setErrorString(fileName);
    return false;
}

bool DCompressFile::Open(const QString& path, QIODevice::OpenMode flags)
{
    return Open(DGetCompressExport(), path, flags);
}

bool DCompressFile::Open(int compress, const QString& path, QIODevice::OpenMode flags)
{
    if (isOpen())
        QFile::close();
    RemoveTemp();
    m_strTemp.clear();
    m_nOpenFlags = flags;
    m_bCompressOnClose = compress != 0 && writesTo(flags);
    m_strTarget = path;
    m_strNota.clear();
    m_bSourceCompressed = false;

    const bool exists = QFile::exists(path);
    if (exists) {
        QFile source(path);
        if (source.open(QIODevice::ReadOnly))
            m_bSourceCompressed = IsContainer(source);
    }

    // Reading a plain file: the target itself.
    if (!m_bSourceCompressed && !writesTo(flags)) {
        setFileName(path);
        return QFile::open(flags);
    }
    if (!exists && flags.testFlag(QIODevice::ExistingOnly))
        return Fail(path);

    // Everything else goes through a working copy, so that the target changes only
    // when Close has the whole new file.
    m_strTemp = createTempFile();
    if (m_strTemp.isEmpty())
        return Fail(path);

    if (exists && keepsContent(flags)) {
        QFile source(path);
        QFile work(m_strTemp);
        if (!source.open(QIODevice::ReadOnly) || !work.open(QIODevice::WriteOnly))
            return Fail(path);
        const bool copied = m_bSourceCompressed ? ReadContainer(source, work, &m_strNota)
                                                : copyDevice(source, work);
        work.close();
        if (!copied || work.error() != QFileDevice::NoError)
            return Fail(path);
    }

    // The working copy already exists, so the caller's "new file only" flag would
    // refuse it.
    setFileName(m_strTemp);
    if (!QFile::open(flags & ~QIODevice::OpenMode(QIODevice::NewOnly | QIODevice::ExistingOnly)))
        return Fail(path);
    return true;
}

void DCompressFile::Close()
{
    if (isOpen())
        QFile::close();
    if (writesTo(m_nOpenFlags) && !m_strTemp.isEmpty()) {
        QFile work(m_strTemp);
        if (!work.open(QIODevice::ReadOnly)) {
            // Nothing can be written; the target stays as it was, and the caller
            // must not take the export for done.
            RemoveTemp();
            m_nOpenFlags = QIODevice::NotOpen;
            throw DFileException(DFileException::generic, m_strTemp);
        }
        QSaveFile target(m_strTarget);
        if (m_bCompressOnClose) {
            int result = 5;
            if (target.open(QIODevice::WriteOnly)) {
                result = WriteContainer(work, target, m_strNota);
                if (result == 0 && !target.commit())
                    result = 5;
            }
            if (result != 0) {
                target.cancelWriting();
                // The working copy stays, so nothing of the new content is lost yet.
                DCompressThrowException(result);
            }
        } else {
            const bool copied
                = target.open(QIODevice::WriteOnly) && copyDevice(work, target) && target.commit();
            if (!copied) {
                target.cancelWriting();
                throw DFileException(DFileException::writeFailed, m_strTarget);
            }
        }
        work.close();
    }
    m_nOpenFlags = QIODevice::NotOpen;
    if (!m_strTemp.isEmpty() && QFile::exists(m_strTemp) && !QFile::remove(m_strTemp))
        throw DFileException(DFileException::removeFailed, m_strTemp);
}

bool DCompressFile::IsContainer(QIODevice& file)
{
    unsigned char header[kHeaderSize];
    const qint64 start = file.pos();
    const qint64 got = file.read(reinterpret_cast<char*>(header), kHeaderSize);
    file.seek(start);
    const unsigned version = headerVersion(header, got);
    return version != 0 && version <= m_nCurVersion;
}

bool DCompressFile::ReadContainer(QIODevice& container, QIODevice& content, QString* note)
{
    if (note)
        note->clear();
    if (container.isSequential())
        return false;
    const qint64 start = container.pos();
    const qint64 size = container.size() - start;
    unsigned char header[kHeaderSize];
    if (size <= kHeaderSize || !readExactly(container, header, kHeaderSize))
        return false;
    const unsigned version = headerVersion(header, kHeaderSize);
    qint64 streamStart = kHeaderSize;
    if (version == 2) {
        quint32 le = 0;
        if (size < kHeaderSize + 4 || !readExactly(container, &le, 4))
            return false;
        const qint64 noteLength = qFromLittleEndian(le);
        streamStart = kHeaderSize + 4 + noteLength;
        if (streamStart + 4 > size)
            return false;
        QByteArray text(noteLength, Qt::Uninitialized);
        if (!readExactly(container, text.data(), noteLength))
            return false;
        if (note)
            *note = DFromAnsi(text);
    } else if (version != 1) {
        return false;
    }
    const qint64 streamLength = size - streamStart - 4;
    if (streamLength <= 0)
        return false;

    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);
    auto in = std::make_unique<unsigned char[]>(kBlock);
    auto out = std::make_unique<unsigned char[]>(kBlock);
    uLong crc = crc32(0L, Z_NULL, 0);
    int result = Z_OK;
    for (qint64 left = streamLength; left > 0 && result != Z_STREAM_END;) {
        const qint64 piece = std::min(left, kBlock);
        if (!readExactly(container, in.get(), piece))
            return false;
        left -= piece;
        zs.next_in = in.get();
        zs.avail_in = uInt(piece);
        do {
            zs.next_out = out.get();
            zs.avail_out = uInt(kBlock);
            result = inflate(&zs, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            if (result == Z_NEED_DICT || result == Z_STREAM_ERROR || result == Z_DATA_ERROR
                || result == Z_MEM_ERROR)
                return false;
            const uInt produced = uInt(kBlock) - zs.avail_out;
            if (produced > 0) {
                crc = crc32(crc, out.get(), produced);
                if (!writeAll(content, out.get(), produced))
                    return false;
            }
            // Z_BUF_ERROR: no progress was possible with what is left of this piece.
        } while (zs.avail_out == 0 && result != Z_STREAM_END);
        // Bytes after the end of the stream mean the file is not what it claims.
        if (result == Z_STREAM_END && (zs.avail_in != 0 || left != 0))
            return false;
    }
    if (result != Z_STREAM_END)
        return false;
    quint32 stored = 0;
    if (!readExactly(container, &stored, 4))
        return false;
    return qFromLittleEndian(stored) == quint32(crc);
}

int DCompressFile::WriteContainer(QIODevice& content, QIODevice& container, const QString& note)
{
    const QByteArray noteBytes = DToAnsi(note);
    unsigned char header[kHeaderSize + 4] = {};
    std::memcpy(header, kSignature, sizeof kSignature);
    header[9] = m_nCurVersion;
    const qint64 length = content.size() - content.pos();
    qToLittleEndian(quint32(quint64(std::max<qint64>(length, 0)) & 0xFFFFFFFFu), header + 12);
    qToLittleEndian(quint32(noteBytes.size()), header + 16);
    if (!writeAll(container, header, sizeof header)
        || !writeAll(container, noteBytes.constData(), noteBytes.size()))
        return 5;

    z_stream zs {};
    const int init = deflateInit(&zs, DGetCompressLevel());
    if (init != Z_OK)
        return init == Z_MEM_ERROR ? 2 : init == Z_STREAM_ERROR ? 4 : 6;
    auto in = std::make_unique<unsigned char[]>(kBlock);
    auto out = std::make_unique<unsigned char[]>(kBlock);
    uLong crc = crc32(0L, Z_NULL, 0);
    int failure = 0;
    bool finished = false;
    while (!finished && failure == 0) {
        const qint64 got = content.read(reinterpret_cast<char*>(in.get()), kBlock);
        if (got < 0) {
            failure = 6;
            break;
        }
        const int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        crc = crc32(crc, in.get(), uInt(got));
        zs.next_in = in.get();
        zs.avail_in = uInt(got);
        int result = Z_OK;
        do {
            zs.next_out = out.get();
            zs.avail_out = uInt(kBlock);
            result = deflate(&zs, flush);
            if (result == Z_STREAM_ERROR) {
                failure = 6;
                break;
            }
            if (!writeAll(container, out.get(), qint64(kBlock) - zs.avail_out)) {
                failure = 5;
                break;
            }
        } while (zs.avail_out == 0);
        finished = flush == Z_FINISH && result == Z_STREAM_END;
    }
    const int end = deflateEnd(&zs);
    if (failure != 0)
        return failure;
    if (end != Z_OK)
        return end == Z_MEM_ERROR ? 2 : end == Z_BUF_ERROR ? 3 : 6;
    quint32 le = qToLittleEndian(quint32(crc));
    return writeAll(container, &le, 4) ? 0 : 5;
}
