// VAT rates and payment terms: their export files against hand-built bytes,
// the merge by code, the cache, the delete checks, the copies between back ends
// and the VAT dialog.

#include "ReferenceTestSupport.h"

#include <archivi/DArchiviDialogs.h>
#include <archivi/DIVA.h>
#include <archivi/DPagamenti.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>

#include <tabex/TabexRecordsetDeleteCheck.h>

#include <QApplication>
#include <QTimer>

using reftest::doubleBytes;
using reftest::int32;
using reftest::text;

namespace {

const QByteArray rtf("{\\rtf1\\ansi Aliquota ordinaria}");

DByteBuffer buffer(const QByteArray& bytes)
{
    DByteBuffer b;
    b.SetData(bytes.constData(), unsigned(bytes.size()));
    return b;
}

QByteArray ivaRecord(
    qint32 id, const QByteArray& code, const QByteArray& description, const double* rate)
{
    QByteArray out
        = int32(1) + int32(0) + int32(id) + text(code) + int32(description.size()) + description;
    out += rate ? int32(0) + doubleBytes(*rate) : int32(1);
    return out;
}

QByteArray ivaFile(const QByteArray& records, qint32 version = 100)
{
    return text(DIVA::GetBanner().toLatin1()) + int32(version) + records + int32(0);
}

class SinkCounter : public DSinkClient
{
public:
    void OnSinkUpdate(DSinkServer*, long) override { ++notices; }
    int notices = 0;
};

} // namespace

class ReferenceVat : public ReferenceBackendTest
{
protected:
    long AddRate(const QString& code, double rate, const QByteArray& description = {})
    {
        DIVATable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Codice = code;
        table.m_Aliquota = rate;
        if (!description.isEmpty()) {
            table.m_Descrizione = buffer(description);
            table.m_DescrizioneView = QStringLiteral("vista");
        }
        table.SetDescr();
        table.Update();
        return table.GetIdValue();
    }
    int Import(const QByteArray& bytes, TabexTableMaps::CTableMap* ids = nullptr)
    {
        return reftest::load(
            bytes, [&](DArchive& ar) { return DIVA(m_db).Import(ar, nullptr, ids); });
    }
};

TEST_P(ReferenceVat, ExportWritesTheDocumentedRecords)
{
    const long a = AddRate(QStringLiteral("22"), 22.0, rtf);
    const long b = AddRate(QStringLiteral("ES"), 0.0);
    {
        DIVATable table(m_db);
        table.Open();
        table.Move(b);
        table.Edit();
        table.m_Aliquota.SetNull();
        table.Update();
    }
    const double r22 = 22.0;
    const QByteArray expected
        = ivaFile(ivaRecord(qint32(a), "22", rtf, &r22) + ivaRecord(qint32(b), "ES", {}, nullptr));
    EXPECT_EQ(reftest::store(
                  [&](DArchive& ar) { EXPECT_EQ(DIVA(m_db).Export(ar, nullptr, nullptr, 0), 1); }),
        expected);

    // Selections by query: the ids the queries give, the archive id bound.
    const QString queries = QStringLiteral(";SELECT [Id] FROM [Iva] WHERE [Id]=%IdArchivio%;");
    EXPECT_EQ(reftest::store([&](DArchive& ar) { DIVA(m_db).Export(ar, nullptr, &queries, b); }),
        ivaFile(ivaRecord(qint32(b), "ES", {}, nullptr)));
    const QString none = QStringLiteral(";;");
    EXPECT_EQ(reftest::store([&](DArchive& ar) { DIVA(m_db).Export(ar, nullptr, &none, b); }),
        ivaFile({}));
}

