// Copy wizards over the table "Nodi" on SQLite and PostgreSQL: rows of another
// archive pasted into a tree grid through the wizard (what the user unticks
// stays behind), copies that fail or are refused leaving nothing written, and
// the tree-recordset wizard copying the selected items of a source into a grid.

#include "RowsFixture.h"

#include <lattix/DCopyRecordsetWizard.h>
#include <lattix/LattixCopyWizard.h>
#include <lattix/LattixDbList.h>

#include <tabex/TabexException.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

struct Voce
{
};

using Tree = TabexTreeRecordset<Voce>;

// The user's part of a wizard that the test runs without a modal loop.
using Choice = std::function<int(LattixCopyWizard&)>;

class ScriptedWizard : public LattixCopyWizard
{
public:
    ScriptedWizard(QWidget* parent, Choice choice)
        : LattixCopyWizard(parent)
        , m_choice(std::move(choice))
    {
    }
    int DoModal() override
    {
        OnInitDialog();
        return m_choice ? m_choice(*this) : IDOK;
    }

private:
    Choice m_choice;
};

class NodiGrid : public LattixDbTree<Voce>
{
public:
    NodiGrid()
    {
        SetClipboardName(QStringLiteral("Nodi"));
        ColAddBound(1, new LattixDbTextColumn(QStringLiteral("Nome")), QStringLiteral("Nome"), 300);
        TreeSetCol(1);
    }
    // Records of the other archives of the database are read through a tree
    // of their own.
    TabexRecordset* OnRowDataCopyOpen(
        DArchive& list, TabexDatabase* database, int mode, long archive, long& copyData) override
    {
        if (mode != 0)
            return LattixDbTree<Voce>::OnRowDataCopyOpen(list, database, mode, archive, copyData);
        source = std::make_unique<Tree>();
        source->SetDatabase(database);
        source->SetOpenTable(QStringLiteral("Nodi"));
        source->SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"),
            QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        source->Open(archive);
        // The copy data names the source archive.
        copyData = archive;
        return source.get();
    }
    void OnRowDataCopyClose(long, int) override { source.reset(); }
    LattixCopyWizard* OnRowDataCopyWizardGetDialog(long context, TabexRecordset*) override
    {
        contexts << context;
        return new ScriptedWizard(this, choice);
    }
    // The copy of the n-th record (from 0) raises an error, or makes nothing.
    long OnRowDataCopy(long copyData, TabexBookmark record, long afterId, long parentId,
        int asChild, int& flags) override
    {
        const int n = copies++;
        if (n == failAt)
            TabexThrowException(9);
        if (n == nothingAt)
            return 0;
        return LattixDbTree<Voce>::OnRowDataCopy(
            copyData, record, afterId, parentId, asChild, flags);
    }

    std::unique_ptr<Tree> source;
    Choice choice;
    QList<long> contexts;
    int copies = 0;
    int failAt = -1;
    int nothingAt = -1;
};

class CopyWizardDbTest : public RowsTest
{
protected:
    // Archive 1: T. Archive 2: P(Q(R), S), Z.
    void SetUp() override
    {
        RowsTest::SetUp();
        if (HasFailure() || IsSkipped())
            return;
        Fill({{1, 0, 1, "T"}});
        Fill({{10, 0, 1, "P"}, {11, 10, 1, "Q"}, {12, 11, 1, "R"}, {13, 10, 51, "S"},
                 {14, 0, 51, "Z"}},
            2);
    }
    void Open(Tree& rs, long archive)
    {
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Nodi"));
        rs.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
            QStringLiteral("IdArchivio"));
        rs.Open(archive);
    }
    void Show(NodiGrid& grid)
    {
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // The names under a parent of archive 1, in order, each followed by its
    // children in brackets.
    QString Names(long parent = 0)
    {
        QStringList names;
        QSqlQuery q = m_db.Query(QStringLiteral("SELECT [Id], [Nome] FROM [Nodi] WHERE "
                                                "[IdParent]=? AND [IdArchivio]=1 ORDER BY "
                                                "[InsOrder], [Id]"),
            {qlonglong(parent)});
        QList<QPair<long, QString>> rows;
        while (q.next())
            rows.append({long(q.value(0).toLongLong()), q.value(1).toString()});
        for (const auto& [id, name] : rows) {
            const QString children = Names(id);
            names << (children.isEmpty() ? name : name + u'(' + children + u')');
        }
        return names.join(u' ');
    }
    // Copies the rows P and Z of archive 2 and pastes them before T.
    int PastePZ(NodiGrid& to)
    {
        Tree source;
        Open(source, 2);
        NodiGrid from;
        from.LoadRecordset(&source, 0x40F);
        EXPECT_EQ(from.RowDataSave(1, 2, 0), 1);
        to.MoveFocus(1, 0, 1, 1, 0);
        return to.RowPaste();
    }
};

