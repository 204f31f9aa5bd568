// The references view on both back ends: pasted phases of a safety plan become
// references (phases expanded into their sub-phases), data that names another
// database is refused without opening it, counts are checked, references move
// and go, and a read-only archive refuses every change in the handlers.

#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DRiferimentiView.h>

#include <kernix/DArchive.h>

#include <tabex/TabexConnectionString.h>

#include <QBuffer>
#include <QFileInfo>
#include <QMimeData>

#include <memory>

namespace {

const TabexFieldDef rifFields[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"IdParent", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"InsOrder", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"CodeInternal", TabexFieldDef::typeGUID, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0,
        0},
    {"IdArticolo", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"TipoArchivio", TabexFieldDef::typeByte, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0,
        0},
    {"BancaDati", TabexFieldDef::typeByte, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0}};
const TabexFieldDef phaseFields[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"IdParent", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"CodeInternal", TabexFieldDef::typeGUID, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0,
        0},
    {"ViewText", TabexFieldDef::typeText, 255, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {"Type", TabexFieldDef::typeLong, 0, TabexFieldDef::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0}};
const TabexIndexDef keyIndex[]
    = {{0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}}, {0, nullptr, 0, 0, 0, 0, {}}};

class ProvaRiferimenti : public DRiferimentiView
{
public:
    explicit ProvaRiferimenti(DArchivi* archive)
    {
        m_nArchiveKind = 5;
        m_pArchivio = archive;
        m_strTableName = QStringLiteral("ProvaRif");
        m_strOwnerColumn = QStringLiteral("IdArticolo");
    }
};

class ReferencesTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db->CheckSchema(QStringLiteral("ProvaRif"), rifFields, keyIndex);
        m_db->CheckSchema(QStringLiteral("SicurezzaFasi"), phaseFields, keyIndex);
        m_plan = AddRow(0, 5, QStringLiteral("Piano"));
        m_a = AddPhase(0, QStringLiteral("Scavi"), 2);
        m_b = AddPhase(0, QStringLiteral("Strutture"), 0);
        AddPhase(m_b, QStringLiteral("Casseri"), 2);
        AddPhase(m_b, QStringLiteral("Getti"), 2);
        const long id = DArchiviCreateInWork(m_db, 0, 0, QString(), 1, QStringLiteral("Listino"));
        ASSERT_NE(id, 0);
        m_archive.reset(DArchiviOpen(m_db, id, 0));
        ASSERT_TRUE(m_archive);
        m_view = std::make_unique<ProvaRiferimenti>(m_archive.get());
        m_view->LockLoad(false);
        m_view->Show(1);
    }
    void TearDown() override
    {
        m_view.reset();
        m_archive.reset();
        ArchiviBackendTest::TearDown();
    }
    long AddPhase(long parent, const QString& text, int type)
    {
        m_db->Execute(
            QStringLiteral("INSERT INTO [SicurezzaFasi] ([IdArchivio], [IdParent], [CodeInternal], "
                           "[ViewText], [Type]) VALUES (?, ?, ?, ?, ?)"),
            {qlonglong(m_plan), qlonglong(parent),
                QUuid::createUuid().toString(QUuid::WithoutBraces), text, type});
        long id = 0;
        m_db->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("SicurezzaFasi"));
        return id;
    }
    // Copied phases as the safety plan puts them on the clipboard.
    std::unique_ptr<QMimeData> Phases(
        const TabexDatabase& database, const QList<long>& ids, long count)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            DArchive ar(&buffer, DArchive::store);
            ar << database << m_plan << count;
            for (long id : ids)
                ar << id;
        }
        auto data = std::make_unique<QMimeData>();
        data->setData(DRiferimentiView::GetFormat(5), bytes);
        return data;
    }
    QStringList Tree() const
    {
        QStringList out;
        std::function<void(QTreeWidgetItem*, const QString&)> walk
            = [&](QTreeWidgetItem* item, const QString& indent) {
                  out << indent + item->text(0);
                  for (int i = 0; i < item->childCount(); ++i)
                      walk(item->child(i), indent + QStringLiteral("  "));
              };
        for (int i = 0; i < m_view->topLevelItemCount(); ++i)
            walk(m_view->topLevelItem(i), QString());
        return out;
    }

    long m_plan = 0, m_a = 0, m_b = 0;
    std::unique_ptr<DArchivi> m_archive;
    std::unique_ptr<ProvaRiferimenti> m_view;
};

} // namespace