TEST_P(ReferenceVat, ImportMergesByCodeWithCaseAndKeepsIds)
{
    const long a = AddRate(QStringLiteral("22"), 20.0, rtf);
    AddRate(QStringLiteral("es"), 1.0);
    const double r22 = 22.0;
    const double r4 = 4.0;
    TabexTableMaps::CTableMap ids;
    SinkCounter sink;
    DIVA::s_Sink.SinkAddClient(&sink);
    ASSERT_EQ(Import(ivaFile(ivaRecord(7, "22", {}, &r22) + ivaRecord(8, "ES", rtf, &r4)
                             + ivaRecord(9, "22", {}, &r4),
                         101),
                  &ids),
        1);
    DIVA::s_Sink.SinkRemoveClient(&sink);
    EXPECT_EQ(sink.notices, 1);
    EXPECT_EQ(Count(QStringLiteral("Iva")), 3); // "ES" differs from "es"
    EXPECT_EQ(ids.value(7), a);
    EXPECT_EQ(ids.value(9), a);
    DIVA cache;
    cache.Load(m_db);
    DIVA::IVA rate;
    ASSERT_TRUE(cache.Lookup(a, rate));
    EXPECT_DOUBLE_EQ(rate.dAliquota, 4.0);
    EXPECT_TRUE(rate.strDescrizione.isEmpty());
    QVariant stored;
    m_db->Lookup(stored, QStringLiteral("Descrizione"), QStringLiteral("Iva"),
        QStringLiteral("[Id]=?"), {qlonglong(a)});
    EXPECT_TRUE(stored.isNull());
    const long es = cache.FindByCode(QStringLiteral("ES"));
    EXPECT_NE(es, 0);
    ASSERT_TRUE(cache.Lookup(es, rate));
    EXPECT_EQ(rate.strCodice, QStringLiteral("ES")); // the first in list order, either case
    EXPECT_EQ(cache.FindByCode(QStringLiteral("nessuno")), 0);
    ASSERT_TRUE(cache.Lookup(ids.value(8), rate));
    EXPECT_EQ(rate.strDescrizione, QStringLiteral("Aliquota ordinaria"));
    // The new row follows the row of the previous record.
    EXPECT_EQ(cache.GetRates().at(1).Id, ids.value(8));
}

TEST_P(ReferenceVat, ForeignOrOldFilesChangeNothing)
{
    AddRate(QStringLiteral("22"), 22.0);
    const double r = 1.0;
    const QByteArray record = ivaRecord(1, "X", {}, &r);
    EXPECT_EQ(Import(text("Altro File Export - ") + int32(100) + record + int32(0)), 0);
    EXPECT_EQ(Import(ivaFile(record, 99)), 0);
    EXPECT_EQ(m_messages->texts,
        QStringList({QStringLiteral("File IVA non riconosciuto"),
            QStringLiteral("Versione sconosciuta IVA")}));
    EXPECT_EQ(Count(QStringLiteral("Iva")), 1);
    // A banner in other letters is the same banner.
    EXPECT_EQ(
        Import(text(DIVA::GetBanner().toUpper().toLatin1()) + int32(100) + record + int32(0)), 1);
    EXPECT_EQ(Count(QStringLiteral("Iva")), 2);
    // A damaged file writes nothing.
    EXPECT_THROW(Import(ivaFile(record).left(40)), DException);
    EXPECT_EQ(Count(QStringLiteral("Iva")), 2);
}