QString Labels(QTreeWidgetItem* parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        const QString children = Labels(item);
        out << (children.isEmpty() ? item->text(0) : item->text(0) + u'(' + children + u')');
    }
    return out.join(u' ');
}

} // namespace

TEST_P(CopyWizardDbTest, PastedRowsAreChosenInTheWizardAndOnlyTheTickedAreCopied)
{
    Tree target;
    Open(target, 1);
    NodiGrid to;
    Show(to);
    to.LoadRecordset(&target, 0x40F);
    to.SetRowDataCopyWizard(1);
    to.SetRowDataCopyWizardAddItem(QStringLiteral("#Nome# #Nessuno#"));
    to.SetRowDataCopyWizardViewItem(QStringLiteral("Voce #Nome#"));
    QString offered;
    QString described;
    to.choice = [&](LattixCopyWizard& w) {
        offered = Labels(w.GetTree()->invisibleRootItem());
        described = w.GetView()->toPlainText();
        // The user unticks Q with the keyboard.
        w.GetTree()->expandAll();
        w.GetTree()->setCurrentItem(w.GetTree()->topLevelItem(0)->child(0));
        QTest::keyClick(w.GetTree(), Qt::Key_Space);
        return int(DCopyWizard::IDOK);
    };
    EXPECT_EQ(PastePZ(to), 2);
    EXPECT_EQ(offered, "P #Nessuno#(Q #Nessuno#(R #Nessuno#) S #Nessuno#) Z #Nessuno#");
    EXPECT_EQ(described, "Voce P");
    EXPECT_EQ(to.contexts, (QList<long> {2}));
    EXPECT_EQ(Names(), "P(S) Z T");
    EXPECT_EQ(Count(QStringLiteral("Nodi"), QStringLiteral("[IdArchivio]=2")), 5);
    EXPECT_EQ(to.GetLastEditError(), QString());
    // The grid shows the copies (and its append row).
    EXPECT_EQ(to.RowLast(), 4);
}

TEST_P(CopyWizardDbTest, WithoutTheOptionOrWithTheWizardCancelled)
{
    Tree target;
    Open(target, 1);
    NodiGrid to;
    Show(to);
    to.LoadRecordset(&target, 0x40F);
    // Cancelled: nothing is copied and nothing is reported as placed.
    to.SetRowDataCopyWizard(1);
    to.choice = [](LattixCopyWizard&) { return int(DCopyWizard::IDCANCEL); };
    EXPECT_EQ(PastePZ(to), 0);
    EXPECT_EQ(Names(), "T");
    // Without the option the whole subtrees are copied at once.
    to.SetRowDataCopyWizard(0);
    EXPECT_EQ(PastePZ(to), 2);
    EXPECT_EQ(to.contexts.size(), 1);
    EXPECT_EQ(Names(), "P(Q(R) S) Z T");
}

TEST_P(CopyWizardDbTest, ACopyThatFailsOrMakesNothingLeavesNothingAndTellsTheUser)
{
    Tree target;
    Open(target, 1);
    NodiGrid to;
    Show(to);
    to.LoadRecordset(&target, 0x40F);
    to.SetRowDataCopyWizard(1);
    // The third record (R) fails after P and Q were written.
    to.failAt = 2;
    EXPECT_EQ(PastePZ(to), 0);
    EXPECT_EQ(Names(), "T");
    EXPECT_FALSE(to.GetLastEditError().isEmpty());
    EXPECT_EQ(to.RowLast(), 2);
    // The copy of Z makes nothing: P's subtree is not kept either.
    to.failAt = -1;
    to.copies = 0;
    to.nothingAt = 4;
    to.EditError(QString());
    EXPECT_EQ(PastePZ(to), 0);
    EXPECT_EQ(Names(), "T");
    EXPECT_EQ(to.GetLastEditError(), DCopyWizard::CopyFailedText());
    // Grid and recordset still write: a plain copy goes through afterwards.
    to.nothingAt = -1;
    EXPECT_EQ(PastePZ(to), 2);
    EXPECT_EQ(Names(), "P(Q(R) S) Z T");
}

