#include "ArchiviTestFixture.h"

#include <archivi/DArchiviData.h>
#include <archivi/DArchiviImages.h>
#include <archivi/DArchiviLavoro.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>

#include <tabex/TabexDatabase.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

namespace {

struct Entry
{
    qint32 id;
    QString name;
    qint32 type;
    qint32 job;
    QStringList texts;
};

// Reads a folder stream back as the test types wrote it.
QList<Entry> readStream(QByteArray bytes)
{
    QList<Entry> entries;
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    quint32 more = 0;
    ar >> more;
    while (more) {
        Entry e;
        ar >> e.id >> e.name >> e.type >> e.job;
        const long length = ar.ReadSession();
        const long start = ar.SavePosition();
        if (length) {
            qint32 count = 0;
            ar >> count;
            for (int i = 0; i < count; ++i) {
                QString t;
                ar >> t;
                e.texts << t;
            }
        }
        ar.RestorePosition(start + length);
        entries << e;
        ar >> more;
    }
    return entries;
}

class DatiProva : public DArchiviData
{
public:
    qint32 value = 0;
    void InitData() override
    {
        DArchiviData::InitData();
        value = 0;
    }
    void SerializeData(DArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
        DArchiviData::SerializeData(ar);
    }
};

} // namespace

class FolderTest : public ArchiviBackendTest
{
protected:
    void AddText(long id, const QString& text)
    {
        m_db->Execute(
            QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
            {qlonglong(id), text});
    }
    QStringList Texts(long id)
    {
        QStringList texts;
        QSqlQuery q = m_db->Query(
            QStringLiteral("SELECT [Testo] FROM [ProvaDati] WHERE [IdArchivio]=? ORDER BY [Id]"),
            {qlonglong(id)});
        while (q.next())
            texts << q.value(0).toString();
        return texts;
    }
};

TEST(FolderType, TheLibraryRegistersTheFolderTypeFirst)
{
    DArchiviCreate* folder = DArchiviCreate::Find(255);
    ASSERT_TRUE(folder);
    EXPECT_EQ(DArchiviCreate::s_aArchiviCreate().value(0), folder);
    EXPECT_EQ(folder, DArchiviLavoro::GetTypeCreateObject());
    EXPECT_EQ(folder->GetName(), QStringLiteral("Cartella"));
    EXPECT_EQ(folder->GetHelpName(), QStringLiteral("cartella"));
    EXPECT_EQ(folder->GetExtension(), QStringLiteral("crt"));
    EXPECT_EQ(folder->IsMultiArchive(), 0);
    EXPECT_EQ(folder->GetDatabaseSchema(), nullptr);
    int major = -1, minor = -1, build = -1;
    folder->GetModuleVersion(major, minor, build);
    EXPECT_EQ(QList<int>({major, minor, build}), QList<int>({0, 19, 60}));
    QString version;
    folder->GetVersion(version);
    EXPECT_TRUE(version.startsWith(QStringLiteral("Cartella 19.6 del "))) << version.toStdString();
    std::unique_ptr<DArchivi> archive(folder->Create());
    EXPECT_EQ(archive->GetType(), 255);
    QPixmap small;
    folder->ImageSmall(small);
    EXPECT_EQ(small.width(), 16);

    DArchiviLavoro lavoro;
    lavoro.ViewArchivi();
    EXPECT_EQ(lavoro.GetViewMessage(),
        QStringLiteral("Selezionare gli elementi subordinati per visualizzare gli archivi."));
    lavoro.ViewSingleArchive();
    EXPECT_EQ(lavoro.GetViewMessage(),
        QStringLiteral("Selezionare gli elementi subordinati per operare nell'archivio."));
}

