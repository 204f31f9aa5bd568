#include <kernix/DArchive.h>
#include <kernix/DCompressFile.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

namespace {

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

quint32 crcOf(const QByteArray& bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray zlibOf(const QByteArray& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
        reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()));
    out.truncate(qsizetype(size));
    return out;
}

// A container built by hand from the layout.
QByteArray container(const QByteArray& content, int version, const QByteArray& note = {})
{
    QByteArray bytes("~D~C~C~F", 8);
    bytes += '\0';
    bytes += char(version);
    bytes += QByteArray(2, '\0');
    bytes += le32(quint32(content.size()));
    if (version == 2)
        bytes += le32(quint32(note.size())) + note;
    return bytes + zlibOf(content) + le32(crcOf(content));
}

QStringList tempFiles()
{
    return QDir::temp().entryList({"Quarvel*"}, QDir::Files);
}

class CompressFile : public ::testing::Test
{
protected:
    // Each test has a temporary folder of its own, so the working copies it leaves
    // can be counted while other tests run beside it.
    void SetUp() override
    {
        hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        DSetCompressLevel(6);
        DSetCompressExport(1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(", ").toStdString();
        if (hadTmp)
            qputenv("TMPDIR", savedTmp);
        else
            qunsetenv("TMPDIR");
        DSetCompressLevel(8);
        DSetCompressExport(1);
    }

    QByteArray ReadThrough(const QString& path, QString* note = nullptr)
    {
        DCompressFile file;
        EXPECT_TRUE(file.Open(path, QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (note)
            *note = file.GetNota();
        file.Close();
        return bytes;
    }

    void WriteThrough(const QString& path, const QByteArray& content, int compress,
        QIODevice::OpenMode flags = QIODevice::WriteOnly, const QString& note = {})
    {
        DCompressFile file;
        ASSERT_TRUE(file.Open(compress, path, flags));
        file.SetNota(note);
        file.write(content);
        file.Close();
    }

    QTemporaryDir dir;
    QTemporaryDir tmp;
    QByteArray savedTmp;
    bool hadTmp = false;
};

} // namespace

TEST_F(CompressFile, WrittenContainerLayout)
{
    const QString path = dir.filePath("export.dat");
    const QByteArray content = QByteArray("Computo metrico ").repeated(1000);
    WriteThrough(path, content, 1, QIODevice::WriteOnly, "abc");
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes.left(20), QByteArray("~D~C~C~F\0\x02\0\0", 12) + le32(16000) + le32(3));
    EXPECT_EQ(bytes.mid(20, 3), "abc");
    EXPECT_EQ(bytes.right(4), le32(crcOf(content)));
    QByteArray plain(content.size(), '\0');
    uLongf size = uLongf(plain.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData() + 23), uLong(bytes.size() - 27)),
        Z_OK);
    EXPECT_EQ(plain, content);

    QString note;
    EXPECT_EQ(ReadThrough(path, &note), content);
    EXPECT_EQ(note, "abc");
    // Reading leaves the container unchanged.
    EXPECT_EQ(readAll(path), bytes);
}

TEST_F(CompressFile, ReadsHandBuiltContainers)
{
    const QString path = dir.filePath("in.dat");
    writeAll(path, container("hello world", 1));
    EXPECT_EQ(ReadThrough(path), "hello world");

    QString note;
    writeAll(path, container("contenuto", 2, "nota \xe8"));
    EXPECT_EQ(ReadThrough(path, &note), "contenuto");
    EXPECT_EQ(note, QString::fromUtf8("nota è"));

    // A later version is not ours: the file is read as it stands.
    const QByteArray later = container("x", 3);
    writeAll(path, later);
    EXPECT_EQ(ReadThrough(path), later);
}