TEST_P(ReferencesTest, PastedPhasesBecomeReferencesAndPhasesAreExpanded)
{
    auto data = Phases(*m_db, {m_a, m_b}, 2);
    ASSERT_TRUE(m_view->CopyData(data.get(), nullptr));
    EXPECT_EQ(Tree(),
        (QStringList {QStringLiteral("Scavi"), QStringLiteral("Strutture"),
            QStringLiteral("  Casseri"), QStringLiteral("  Getti")}));
    EXPECT_EQ(Count(QStringLiteral("ProvaRif")), 4);
    // Type 2 (order 7) without children shows image 3 * 7 + 3; type 0 (order 3)
    // with expanded children 3 * 3 + 2.
    EXPECT_EQ(m_view->ImageOf(m_view->topLevelItem(0)), 24);
    EXPECT_EQ(m_view->ImageOf(m_view->topLevelItem(1)), 11);

    // Moving: "Scavi" goes down, then into "Strutture" is refused (no
    // children before it) and out of it for "Casseri".
    m_view->setCurrentItem(m_view->topLevelItem(0));
    bool enabled = true;
    m_view->OnCommand(DRiferimentiView::idUp, &enabled);
    EXPECT_FALSE(enabled);
    m_view->OnCommand(DRiferimentiView::idRight, &enabled);
    EXPECT_FALSE(enabled);
    m_view->OnCommand(DRiferimentiView::idDown);
    EXPECT_EQ(Tree().first(), QStringLiteral("Strutture"));
    m_view->setCurrentItem(m_view->topLevelItem(0)->child(0));
    m_view->OnCommand(DRiferimentiView::idLeft);
    EXPECT_EQ(Tree(),
        (QStringList {QStringLiteral("Strutture"), QStringLiteral("  Getti"),
            QStringLiteral("Casseri"), QStringLiteral("Scavi")}));

    // Deleting takes the selected reference away.
    m_view->setCurrentItem(m_view->topLevelItem(2));
    m_view->OnCommand(DRiferimentiView::idDelete);
    EXPECT_EQ(Count(QStringLiteral("ProvaRif")), 3);

    // Shown again, the references come back as stored.
    m_view->Show(0);
    EXPECT_EQ(m_view->topLevelItemCount(), 0);
    m_view->Show(1);
    EXPECT_EQ(Tree(),
        (QStringList {
            QStringLiteral("Strutture"), QStringLiteral("  Getti"), QStringLiteral("Casseri")}));
}

TEST_P(ReferencesTest, DataOfAnotherDatabaseIsRefusedWithoutOpeningIt)
{
    TabexConnectionString cs(m_db->GetName());
    const QString otherFile = m_dir.filePath(QStringLiteral("altro.qvl"));
    if (IsPostgres())
        cs.SetInitialCatalog(QStringLiteral("Archivi_altro"));
    else
        cs.SetDataSource(otherFile);
    TabexDatabase other;
    other.SetName(cs.GetText());
    const int databases = int(DArchiviGetDatabaseList().size());

    auto data = Phases(other, {m_a}, 1);
    EXPECT_FALSE(m_view->CopyData(data.get(), nullptr));
    EXPECT_EQ(m_messages->texts,
        QStringList {QStringLiteral("Il dato deve provenire dal database delle banchedati")});
    EXPECT_EQ(int(DArchiviGetDatabaseList().size()), databases);
    EXPECT_FALSE(QFileInfo::exists(otherFile));
    EXPECT_EQ(Count(QStringLiteral("ProvaRif")), 0);

    // A count beyond the ids the data holds is not read.
    auto overstated = Phases(*m_db, {m_a, m_b}, 100000);
    EXPECT_FALSE(m_view->CopyData(overstated.get(), nullptr));
    auto negative = Phases(*m_db, {m_a}, -1);
    EXPECT_FALSE(m_view->CopyData(negative.get(), nullptr));
    EXPECT_EQ(Count(QStringLiteral("ProvaRif")), 0);
    // Data of another kind is not the view's.
    QMimeData articles;
    articles.setData(DRiferimentiView::GetFormat(4),
        Phases(*m_db, {m_a}, 1)->data(DRiferimentiView::GetFormat(5)));
    EXPECT_FALSE(m_view->CopyData(&articles, nullptr));
}

TEST_P(ReferencesTest, AReadOnlyArchiveRefusesChangesInTheHandlers)
{
    auto data = Phases(*m_db, {m_a}, 1);
    ASSERT_TRUE(m_view->CopyData(data.get(), nullptr));
    m_archive->SetReadOnly(true);
    m_view->setCurrentItem(m_view->topLevelItem(0));
    bool enabled = true;
    m_view->OnCommand(DRiferimentiView::idDelete, &enabled);
    EXPECT_FALSE(enabled);
    m_view->OnCommand(DRiferimentiView::idDelete);
    EXPECT_EQ(Count(QStringLiteral("ProvaRif")), 1);
    EXPECT_FALSE(m_view->CopyData(data.get(), nullptr));
    EXPECT_EQ(Count(QStringLiteral("ProvaRif")), 1);
}

TEST(References, SafetyPhaseOrderAndActivities)
{
    EXPECT_EQ(DRiferimentiView::GetSicurezzaOrder(17), 0);
    EXPECT_EQ(DRiferimentiView::GetSicurezzaOrder(27), 28);
    EXPECT_EQ(DRiferimentiView::GetSicurezzaOrder(29), -1);
    QList<int> activities;
    for (int type = -1; type <= 29; ++type)
        if (DRiferimentiView::IsSicurezzaFaseAttivita(type))
            activities << type;
    EXPECT_EQ(activities, (QList<int> {0, 1, 15, 17, 18, 19, 20, 21}));
}

ARCHIVI_BACKENDS(ReferencesTest);