TEST_P(ReferenceVat, AFailedExportKeepsTheOldFile)
{
    AddRate(QStringLiteral("22"), 22.0);
    const QString path = m_dir.filePath(QStringLiteral("aliquote.iva"));
    ASSERT_EQ(DIVA(m_db).ExportFile(path), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    m_db->Close();
    EXPECT_EQ(DIVA(m_db).ExportFile(path), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_P(ReferenceVat, DeleteIsRefusedWhileAMeasureRefersToTheRate)
{
    const long id = AddRate(QStringLiteral("22"), 22.0);
    const long archive = AddRow(0, 1, QStringLiteral("Computo"));
    m_db->Execute(QStringLiteral("CREATE TABLE [Misure] ([Id] INTEGER, [IdArchivio] INTEGER, "
                                 "[IdIva] INTEGER)"));
    m_db->Execute(QStringLiteral("INSERT INTO [Misure] VALUES (5, ?, ?)"),
        {qlonglong(archive), qlonglong(id)});
    static QString name;
    static QStringList lines;
    TabexSetDeleteCheckShowProcedure([](const QString& n, const QStringList& l) {
        name = n;
        lines = l;
        return true;
    });
    DIVATable table(m_db);
    table.Open();
    EXPECT_ANY_THROW(table.Delete(id));
    TabexSetDeleteCheckShowProcedure(nullptr);
    EXPECT_EQ(name, QStringLiteral("I.V.A. \"22\""));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Misura dell'archivio \"")))
        << lines.at(0).toStdString();
    EXPECT_EQ(Count(QStringLiteral("Iva")), 1);
}

TEST_P(ReferenceVat, CopiesTheSelectedRatesToTheOtherBackEnd)
{
    const long a = AddRate(QStringLiteral("22"), 22.0, rtf);
    const long b = AddRate(QStringLiteral("10"), 10.0);
    TabexDatabase* other = OpenOther();
    if (!other)
        GTEST_SKIP() << "PostgreSQL test cluster not configured";
    DProgress progress(nullptr, 1);
    DArchiviCopyMap map;
    const QString queries = QStringLiteral("SELECT [Id] FROM [Iva] WHERE [Codice]='22'");
    ASSERT_EQ(DIVA::Copy(other, 0, m_db, 0, queries, map, progress), 1);
    long newId = 0;
    EXPECT_EQ(map.Get(QStringLiteral("Iva"), a, newId), 1);
    EXPECT_FALSE(map.IsSet(QStringLiteral("Iva"), b));
    DIVA there;
    there.Load(other);
    DIVA::IVA rate;
    ASSERT_TRUE(there.Lookup(newId, rate));
    EXPECT_EQ(rate.strCodice, QStringLiteral("22"));
    EXPECT_EQ(rate.strDescrizione, QStringLiteral("Aliquota ordinaria"));

    // Within one database every rate maps to itself.
    DArchiviCopyMap same;
    ASSERT_EQ(DIVA::Copy(m_db, 0, m_db, 0, queries, same, progress), 1);
    EXPECT_TRUE(same.IsSet(QStringLiteral("Iva"), b));

    // A copy whose export fails records nothing.
    DArchiviCopyMap failed;
    const QString broken = QStringLiteral("SELECT [Id] FROM [Nessuna]");
    EXPECT_EQ(DIVA::Copy(other, 0, m_db, 0, broken, failed, progress), 0);
    EXPECT_EQ(failed.GetMap(QStringLiteral("Iva"), 0), nullptr);
}

TEST_P(ReferenceVat, PaymentFilesOfVersion100ClearTheDescription)
{
    {
        DPagamentiTable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Nome = QStringLiteral("30 gg");
        table.m_Descrizione = buffer(rtf);
        table.m_DescrizioneView = QStringLiteral("vista");
        table.SetDescr();
        table.Update();
    }
    const QByteArray banner = text(DPagamenti::GetBanner().toLatin1());
    // The file of today's version, against hand-built bytes.
    const QByteArray current = reftest::store(
        [&](DArchive& ar) { EXPECT_EQ(DPagamenti(m_db).Export(ar, nullptr, nullptr, 0), 1); });
    long id = 0;
    m_db->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Pagamenti"));
    EXPECT_EQ(current,
        banner + int32(101) + int32(1) + int32(0) + int32(qint32(id)) + text("30 gg")
            + int32(rtf.size()) + rtf + int32(0));

    const QByteArray old = banner + int32(100) + int32(1) + int32(0) + int32(3) + text("30 gg")
        + int32(1) + int32(0) + int32(4) + text("30 GG") + int32(0);
    TabexTableMaps::CTableMap ids;
    ASSERT_EQ(reftest::load(
                  old, [&](DArchive& ar) { return DPagamenti(m_db).Import(ar, nullptr, &ids); }),
        1);
    EXPECT_EQ(ids.value(3), id);
    EXPECT_EQ(Count(QStringLiteral("Pagamenti")), 2);
    EXPECT_EQ(Count(QStringLiteral("Pagamenti"), QStringLiteral("[Descrizione] IS NULL")), 2);
    EXPECT_EQ(reftest::load(text("x") + int32(100),
                  [&](DArchive& ar) { return DPagamenti(m_db).Import(ar, nullptr, nullptr); }),
        0);
    EXPECT_EQ(m_messages->texts.value(0), QStringLiteral("File pagamento non riconosciuto"));
}

ARCHIVI_BACKENDS(ReferenceVat);

class ReferenceVatDialog : public ReferenceBackendTest
{
};

TEST_P(ReferenceVatDialog, ShowsTheRatesAndNotifiesWhenClosed)
{
    {
        DIVATable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Codice = QStringLiteral("22");
        table.m_Aliquota = 22.0;
        table.Update();
    }
    SinkCounter sink;
    DIVA::s_Sink.SinkAddClient(&sink);
    DIVA services(m_db);
    int rows = -1;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DIVADlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        rows = int(dialog->GetTable().GetCount());
        void* record = dialog->GetGrid()->RecordGet(dialog->GetGrid()->RowFirst());
        EXPECT_TRUE(record);
        if (record)
            EXPECT_DOUBLE_EQ(dialog->GetGrid()->m_pAliquota->GetValue(record), 22.0);
        dialog->accept();
    });
    services.View(nullptr);
    DIVA::s_Sink.SinkRemoveClient(&sink);
    EXPECT_EQ(title, QStringLiteral("Iva"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(sink.notices, 1);
    EXPECT_EQ(services.GetRates().size(), 1);
}

ARCHIVI_BACKENDS(ReferenceVatDialog);