TEST_F(CompressFile, DamagedContainersFailToOpen)
{
    const QByteArray good = container("some content here", 2, "n");
    QByteArray wrongCrc = good;
    wrongCrc[wrongCrc.size() - 1] = char(wrongCrc.back() ^ 1);
    QByteArray damaged = good;
    damaged[26] = char(damaged[26] ^ 0x55);
    QByteArray hugeNote = good;
    hugeNote.replace(16, 4, le32(0xFFFFFF00u));
    QByteArray trailing = container("abc", 1);
    trailing.insert(trailing.size() - 4, "zz");
    const QByteArray cases[] = {
        wrongCrc,
        damaged,
        hugeNote,
        good.left(good.size() - 6),
        good.left(21),
        QByteArray("~D~C~C~F\0\x01\0\0\0\0\0\0", 16) + le32(0),
        trailing,
    };
    const QString path = dir.filePath("bad.dat");
    for (const QByteArray& bytes : cases) {
        writeAll(path, bytes);
        DCompressFile file;
        EXPECT_FALSE(file.Open(path, QIODevice::ReadOnly)) << bytes.toHex().toStdString();
        EXPECT_EQ(file.errorString(), path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(readAll(path), bytes);
    }
}

TEST_F(CompressFile, ExportCompressionOffWritesPlainContent)
{
    const QString path = dir.filePath("plain.dat");
    DSetCompressExport(0);
    DCompressFile file;
    ASSERT_TRUE(file.Open(path, QIODevice::WriteOnly));
    file.write("plain bytes");
    file.Close();
    EXPECT_EQ(readAll(path), "plain bytes");
    EXPECT_EQ(ReadThrough(path), "plain bytes");
}

TEST_F(CompressFile, ConversionsOnWrite)
{
    const QString path = dir.filePath("conv.dat");
    // A plain file opened for writing without truncation starts from its content
    // and becomes a container.
    writeAll(path, "start");
    {
        DCompressFile file;
        ASSERT_TRUE(file.Open(1, path, QIODevice::ReadWrite));
        EXPECT_EQ(file.readAll(), "start");
        file.write("+more");
        file.Close();
    }
    EXPECT_TRUE(readAll(path).startsWith("~D~C~C~F"));
    EXPECT_EQ(ReadThrough(path), "start+more");

    // Appending to a container starts from the inflated content.
    WriteThrough(path, "!", 1, QIODevice::WriteOnly | QIODevice::Append);
    EXPECT_EQ(ReadThrough(path), "start+more!");

    // Truncating starts empty.
    WriteThrough(path, "new", 1, QIODevice::WriteOnly | QIODevice::Truncate);
    EXPECT_EQ(ReadThrough(path), "new");

    // A container opened for writing with compression off becomes a plain file.
    WriteThrough(path, "x", 0, QIODevice::WriteOnly | QIODevice::Append);
    EXPECT_EQ(readAll(path), "newx");
}

TEST_F(CompressFile, LevelZeroStillWritesContainer)
{
    DSetCompressLevel(0);
    const QString path = dir.filePath("stored.dat");
    const QByteArray content(5000, 'a');
    WriteThrough(path, content, 1);
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("~D~C~C~F"));
    EXPECT_GT(bytes.size(), content.size());
    EXPECT_EQ(ReadThrough(path), content);
}

TEST_F(CompressFile, FailedOpenLeavesNothingBehind)
{
    DCompressFile file;
    EXPECT_FALSE(file.Open(1, dir.filePath("missing/x.dat"), QIODevice::ReadOnly));
    EXPECT_FALSE(
        file.Open(1, dir.filePath("none.dat"), QIODevice::ReadWrite | QIODevice::ExistingOnly));
}

TEST_F(CompressFile, InterruptedOrFailedWriteKeepsTheOldFile)
{
    const QString path = dir.filePath("keep.dat");
    WriteThrough(path, "old content", 1);
    const QByteArray old = readAll(path);

    // An export that ends with an exception never reaches Close.
    {
        DCompressFile file;
        ASSERT_TRUE(file.Open(1, path, QIODevice::WriteOnly));
        file.write("half of the new");
    }
    EXPECT_EQ(readAll(path), old);

    // A working copy that vanished before Close: nothing is written, and the caller
    // is told.
    {
        DCompressFile file;
        ASSERT_TRUE(file.Open(1, path, QIODevice::WriteOnly));
        file.write("lost");
        QFile::remove(file.GetTempPath());
        EXPECT_THROW(file.Close(), DFileException);
    }
    EXPECT_EQ(readAll(path), old);

    // A target that cannot be replaced (a folder took its place) is reported.
    const QString blocked = dir.filePath("blocked.dat");
    DCompressFile file;
    ASSERT_TRUE(file.Open(1, blocked, QIODevice::WriteOnly));
    file.write("new content");
    QDir().mkpath(blocked);
    EXPECT_THROW(file.Close(), DCompressException);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    QDir(blocked).removeRecursively();
}

TEST_F(CompressFile, ArchiveThroughTheContainer)
{
    const QString path = dir.filePath("archive.dat");
    {
        DCompressFile file;
        ASSERT_TRUE(file.Open(path, QIODevice::WriteOnly));
        DArchive ar(&file, DArchive::store);
        const long at = ar.BeginSession();
        ar << QString::fromUtf8("Voce di elenco") << 12.5;
        ar.EndSession(at);
        ar.Flush();
        file.Close();
    }
    DCompressFile file;
    ASSERT_TRUE(file.Open(path, QIODevice::ReadOnly));
    DArchive ar(&file, DArchive::load);
    EXPECT_EQ(ar.ReadSession(), 1 + 14 + 8);
    QString text;
    double value = 0;
    ar >> text >> value;
    EXPECT_EQ(text, "Voce di elenco");
    EXPECT_EQ(value, 12.5);
    file.Close();
}

TEST_F(CompressFile, LevelDialogStoresTheSettings)
{
    DCompressLevel dialog(nullptr, false);
    EXPECT_EQ(dialog.GetLevelPosition(), 6);
    EXPECT_TRUE(dialog.GetExportCompressed());
    auto* slider = dialog.findChild<QSlider*>("1089");
    auto* check = dialog.findChild<QCheckBox*>("1123");
    ASSERT_TRUE(slider && check);
    slider->setValue(9);
    check->setChecked(false);
    dialog.reject();
    EXPECT_EQ(DGetCompressLevel(), 6);
    dialog.accept();
    EXPECT_EQ(DGetCompressLevel(), 9);
    EXPECT_EQ(DGetCompressExport(), 0);

    QTabWidget sheet;
    DCompressLevel* page = DCompressSelect(&sheet);
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_EQ(sheet.tabText(0), "Compressione");
    EXPECT_TRUE(page->findChildren<QDialogButtonBox*>().isEmpty());
}
