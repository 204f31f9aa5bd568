// Keys that open other archives for printing: by name, by the user's choice,
// refused for the current archive's own type; what the print opened is closed
// once, by the last process that shares it, and what the user had open stays.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviOpen.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

class PrintOpenTest : public ArchiviBackendTest
{
protected:
    long NewArchive(int type, const QString& name)
    {
        return DArchiviCreateInWork(m_db, 0, type, QString(), 1, name);
    }
};

TEST_P(PrintOpenTest, AnArchiveNamedInTheKeyIsOpenedOnceAndClosedByTheLastProcess)
{
    const long computoId = NewArchive(1, QStringLiteral("Stima"));
    const long elencoId = NewArchive(0, QStringLiteral("Prezzi"));
    ASSERT_TRUE(computoId && elencoId);
    std::unique_ptr<DArchivi> computo(DArchiviOpen(m_db, computoId, 0));
    ASSERT_TRUE(computo);

    auto process = std::make_unique<ArchiviProvaProcess>();
    process->m_pArchivio = computo.get();
    process->SetDocument(QStringLiteral("{Elenco.Apri(\"Prezzi\")}{Elenco.Nome} "
                                        "{Elenco.Apri(\"Prezzi\")}{Elenco.Apri(\"Mancante\")}"),
        QString(), 0);
    TestControl().events.clear();
    process->Parser();
    QString text;
    process->GetDocument().WriteText(text);
    EXPECT_EQ(text, QStringLiteral("Prezzi.eln {Elenco.Apri(\"Mancante\")}"));
    EXPECT_EQ(*process->errors,
        QStringList {
            QStringLiteral("elenco.apri(\"mancante\"): L'archivo specificato non esiste")});
    ASSERT_TRUE(process->m_pArchives);
    EXPECT_EQ(process->m_pArchives->m_map.size(), 1);
    DArchivi* opened = DArchiviGet(*m_db, elencoId, 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(process->m_pArchives->m_map.value(elencoId), opened);

    // A copied process shares the table: the archive stays until both are gone.
    auto copy = std::make_unique<ArchiviProvaProcess>();
    copy->Copy(*process, 1);
    process.reset();
    EXPECT_EQ(DArchiviGet(*m_db, elencoId, 0), opened);
    copy.reset();
    EXPECT_EQ(DArchiviGet(*m_db, elencoId, 0), nullptr);

    // An archive the user has open is used, and stays open after the print.
    std::unique_ptr<DArchivi> userElenco(DArchiviOpen(m_db, elencoId, 0));
    ASSERT_TRUE(userElenco);
    {
        ArchiviProvaProcess again;
        again.m_pArchivio = computo.get();
        again.SetDocument(QStringLiteral("{Elenco.Apri(\"Prezzi\")}"), QString(), 0);
        again.Parser();
        EXPECT_TRUE(again.errors->isEmpty());
        EXPECT_TRUE(!again.m_pArchives || again.m_pArchives->m_map.isEmpty());
    }
    EXPECT_TRUE(userElenco->IsOpen());
    EXPECT_EQ(DArchiviGet(*m_db, elencoId, 0), userElenco.get());
}

TEST_P(PrintOpenTest, OpeningTheCurrentTypeIsRefusedAndADeclinedChoiceEndsThePrint)
{
    const long computoId = NewArchive(1, QStringLiteral("Stima"));
    std::unique_ptr<DArchivi> computo(DArchiviOpen(m_db, computoId, 0));
    ASSERT_TRUE(computo);

    ArchiviProvaProcess process;
    process.m_pArchivio = computo.get();
    process.SetDocument(
        QStringLiteral("{Computo.Apri()} {Elenco.Apri(} {Elenco.Apri(\"x\"}"), QString(), 0);
    process.Parser();
    EXPECT_EQ(*process.errors,
        (QStringList {QStringLiteral("computo.apri(): Non posso aprire un archivio dello stesso "
                                     "tipo del corrente"),
            QStringLiteral("elenco.apri(: Aspetto ')'"),
            QStringLiteral("elenco.apri(\"x\": Aspetto ')'")}));

    // The chooser is declined: the whole print ends.
    ArchiviProvaProcess choose;
    choose.m_pArchivio = computo.get();
    choose.SetDocument(QStringLiteral("{Elenco.Apri()} resto"), QString(), 0);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(5);
    EXPECT_THROW(choose.Parser(), DPCancelException);
    EXPECT_TRUE(choose.errors->isEmpty());
}

ARCHIVI_BACKENDS(PrintOpenTest);