TEST_P(CopyWizardDbTest, TreeWizardCopiesTheSelectedItemsIntoTheGrid)
{
    Tree target;
    Open(target, 1);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&target, 0x40F);
    Tree source;
    Open(source, 2);
    // Nothing selected: no top items, nothing copied.
    {
        LattixDbTreeCopyWizard<Voce> wizard;
        wizard.SetGrid(&grid);
        wizard.SetRecordset(&source);
        EXPECT_TRUE(wizard.GetTopItems().empty());
        EXPECT_EQ(wizard.Copy(0, 0, nullptr), 0);
        EXPECT_EQ(grid.copies, 0);
    }
    // Q (whose parent is not selected) and Z are top items, level by level;
    // R under Q is copied under Q's copy; S is not selected.
    for (long id : {11L, 12L, 14L})
        source.SetSelected(source.TabexRecordset::GetBookmark(id));
    LattixDbTreeCopyWizard<Voce> wizard;
    wizard.SetGrid(&grid);
    wizard.SetRecordset(&source);
    ASSERT_EQ(wizard.GetTopItems().size(), 2u);
    EXPECT_EQ(wizard.Copy(1, 0, nullptr), 2);
    EXPECT_EQ(Names(), "T Z Q(R)");
    EXPECT_EQ(wizard.GetCopied().size(), 2);
    EXPECT_EQ(grid.RowLast(), 4);
}

TEST_P(CopyWizardDbTest, TreeWizardUndoesEverythingWhenOneItemFails)
{
    Tree target;
    Open(target, 1);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&target, 0x40F);
    Tree source;
    Open(source, 2);
    for (long id : {10L, 11L, 12L, 13L, 14L})
        source.SetSelected(source.TabexRecordset::GetBookmark(id));
    grid.failAt = 3;
    LattixDbTreeCopyWizard<Voce> wizard;
    wizard.SetGrid(&grid);
    wizard.SetRecordset(&source);
    // Offered and unticked in the dialog: S stays behind.
    wizard.OnInitDialog();
    EXPECT_EQ(wizard.Copy(0, 0, nullptr), 0);
    EXPECT_EQ(Names(), "T");
    EXPECT_FALSE(grid.GetLastEditError().isEmpty());
    EXPECT_EQ(grid.RowLast(), 2);
    grid.failAt = -1;
    grid.copies = 0;
    wizard.SetChecked(wizard.GetRoot()->first->first->next, false);
    EXPECT_EQ(wizard.Copy(0, 0, nullptr), 2);
    EXPECT_EQ(Names(), "P(Q(R)) Z T");
}

TEST_P(CopyWizardDbTest, TheGridWizardOffersSelectedRowsWithoutSelectedAncestorsAtTheTop)
{
    Tree target;
    Open(target, 1);
    NodiGrid grid;
    grid.LoadRecordset(&target, 0x40F);
    Tree source;
    Open(source, 2);
    for (long id : {11L, 12L, 14L})
        source.SetSelected(source.TabexRecordset::GetBookmark(id));
    LattixCopyWizard wizard(&grid);
    wizard.SetGrid(&grid);
    wizard.SetRecordset(&source);
    // Level by level: Z on the top level, then Q under the unselected P.
    ASSERT_EQ(wizard.LoadData(), 2);
    EXPECT_EQ(source.GetId(wizard.GetTopRows()[0]), 14);
    EXPECT_EQ(source.GetId(wizard.GetTopRows()[1]), 11);
    // A read-only grid takes nothing.
    grid.SetReadOnly(true);
    EXPECT_EQ(wizard.Copy(0, 0, nullptr), 0);
    EXPECT_EQ(grid.copies, 0);
    grid.SetReadOnly(false);
    QList<long> copied;
    EXPECT_EQ(wizard.Copy(1, 0, nullptr, &copied), 2);
    EXPECT_EQ(copied.size(), 2);
    EXPECT_EQ(Names(), "T Z Q(R)");
    EXPECT_EQ(grid.RowLast(), 4);
}

TABEX_BACKENDS(CopyWizardDbTest);
