#pragma once

// Compression: the compressed file of exports, the error raised when data cannot be
// compressed or expanded, and the two user settings that govern it (section
// "Program"): "Compress", the zlib level from 0 (none) to 9, and "CompressExport",
// whether export files are written compressed.
//
// DCompressFile is a file whose content is kept compressed on disk. While it is
// open the caller reads and writes an ordinary uncompressed working copy in the
// temporary folder: Open inflates an existing container into it, Close deflates it
// back into the target. The container (little-endian):
//
//   offset      size  content
//   0           9     "~D~C~C~F" and a zero byte
//   9           1     version: 2 when written; 1 and 2 are read
//   10          2     reserved, 0
//   12          4     length of the content, low 32 bits (not read)
//   16          4     version 2: note length N
//   20          N     version 2: note text (code page 1252), no terminating zero
//   16 / 20+N   ...   zlib stream of the content, up to 4 bytes before the end
//   end-4       4     CRC-32 of the content
//
// A file that is not a container (or has a later version) is an ordinary file and is
// read as it stands. Close never overwrites the target in place: the new file is
// written beside it and takes its name only once complete, so a failed or
// interrupted write leaves the old file whole. A failed Open leaves no working copy
// behind.

#include <kernix/DException.h>

#include <QDialog>
#include <QFile>
#include <QString>

class QWidget;
class QTabWidget;

class KERNIX_EXPORT DCompressException : public DException
{
public:
    // 1 none, 2 out of memory, 3 output buffer too small, 4 invalid level,
    // 5 corrupt data, 6 any other failure.
    explicit DCompressException(long code);
    ~DCompressException() override;

    long GetCode() const { return m_nCode; }

    // The message of the code; empty for codes without a text.
    QString GetErrorMessage() const override;

private:
    long m_nCode;
};

[[noreturn]] KERNIX_EXPORT void DCompressThrowException(long code);

// Reads both settings; a stored level outside 0..9 gives 8.
KERNIX_EXPORT void DInitCompress();

KERNIX_EXPORT short DGetCompressLevel();
KERNIX_EXPORT void DSetCompressLevel(short level);
KERNIX_EXPORT int DGetCompressExport();
KERNIX_EXPORT void DSetCompressExport(int compress);

class KERNIX_EXPORT DCompressFile : public QFile
{
public:
    // The version that Close writes and the highest one that Open reads.
    static const unsigned char m_nCurVersion;

    DCompressFile();
    // Removes the working copy; it does not write the target (call Close first).
    ~DCompressFile() override;

    // Open with the export-compression setting as the first argument.
    virtual bool Open(const QString& path, QIODevice::OpenMode flags);
    // compress: whether Close writes a container when the file is opened for
    // writing. False with the error text in errorString() when the target cannot be
    // read or the working copy cannot be made; a damaged container fails to open.
    virtual bool Open(int compress, const QString& path, QIODevice::OpenMode flags);
    // Closes and, for a file opened for writing, writes the target: a container, or
    // the plain content when compression is off. Failures raise DCompressException
    // or DFileException and leave the target as it was.
    virtual void Close();

    QString GetNota() const { return m_strNota; }
    void SetNota(const QString& nota) { m_strNota = nota; }

    const QString& GetTargetPath() const { return m_strTarget; }
    // The working copy; empty when the target itself is open.
    const QString& GetTempPath() const { return m_strTemp; }

    // Whether the device starts with a container header of a version this class
    // reads (the device's position is left at its start).
    static bool IsContainer(QIODevice& file);
    // The content of a container into content (from its current position), the
    // note into note. False for a damaged, truncated or foreign container.
    static bool ReadContainer(QIODevice& container, QIODevice& content, QString* note = nullptr);
    // A container of the content (read from its current position to its end) at
    // the compression level; 0 on success, otherwise the code of DCompressException.
    static int WriteContainer(QIODevice& content, QIODevice& container, const QString& note);

private:
    void RemoveTemp();
    bool Fail(const QString& fileName);

    QString m_strTarget;
    QString m_strTemp;
    bool m_bSourceCompressed = false;
    bool m_bCompressOnClose = false;
    QString m_strNota;
    QIODevice::OpenMode m_nOpenFlags = QIODevice::NotOpen;
};

// The compression dialog ("Compressione"): a slider for the level from "Nessuna" to
// "Massima" and the check box "Comprimi file di export". Shown as a dialog, or as a
// page of an options sheet, whose owner calls OnOK when the sheet is accepted.
class KERNIX_EXPORT DCompressLevel : public QDialog
{
public:
    explicit DCompressLevel(QWidget* parent = nullptr, bool page = true);
    ~DCompressLevel() override;

    bool IsPage() const { return m_bPage; }
    int GetLevelPosition() const;
    bool GetExportCompressed() const;
    void SetLevelPosition(int level);
    void SetExportCompressed(bool compressed);

    // Stores the level and the export setting.
    void OnOK();
    // The dialog's OK: OnOK, then closes.
    void accept() override;

private:
    class QSlider* m_pSlider = nullptr;
    class QCheckBox* m_pExport = nullptr;
    bool m_bPage;
};

// Shows the compression dialog; true when the user pressed OK.
KERNIX_EXPORT bool DCompressSelect(QWidget* parent = nullptr);
// Adds a compression page to an options sheet and returns it.
KERNIX_EXPORT DCompressLevel* DCompressSelect(QTabWidget* sheet);
