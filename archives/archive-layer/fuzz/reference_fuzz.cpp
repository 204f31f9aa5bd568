// Reads damaged export files of the shared reference tables into a SQLite
// catalogue: the first byte chooses the importer (number formats, VAT rates,
// payment terms, standard chapters, event categories), the rest follows a
// valid banner and version. Every failure must be a DException and leave the
// tables as they were; nothing may crash or read past the input.

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviEventiCategoria.h>
#include <archivi/DArchiviFormat.h>
#include <archivi/DCapitoliStandardTable.h>
#include <archivi/DIVA.h>
#include <archivi/DPagamenti.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DExist.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

TabexDatabase* g_database = nullptr;

QByteArray header(const QString& banner, qint32 version)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    ar << banner << version;
    ar.Flush();
    return bytes;
}

template <typename F> void read(const QByteArray& bytes, F importer)
{
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    try {
        importer(ar);
    } catch (const DException&) {
    }
}

} // namespace

// The font configuration that the widget application loads keeps its caches for
// the life of the process, which the leak checker reports after every run.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: the database layer's own statics go first.
    static auto* application = new QApplication(*argc, *argv);
    (void)application;
    static QTemporaryDir folder;
    DArchiviDatabaseInit();
    TabexConnectionString connection;
    connection.SetDataSource(folder.filePath(QStringLiteral("fuzz.qvl")));
    if (DArchiviCreateDatabase(connection.GetText()))
        g_database = DArchiviGetDatabase(connection.GetText(), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || !g_database)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0: {
        DArchiviFormat formats;
        DExist types;
        for (int t = 0; t < DArchiviFormat::formatTypes; ++t)
            types.Set(t);
        read(rest, [&](DArchive& ar) { formats.Import(ar, nullptr, types); });
        break;
    }
    case 1:
        read(header(DIVA::GetBanner(), 100) + rest, [](DArchive& ar) {
            TabexTableMaps::CTableMap ids;
            DIVA(g_database).Import(ar, nullptr, &ids);
        });
        break;
    case 2:
        read(header(DPagamenti::GetBanner(), data[0] & 0x80 ? 100 : 101) + rest,
            [](DArchive& ar) { DPagamenti(g_database).Import(ar, nullptr, nullptr); });
        break;
    case 3:
        read(header(DCapitoliStandardTable::GetBanner(), 101) + rest, [](DArchive& ar) {
            DCapitoliStandardTable::IEData_t context;
            DCapitoliStandardTable::Import(g_database, ar, &context, nullptr);
        });
        break;
    default:
        read(header(DArchiviEventiCategoria::GetBanner(), 100) + rest,
            [](DArchive& ar) { DArchiviEventiCategoria(g_database).Import(ar, nullptr); });
        break;
    }
    return 0;
}
