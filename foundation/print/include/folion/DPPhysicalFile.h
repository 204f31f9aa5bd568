#pragma once

// The temporary files of a print run. One physical file on disk is shared by a
// writing side and a reading side that run on different threads; each side is a
// logical file with its own position, and the physical file's lock makes each
// seek-and-transfer atomic against the other side.
//
// The physical file is created in the system's temporary folder with a name
// prefix, private to the user (mode 0600), and deleted when closed.

#include <folion/folion_export.h>

#include <QIODevice>
#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <mutex>

class FOLION_EXPORT DPPhysicalFile
{
public:
    DPPhysicalFile();
    ~DPPhysicalFile();
    DPPhysicalFile(const DPPhysicalFile&) = delete;
    DPPhysicalFile& operator=(const DPPhysicalFile&) = delete;

    // Closes what it holds and creates a new file; throws DGenericException when
    // the file cannot be created.
    void Open(const QString& prefix);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    QString GetFilePath() const;
    qint64 GetLength();

    qint64 ReadAt(qint64 position, char* data, qint64 size);
    qint64 WriteAt(qint64 position, const char* data, qint64 size);

private:
    std::unique_ptr<QTemporaryFile> m_file;
    std::mutex m_lock;
};

// A view of a physical file with its own position.
class FOLION_EXPORT DPLogicalFile : public QIODevice
{
public:
    DPLogicalFile();
    ~DPLogicalFile() override;

    DPLogicalFile* Open(DPPhysicalFile* physical, OpenMode mode);
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    DPPhysicalFile* m_pPhysical = nullptr;
};
