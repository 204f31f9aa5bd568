#include <folion/DPPhysicalFile.h>
#include <folion/Folion.h>

#include <kernix/DException.h>

#include <QDir>

DPPhysicalFile::DPPhysicalFile() = default;

DPPhysicalFile::~DPPhysicalFile()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot report: the file is gone either way.
    }
}

void DPPhysicalFile::Open(const QString& prefix)
{
    Close();
    // QTemporaryFile creates the file with owner-only permissions (0600) and a
    // unique name, so another user can neither read the print nor plant the file.
    auto file = std::make_unique<QTemporaryFile>(
        QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX.tmp"));
    file->setAutoRemove(true);
    if (!file->open())
        throw DGenericException(FolionLoadString(15305));
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::lock_guard<std::mutex> guard(m_lock);
    m_file = std::move(file);
}

void DPPhysicalFile::Close()
{
    std::unique_ptr<QTemporaryFile> file;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        file = std::move(m_file);
    }
    if (file) {
        file->close();
        file->remove();
    }
}

QString DPPhysicalFile::GetFilePath() const
{
    return m_file ? m_file->fileName() : QString();
}

qint64 DPPhysicalFile::GetLength()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_file ? m_file->size() : 0;
}

qint64 DPPhysicalFile::ReadAt(qint64 position, char* data, qint64 size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file || !m_file->seek(position))
        return -1;
    return m_file->read(data, size);
}

qint64 DPPhysicalFile::WriteAt(qint64 position, const char* data, qint64 size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file || !m_file->seek(position))
        return -1;
    const qint64 written = m_file->write(data, size);
    m_file->flush();
    return written;
}

DPLogicalFile::DPLogicalFile() = default;

DPLogicalFile::~DPLogicalFile() = default;

DPLogicalFile* DPLogicalFile::Open(DPPhysicalFile* physical, OpenMode mode)
{
    m_pPhysical = physical;
    QIODevice::open(mode | QIODevice::Unbuffered);
    return this;
}

void DPLogicalFile::close()
{
    QIODevice::close();
    m_pPhysical = nullptr;
}

qint64 DPLogicalFile::size() const
{
    return m_pPhysical ? m_pPhysical->GetLength() : 0;
}

qint64 DPLogicalFile::readData(char* data, qint64 maxSize)
{
    if (!m_pPhysical)
        return -1;
    return m_pPhysical->ReadAt(pos(), data, maxSize);
}

qint64 DPLogicalFile::writeData(const char* data, qint64 size)
{
    if (!m_pPhysical)
        return -1;
    return m_pPhysical->WriteAt(pos(), data, size);
}