TEST_P(FolderTest, AFolderIsWrittenWithTheArchivesItRefersToFirstAndReadBack)
{
    const long outside = AddRow(0, 0, QStringLiteral("Prezzario esterno"));
    const long folder = AddRow(0, 250, QStringLiteral("Progetto"));
    const long first = AddRow(folder, 1, QStringLiteral("A stima"));
    const long second = AddRow(folder, 1, QStringLiteral("B stima"));
    const long inside = AddRow(folder, 0, QStringLiteral("C prezzario"));
    const long unique = AddRow(folder, 0, QStringLiteral("D unico"));
    m_db->Execute(
        QStringLiteral("UPDATE [Archivi] SET [IsUnico]=1 WHERE [Id]=?"), {qlonglong(unique)});
    AddText(first, QStringLiteral("prima"));
    AddText(inside, QStringLiteral("voce 1"));
    AddText(inside, QStringLiteral("voce 2"));
    AddText(outside, QStringLiteral("esterna"));
    TestControl().links[first] = {outside};
    TestControl().links[second] = {inside, outside};

    DArchiviLavoro archive;
    ASSERT_TRUE(archive.Open(m_db, folder, 1));
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        EXPECT_EQ(archive.Export(ar, nullptr), 1);
    }
    const QList<Entry> entries = readStream(bytes);
    QStringList names;
    for (const Entry& e : entries)
        names << e.name;
    // The outside price list once, before the first archive that uses it; the
    // inside one moved before the second; the unique row never.
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("Prezzario esterno"), QStringLiteral("A stima"),
            QStringLiteral("C prezzario"), QStringLiteral("B stima")}));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].id, outside);
    EXPECT_EQ(entries[2].texts, (QStringList {QStringLiteral("voce 1"), QStringLiteral("voce 2")}));
    EXPECT_EQ(entries[3].type, 1);

    // Into another folder: every entry comes back with its data.
    const long target = AddRow(0, 250, QStringLiteral("Copia"));
    DArchiviLavoro into;
    ASSERT_TRUE(into.Open(m_db, target, 1));
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        EXPECT_EQ(into.Import(ar, nullptr, nullptr), 1);
    }
    EXPECT_EQ(
        Count(QStringLiteral("Archivi"), QStringLiteral("[IdParent]=?"), {qlonglong(target)}), 4);
    long copied = 0;
    m_db->Lookup(copied, QStringLiteral("Id"), QStringLiteral("Archivi"),
        QStringLiteral("[IdParent]=? AND [Name]=?"),
        {qlonglong(target), QStringLiteral("C prezzario")});
    EXPECT_EQ(Texts(copied), (QStringList {QStringLiteral("voce 1"), QStringLiteral("voce 2")}));
    EXPECT_TRUE(m_messages->texts.isEmpty());
}

TEST_P(FolderTest, AnImportGoesOnAfterEntriesThatCannotComeInAndListsThem)
{
    // A stream with an entry of an unregistered type, one the archive refuses
    // after reading part of its block, and two good ones.
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        auto entry = [&](const QString& name, qint32 type, const QStringList& texts) {
            ar << quint32(1) << qint32(99) << name << type << qint32(0);
            const long session = ar.BeginSession();
            ar << qint32(texts.size());
            for (const QString& t : texts)
                ar << t;
            ar << QStringLiteral("coda che nessuno legge");
            ar.EndSession(session);
        };
        entry(QStringLiteral("Primo"), 0, {QStringLiteral("uno")});
        entry(QStringLiteral("Ignoto"), 9, {QStringLiteral("x")});
        entry(QStringLiteral("Rifiutato"), 1, {QStringLiteral("y"), QStringLiteral("z")});
        entry(QStringLiteral("Ultimo"), 1, {QStringLiteral("due"), QStringLiteral("tre")});
        ar << quint32(0);
    }
    TestControl().refuseImport << QStringLiteral("Rifiutato");
    const long target = AddRow(0, 250, QStringLiteral("Destinazione"));
    DArchiviLavoro into;
    ASSERT_TRUE(into.Open(m_db, target, 1));
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        EXPECT_EQ(into.Import(ar, nullptr, nullptr), 0);
    }
    EXPECT_EQ(into.GetImportFailures(),
        (QStringList {QStringLiteral("Ignoto"), QStringLiteral("Rifiutato.cmp")}));
    ASSERT_EQ(m_messages->texts.size(), 1);
    EXPECT_TRUE(m_messages->texts[0].contains(QStringLiteral("Rifiutato.cmp")));
    EXPECT_EQ(
        Count(QStringLiteral("Archivi"), QStringLiteral("[IdParent]=?"), {qlonglong(target)}), 2);
    long last = 0;
    m_db->Lookup(last, QStringLiteral("Id"), QStringLiteral("Archivi"), QStringLiteral("[Name]=?"),
        {QStringLiteral("Ultimo")});
    EXPECT_EQ(Texts(last), (QStringList {QStringLiteral("due"), QStringLiteral("tre")}));
}

TEST_P(FolderTest, TheRootFolderAndDataBlocksOfTheCatalogueRow)
{
    DArchiviLavoro root;
    ASSERT_TRUE(root.Open(m_db));
    EXPECT_EQ(root.GetId(), 0);
    EXPECT_EQ(root.GetMainType(), 255);
    root.Close();

    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    DatiProva data;
    data.LoadData(m_db, id);
    EXPECT_EQ(data.value, 0);
    EXPECT_FALSE(data.IsModified());
    data.value = 1234;
    data.OnFilterSinkChange();
    EXPECT_TRUE(data.IsModified());
    data.SaveData(m_db, id);
    DatiProva read;
    read.LoadData(m_db, id);
    EXPECT_EQ(read.value, 1234);
    EXPECT_FALSE(read.IsModified());
    DatiProva copy(data);
    EXPECT_EQ(copy.IsModified(), data.IsModified());

    // A block too short for what the module reads: initialised, and modified so
    // that the next save repairs it.
    DByteBuffer broken;
    broken.SetData("\x01", 1);
    DArchiviTable::SetFieldInformation(m_db, id, broken);
    read.LoadData(m_db, id);
    EXPECT_EQ(read.value, 0);
    EXPECT_TRUE(read.IsModified());
    EXPECT_EQ(m_messages->texts.size(), 1);
}

