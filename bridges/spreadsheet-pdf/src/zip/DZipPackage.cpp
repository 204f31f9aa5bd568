// minizip reads and writes through a table of file functions; the table here works
// on a byte array, so the container never touches the file system.

#include "DZipPackage.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>

namespace {

struct MemoryFile
{
    QByteArray* bytes = nullptr;
    qint64 pos = 0;
};

voidpf OpenMemory(voidpf opaque, const char*, int)
{
    auto* file = new MemoryFile;
    file->bytes = static_cast<QByteArray*>(opaque);
    return file;
}

uLong ReadMemory(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    const qint64 left = file->bytes->size() - file->pos;
    const qint64 n = qBound<qint64>(0, qint64(size), left);
    if (n > 0)
        std::memcpy(buf, file->bytes->constData() + file->pos, size_t(n));
    file->pos += n;
    return uLong(n);
}

uLong WriteMemory(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    const qint64 end = file->pos + qint64(size);
    if (end > file->bytes->size())
        file->bytes->resize(end);
    std::memcpy(file->bytes->data() + file->pos, buf, size);
    file->pos = end;
    return size;
}

long TellMemory(voidpf, voidpf stream)
{
    return long(static_cast<MemoryFile*>(stream)->pos);
}

long SeekMemory(voidpf, voidpf stream, uLong offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = file->bytes->size();
        break;
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    default:
        return -1;
    }
    const qint64 pos = base + qint64(offset);
    if (pos < 0 || pos > file->bytes->size())
        return -1;
    file->pos = pos;
    return 0;
}

int CloseMemory(voidpf, voidpf stream)
{
    delete static_cast<MemoryFile*>(stream);
    return 0;
}

int ErrorMemory(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc_def MemoryFunctions(QByteArray* bytes)
{
    zlib_filefunc_def functions {};
    functions.zopen_file = OpenMemory;
    functions.zread_file = ReadMemory;
    functions.zwrite_file = WriteMemory;
    functions.ztell_file = TellMemory;
    functions.zseek_file = SeekMemory;
    functions.zclose_file = CloseMemory;
    functions.zerror_file = ErrorMemory;
    functions.opaque = bytes;
    return functions;
}

} // namespace

bool DZipIsSafeName(const QString& name)
{
    if (name.isEmpty() || name.size() > 1024 || name.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar ch : name)
        if (ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch == QLatin1Char(':'))
            return false;
    const QStringList segments = name.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        // A folder entry ends in "/", leaving an empty last segment.
        if (segment.isEmpty() && i + 1 < segments.size())
            return false;
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

struct DZipReader::Data
{
    ~Data()
    {
        if (file)
            unzClose(file);
    }
    QByteArray bytes;
    unzFile file = nullptr;
};

DZipReader::DZipReader() = default;
DZipReader::~DZipReader() = default;

bool DZipReader::Open(const QByteArray& bytes)
{
    m_data = std::make_unique<Data>();
    m_names.clear();
    m_sizes.clear();
    m_data->bytes = bytes;
    zlib_filefunc_def functions = MemoryFunctions(&m_data->bytes);
    m_data->file = unzOpen2("package", &functions);
    if (!m_data->file)
        return false;
    unz_global_info global {};
    if (unzGetGlobalInfo(m_data->file, &global) != UNZ_OK
        || global.number_entry > uLong(kMaxEntries))
        return false;
    qint64 total = 0;
    int status = unzGoToFirstFile(m_data->file);
    if (global.number_entry == 0)
        return false;
    while (status == UNZ_OK) {
        unz_file_info info {};
        char name[1025];
        if (unzGetCurrentFileInfo(m_data->file, &info, name, sizeof(name), nullptr, 0, nullptr, 0)
                != UNZ_OK
            || info.size_filename >= sizeof(name))
            return false;
        const QString entry = QString::fromUtf8(name, qsizetype(info.size_filename));
        if (!DZipIsSafeName(entry) || m_sizes.contains(entry))
            return false;
        if ((info.flag & 1) != 0
            || (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
            return false;
        if (qint64(info.uncompressed_size) > kMaxEntryBytes)
            return false;
        total += qint64(info.uncompressed_size);
        if (total > kMaxTotalBytes || m_names.size() >= kMaxEntries)
            return false;
        m_names.append(entry);
        m_sizes.insert(entry, qint64(info.uncompressed_size));
        status = unzGoToNextFile(m_data->file);
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

bool DZipReader::Read(const QString& name, QByteArray& out)
{
    out.clear();
    if (!m_data || !m_data->file || !m_sizes.contains(name))
        return false;
    const QByteArray encoded = name.toUtf8();
    if (unzLocateFile(m_data->file, encoded.constData(), 1) != UNZ_OK)
        return false;
    if (unzOpenCurrentFile(m_data->file) != UNZ_OK)
        return false;
    const qint64 size = m_sizes.value(name);
    out.resize(size);
    qint64 done = 0;
    bool ok = true;
    while (done < size) {
        const int n = unzReadCurrentFile(
            m_data->file, out.data() + done, unsigned(qMin<qint64>(size - done, 1 << 20)));
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // More than the entry says it holds is a damaged package.
    char extra;
    if (ok && unzReadCurrentFile(m_data->file, &extra, 1) != 0)
        ok = false;
    if (unzCloseCurrentFile(m_data->file) != UNZ_OK)
        ok = false;
    if (!ok)
        out.clear();
    return ok;
}

struct DZipWriter::Data
{
    QByteArray bytes;
    zipFile file = nullptr;
};

DZipWriter::DZipWriter()
    : m_data(std::make_unique<Data>())
{
    zlib_filefunc_def functions = MemoryFunctions(&m_data->bytes);
    m_data->file = zipOpen2("package", APPEND_STATUS_CREATE, nullptr, &functions);
    m_failed = m_data->file == nullptr;
}

DZipWriter::~DZipWriter()
{
    if (m_data->file)
        zipClose(m_data->file, nullptr);
}

bool DZipWriter::Add(const QString& name, const QByteArray& bytes)
{
    if (m_failed)
        return false;
    zip_fileinfo info {};
    // 1 January 1980, the first day the format can hold: the same package bytes for
    // the same content.
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    const QByteArray encoded = name.toUtf8();
    if (zipOpenNewFileInZip(m_data->file, encoded.constData(), &info, nullptr, 0, nullptr, 0,
            nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
        != ZIP_OK) {
        m_failed = true;
        return false;
    }
    if (!bytes.isEmpty()
        && zipWriteInFileInZip(m_data->file, bytes.constData(), unsigned(bytes.size())) != ZIP_OK)
        m_failed = true;
    if (zipCloseFileInZip(m_data->file) != ZIP_OK)
        m_failed = true;
    return !m_failed;
}

QByteArray DZipWriter::Finish()
{
    if (!m_data->file)
        return QByteArray();
    const int status = zipClose(m_data->file, nullptr);
    m_data->file = nullptr;
    if (status != ZIP_OK || m_failed)
        return QByteArray();
    return m_data->bytes;
}
