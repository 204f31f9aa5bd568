// The filters of the shared tables on both back ends (payment terms, standard
// chapters, event categories) and a format save that fails half-way.

#include "ReferenceTestSupport.h"

#include <archivi/DArchiviEventiCategoria.h>
#include <archivi/DArchiviFormat.h>
#include <archivi/DCapitoliStandardTable.h>
#include <archivi/DFilter.h>
#include <archivi/DFilterView.h>
#include <archivi/DPagamenti.h>

#include <kernix/DExist.h>

#include <QTreeWidgetItem>

namespace {

QStringList texts(QTreeWidgetItem* parent)
{
    QStringList list;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        list << parent->child(i)->text(0);
    return list;
}

} // namespace

class ReferenceFilters : public ReferenceBackendTest
{
};

TEST_P(ReferenceFilters, PaymentTermsAreTheChoicesAfterTheNullItem)
{
    for (const char* name : {"30 gg", "Rimessa diretta"}) {
        DPagamentiTable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Nome = QString::fromUtf8(name);
        table.Update();
    }
    DFilterView pane;
    DPagamentiFilter filter;
    DFilterTreeData data;
    filter.SetFilterData(&data, m_db, 1);
    pane.Add(&filter, QStringLiteral("Pagamenti"));
    filter.Load();
    const QStringList shown = texts(filter.GetRootItem());
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_TRUE(filter.GetNullItem());
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("30 gg")));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Rimessa diretta")));
}

TEST_P(ReferenceFilters, ChaptersKeepTheirMainLevelFixed)
{
    long labour = 0, child = 0;
    {
        DCapitoliStandardTable table(m_db);
        table.Open(1);
        labour = table.GetMainType(1);
        table.AddNewLast(labour);
        table.m_IdParent = labour;
        table.m_Codice = QStringLiteral("L.01");
        table.Update();
        child = table.GetIdValue();
    }
    DFilterView pane;
    DCapitoliStandardFilter filter;
    DFilterTreeData data;
    filter.SetFilterData(&data, m_db, 1);
    pane.Add(&filter, QStringLiteral("Capitoli"));
    filter.Load();
    QTreeWidgetItem* main = filter.GetItemOfId(labour);
    ASSERT_TRUE(main);
    ASSERT_TRUE(filter.GetItemOfId(child));
    EXPECT_EQ(filter.GetItemOfId(child)->parent(), main);

    // Main chapters are neither added, deleted nor moved out of their level;
    // the root takes nothing.
    EXPECT_EQ(filter.AddItem(main, DFilterDBTree::cmdInsertAfter, 0), 0);
    EXPECT_EQ(filter.AddItem(filter.GetRootItem(), DFilterDBTree::cmdInsertAt, 0), 0);
    EXPECT_EQ(filter.DeleteItem(main, 0), 0);
    EXPECT_EQ(filter.MoveItem(main, DFilterDBTree::moveLevelDown, 0), 0);
    EXPECT_EQ(filter.MoveItem(filter.GetItemOfId(child), DFilterDBTree::moveLevelUp, 0), 0);
    EXPECT_EQ(filter.PasteItem(filter.GetRootItem(), 0), 0);
    EXPECT_EQ(Count(QStringLiteral("CapitoliStandard")), 10);
}

TEST_P(ReferenceFilters, EventCategoriesAreTheChoicesAndAnEmptyNameIsRefused)
{
    {
        DArchiviEventiCategoriaTable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Nome = QStringLiteral("Riunione");
        table.Update();
    }
    DFilterView pane;
    DArchiviEventiCategoriaFilter filter;
    DFilterTreeData data;
    filter.SetFilterData(&data, m_db, 1);
    pane.Add(&filter, QStringLiteral("Categorie"));
    filter.Load();
    EXPECT_EQ(texts(filter.GetRootItem()),
        (QStringList {QStringLiteral("Non appartenenti"), QStringLiteral("Riunione")}));
    EXPECT_EQ(filter.WriteTextItem(QString()), 0);
}

TEST_P(ReferenceFilters, AFormatSaveThatFailsWritesNothingAndStaysModified)
{
    const long id = AddArchive(m_db, QStringLiteral("Stima"));
    DExist all;
    for (int t = 0; t < DArchiviFormat::formatTypes; ++t)
        all.Set(t);
    DArchiviFormat formats;
    formats.Load(m_db, id, all);
    formats.SetFormat(0, QStringLiteral("0,000"));
    formats.Save(m_db, id, all);
    ASSERT_FALSE(formats.IsModified());

    // The database refuses the row of one type, after others were rewritten.
    if (IsPostgres()) {
        m_db->Execute(QStringLiteral(
            "CREATE FUNCTION rifiuta_formato() RETURNS trigger AS $$ BEGIN IF NEW.\"Tipo\" = 20 "
            "THEN RAISE EXCEPTION 'rifiutato'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        m_db->Execute(QStringLiteral("CREATE TRIGGER rifiuta_formato BEFORE INSERT ON "
                                     "\"ArchiviFormati\" FOR EACH ROW EXECUTE FUNCTION "
                                     "rifiuta_formato()"));
    } else {
        m_db->Execute(QStringLiteral("CREATE TRIGGER rifiuta_formato BEFORE INSERT ON "
                                     "ArchiviFormati WHEN NEW.Tipo = 20 BEGIN SELECT "
                                     "RAISE(ABORT, 'rifiutato'); END"));
    }
    formats.SetFormat(0, QStringLiteral("0,0"));
    formats.Save(m_db, id, all);
    EXPECT_TRUE(formats.IsModified());
    EXPECT_EQ(
        Count(QStringLiteral("ArchiviFormati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)}),
        34);
    DArchiviFormat stored;
    stored.Load(m_db, id, all);
    EXPECT_EQ(stored.Get(0), QStringLiteral("0,000"));
}

ARCHIVI_BACKENDS(ReferenceFilters);