TEST_P(FolderTest, InformationRowsKeepOneBlobPerArchiveAndKind)
{
    const long id = AddRow(0, 4, QStringLiteral("Capitolato"));
    DArchiviInformationTable table(m_db);
    table.Open(id, 3);
    EXPECT_EQ(table.GetCount(), 0);
    QByteArray empty;
    {
        QBuffer file(&empty);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        EXPECT_EQ(table.Export(ar, 0, nullptr), 1);
    }
    EXPECT_EQ(empty, QByteArray(4, '\0'));

    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        for (const char* text : {"primo", "secondo"}) {
            TabexByteColumn kind;
            kind = 3;
            TabexLongBinaryColumn blob;
            DByteBuffer b;
            b.SetData(text, unsigned(qstrlen(text)));
            blob = b;
            ar << quint32(1) << kind << blob;
        }
        ar << quint32(0);
    }
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        EXPECT_EQ(table.Import(ar, 0, nullptr), 1);
    }
    table.Open(id, 3);
    ASSERT_EQ(table.GetCount(), 1);
    table.MoveFirst();
    EXPECT_EQ(table.m_DatiArchivio.GetValue().ToByteArray(), QByteArray("secondo"));

    const long other = AddRow(0, 4, QStringLiteral("Altro"));
    DArchiviInformationTable target(m_db);
    target.Open(other, 3);
    EXPECT_EQ(target.Copy(&table, 0, nullptr), 1);
    target.Open(other, 3);
    ASSERT_EQ(target.GetCount(), 1);
    target.MoveFirst();
    EXPECT_EQ(target.m_DatiArchivio.GetValue().ToByteArray(), QByteArray("secondo"));
    EXPECT_EQ(target.m_IdArchivio.GetValue(), other);
}

TEST(ArchiveImages, TypesHaveTheirPlaceInTheImageListAndFilesTheirThumbnails)
{
    DArchiviImageList list;
    DArchiviLoadImage(list, 8071, 3, 1);
    ASSERT_EQ(list.size(), 3 + 19);
    EXPECT_EQ(list[3 + 6].toImage(), DArchiviBitmap(8066).value(0).toImage());
    EXPECT_NE(list[3 + 1].toImage(), DArchiviBitmap(8066).value(0).toImage());
    QPixmap folder;
    DArchiviCreateCartella::Get().ImageSmall(folder);
    EXPECT_EQ(list[3 + 18].toImage(), folder.toImage());
    DArchiviLoadImage(list, 8077, 10, 0);
    EXPECT_EQ(list.size(), 10 + DArchiviCreate::s_aArchiviCreate().size() + 1);

    EXPECT_TRUE(DArchiviGetIcon(99).isNull());
    EXPECT_FALSE(DArchiviGetIcon(250).isNull());
    EXPECT_FALSE(DArchiviGetIcon(1).isNull());

    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("foto.png"))));
    {
        QPdfWriter pdf(dir.filePath(QStringLiteral("tavola.pdf")));
        QPainter painter(&pdf);
        painter.fillRect(QRect(0, 0, 500, 500), Qt::blue);
    }
    QImage thumbnail;
    EXPECT_EQ(DGetFileThumbnail(thumbnail, dir.path(), QStringLiteral("foto.png"), 64, 64), 1);
    EXPECT_EQ(thumbnail.size(), QSize(64, 32));
    EXPECT_EQ(DGetFileThumbnail(thumbnail, dir.path(), QStringLiteral("tavola.pdf"), 60, 60), 1);
    EXPECT_LE(thumbnail.width(), 60);
    EXPECT_EQ(thumbnail.height(), 60);
    EXPECT_LT(DCreateThumbnail(dir.path(), QStringLiteral("manca.png"), 32, 32, &thumbnail), 0);
    const QString target = dir.filePath(QStringLiteral("anteprima.png"));
    EXPECT_EQ(DSaveFileThumbnail(target, dir.path(), QStringLiteral("foto.png"), 32, 32), 1);
    EXPECT_EQ(QImage(target).size(), QSize(32, 16));
}

ARCHIVI_BACKENDS(FolderTest);
