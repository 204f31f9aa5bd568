#include "PraediaTestFixture.h"

#include <praedia/DDatiGrid.h>
#include <praedia/DDatiGridInsertColumn.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

class GridTest : public PraediaBackendTest
{
protected:
    void SetUp() override
    {
        PraediaBackendTest::SetUp();
        if (IsSkipped())
            return;
        m_archive = OpenArchive(AddRow(0, 1, QStringLiteral("Stima")));
        ASSERT_TRUE(m_archive);
        m_praedia = DPraediaGetInstance(m_archive.get());
        ASSERT_TRUE(m_praedia);
        m_tree = m_praedia->GetTable();
        m_table = AddItem(*m_tree, 0, QStringLiteral("Tabella"), DDatiTable::typeTable);
        m_grid = std::make_unique<DDatiGrid>();
        m_grid->SetPraedia(m_praedia);
        m_grid->resize(500, 300);
        m_grid->show();
    }
    void TearDown() override
    {
        m_grid.reset();
        m_archive.reset();
        PraediaBackendTest::TearDown();
    }

    // The names of the children of an item, in tree order.
    QStringList Children(long id)
    {
        QStringList names;
        for (auto* c = m_tree->Get(id)->GetFirstChild(); c; c = c->GetNext())
            names << c->m_strName;
        return names;
    }
    long Child(long id, int index)
    {
        auto* c = m_tree->Get(id)->GetFirstChild();
        for (int i = 0; c && i < index; ++i)
            c = c->GetNext();
        return c ? c->GetId() : 0;
    }
    // Types a value into a cell the way an edit ends: the cell changes and the
    // row is saved when the focus leaves it.
    int Type(int row, int column, const std::function<void(DDatiGrid::Cell_t&)>& set)
    {
        EXPECT_TRUE(m_grid->MoveFocus(row, column, 1, 1, 0));
        // The value goes straight into the record: the cell editor stays out.
        m_grid->UndoEdit();
        DDatiGrid::Cell_t* cell = m_grid->GetCell(m_grid->GetEditRecord(), column);
        EXPECT_TRUE(cell);
        if (!cell)
            return 0;
        set(*cell);
        cell->changed = true;
        m_grid->RowSetModify(row, 1);
        return m_grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
    }
    void WriteCell(long row, const QString& name, int kind, const std::function<void()>& write)
    {
        const long id = AddItem(*m_tree, row, name, kind);
        m_tree->Move(id);
        m_tree->Edit();
        write();
        m_tree->Update();
    }
    // A stored table: columns Prezzo (number) and Nota (text); one row named
    // "7" with both cells and a cell "Vecchio" that matches no column.
    void StoredTable(DDatiTable::DataEditTable& value)
    {
        DDatiTable::ColumnList_t list;
        list.nNextId = 102;
        list.columns << DDatiTable::Column_t {QStringLiteral("Prezzo"), 2, QStringLiteral("0.00"),
            100} << DDatiTable::Column_t {QStringLiteral("Nota"), 1, QString(), 101};
        DDatiTable::WriteColumns(value.columns, list);
        const long row = AddItem(*m_tree, m_table, QStringLiteral("7"), DDatiTable::typeRow);
        WriteCell(row, QStringLiteral("Prezzo"), 2, [&] {
            m_tree->WriteValue(DDatiTable::DataEditNum {12.5, QStringLiteral("0.00")});
        });
        WriteCell(row, QStringLiteral("Nota"), 1, [&] { m_tree->WriteValue(QStringLiteral("a")); });
        WriteCell(
            row, QStringLiteral("Vecchio"), 1, [&] { m_tree->WriteValue(QStringLiteral("b")); });
    }

    std::unique_ptr<DArchivi> m_archive;
    DPraedia* m_praedia = nullptr;
    DDatiTable* m_tree = nullptr;
    long m_table = 0;
    std::unique_ptr<DDatiGrid> m_grid;
};

TEST_P(GridTest, AddingAndRemovingRowsAndColumnsRenumbersRowItems)
{
    DDatiTable::DataEditTable value;
    m_grid->Load(value, m_tree, m_table);
    EXPECT_EQ(m_grid->AddColumn(QStringLiteral("Prezzo"), 2, QStringLiteral("0.00")), 0);
    EXPECT_EQ(m_grid->AddColumn(QStringLiteral("Nota"), 1, QString()), 1);
    EXPECT_EQ(m_grid->GetColumns()[0].Id, 100);

    // Three stored rows, then a price in the second.
    EXPECT_EQ(m_grid->RowAdd(1, 3, 0x04), 3);
    EXPECT_EQ(Children(m_table), (QStringList {"1", "2", "3"}));
    const long second = Child(m_table, 1);
    EXPECT_TRUE(Type(2, 0, [](DDatiGrid::Cell_t& c) {
        c.value = 5;
        c.null = false;
    }));
    EXPECT_EQ(Children(second), QStringList {"Prezzo"});

    // A row inserted before it renumbers the rows that follow.
    EXPECT_EQ(m_grid->RowAdd(2, 1, 0x04), 1);
    EXPECT_EQ(Children(m_table), (QStringList {"1", "2", "3", "4"}));
    EXPECT_EQ(Child(m_table, 2), second);
    EXPECT_EQ(m_grid->GetRowItem(3), second);

    // Removing the first two rows does the same.
    EXPECT_EQ(m_grid->RowRemove(1, 2, 1), 2);
    EXPECT_EQ(Children(m_table), (QStringList {"1", "2"}));
    EXPECT_EQ(Child(m_table, 0), second);

    // A row typed into the append row is stored after the last one.
    const int append = m_grid->RowLast();
    EXPECT_EQ(append, 3);
    EXPECT_TRUE(Type(append, 1, [](DDatiGrid::Cell_t& c) { c.text = QStringLiteral("nuova"); }));
    EXPECT_EQ(Children(m_table), (QStringList {"1", "2", "3"}));
    EXPECT_EQ(Children(Child(m_table, 2)), QStringList {"Nota"});

    // Emptying a cell deletes its item; removing a column deletes its cells.
    EXPECT_TRUE(Type(append, 1, [](DDatiGrid::Cell_t& c) { c.text.clear(); }));
    EXPECT_TRUE(Children(Child(m_table, 2)).isEmpty());
    m_grid->RemoveColumn(0);
    EXPECT_TRUE(Children(second).isEmpty());
    EXPECT_EQ(m_grid->ColCount(), 1);

    m_grid->Save(value);
    const DDatiTable::ColumnList_t list = DDatiTable::ReadColumns(value.columns);
    ASSERT_EQ(list.columns.size(), 1);
    EXPECT_EQ(list.columns[0].Name, QStringLiteral("Nota"));
    EXPECT_EQ(list.nNextId, 102);
    EXPECT_FALSE(value.grid.IsEmpty());

    // Loaded again, the rows and the next id come back.
    m_grid->Load(value, m_tree, m_table);
    EXPECT_EQ(m_grid->RowLast(), 4);
    EXPECT_EQ(m_grid->AddColumn(QStringLiteral("Data"), 3, QString()), 1);
    EXPECT_EQ(m_grid->GetColumns()[1].Id, 102);
}

TEST_P(GridTest, LoadingNeverWritesAndTheExplicitSaveTidies)
{
    DDatiTable::DataEditTable value;
    StoredTable(value);
    const long row = Child(m_table, 0);
    const QStringList stored {"Prezzo", "Nota", "Vecchio"};

    struct Case
    {
        const char* name;
        bool damaged;
        bool readOnly;
    };
    for (const Case& c : {Case {"danneggiata", true, false}, Case {"sola lettura", false, true},
             Case {"scrivibile", false, false}}) {
        SCOPED_TRACE(c.name);
        DDatiTable::DataEditTable shown;
        shown.columns = value.columns;
        if (c.damaged) {
            // The second column record is cut short.
            QByteArray bytes = shown.columns.data();
            bytes.chop(3);
            shown.columns.Reset();
            shown.columns.SetData(bytes.constData(), unsigned(bytes.size()));
        }
        m_archive->SetReadOnly(c.readOnly);
        const QByteArray before = shown.columns.data();

        // Showing the item in another kind (an empty column list) writes nothing.
        DDatiTable::DataEditTable empty;
        m_grid->Load(empty, m_tree, m_table);
        EXPECT_EQ(Children(row), stored);

        m_grid->Load(shown, m_tree, m_table);
        EXPECT_EQ(m_grid->GetColumns().size(), c.damaged ? 1 : 2);
        EXPECT_EQ(m_grid->IsDamaged(), c.damaged);
        EXPECT_EQ(m_grid->RowHasAttrib(LattixCore::rowEdit) != 0, !c.damaged && !c.readOnly);
        EXPECT_EQ(Children(row), stored);
        EXPECT_EQ(m_tree->Get(row)->m_strName, QStringLiteral("7"));
        void* record = m_grid->RecordLoad(1);
        EXPECT_EQ(m_grid->GetCell(record, 0)->value, 12.5);
        m_grid->RecordDestroy(1, record);

        m_grid->Save(shown);
        m_grid->Tidy();
        if (c.damaged || c.readOnly) {
            EXPECT_EQ(shown.columns.data(), before);
            EXPECT_EQ(Children(row), stored);
            EXPECT_EQ(m_tree->Get(row)->m_strName, QStringLiteral("7"));
        } else {
            EXPECT_EQ(Children(row), (QStringList {"Prezzo", "Nota"}));
            EXPECT_EQ(m_tree->Get(row)->m_strName, QStringLiteral("1"));
        }
    }
}

TEST_P(GridTest, RowWithACellThatCannotBeWrittenStaysModified)
{
    DDatiTable::DataEditTable value;
    DDatiTable::ColumnList_t list;
    list.columns << DDatiTable::Column_t {QStringLiteral("Testo"), 0, QString(), 100}
                 << DDatiTable::Column_t {QStringLiteral("Nota"), 1, QString(), 101};
    DDatiTable::WriteColumns(value.columns, list);
    const long row = AddItem(*m_tree, m_table, QStringLiteral("1"), DDatiTable::typeRow);
    // A rich text whose stored bytes cannot be read.
    const QByteArray damaged(12, '\xFF');
    WriteCell(row, QStringLiteral("Testo"), 0, [&] {
        m_tree->GetValue().SetData(damaged.constData(), unsigned(damaged.size()));
        m_tree->SetValue();
    });
    const long cell = Child(row, 0);
    m_grid->Load(value, m_tree, m_table);

    EXPECT_TRUE(m_grid->MoveFocus(1, 0, 1, 1, 0));
    m_grid->UndoEdit();
    auto* record = m_grid->GetEditRecord();
    m_grid->GetCell(record, 0)->rtf.SetData("{\\rtf1 nuovo}", 12);
    m_grid->GetCell(record, 0)->changed = true;
    m_grid->GetCell(record, 1)->text = QStringLiteral("scritta");
    m_grid->GetCell(record, 1)->changed = true;
    m_grid->RowSetModify(1, 1);
    EXPECT_FALSE(m_grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_TRUE(m_grid->RowGetState(1, LattixCore::stateModified));
    EXPECT_TRUE(m_grid->GetLastEditError().contains(QStringLiteral("Testo")));
    // The cell that could be written was; the damaged one keeps its bytes.
    EXPECT_EQ(Children(row), (QStringList {"Testo", "Nota"}));
    m_tree->Move(cell);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m_tree->GetValue().GetData()),
                  qsizetype(m_tree->GetValue().GetSize())),
        damaged);
}

TEST_P(GridTest, ColumnDialogChecksNames)
{
    DDatiTable::DataEditTable value;
    m_grid->Load(value, m_tree, m_table);
    m_grid->AddColumn(QStringLiteral("Prezzo"), 2, QString());
    m_grid->AddColumn(QStringLiteral("Nota"), 1, QString());
    struct Case
    {
        QString name;
        int column;
        unsigned refused;
    };
    const Case cases[] = {
        {QStringLiteral(" "), -1, PraediaString::NomeVuoto},
        {QString(250, u'a'), -1, 0},
        {QString(251, u'a'), -1, PraediaString::NomeLungo},
        {QStringLiteral("a.b"), -1, PraediaString::NomeNonValido},
        {QStringLiteral("Prezzo"), -1, PraediaString::NomeEsistente},
        {QStringLiteral("Prezzo"), 0, 0},
        {QStringLiteral("Prezzo"), 1, PraediaString::NomeEsistente},
    };
    for (const Case& c : cases) {
        DDatiGridInsertColumn dialog;
        dialog.m_pGrid = m_grid.get();
        dialog.m_nColumn = c.column;
        dialog.m_strName = c.name;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.CheckName(), c.refused) << c.name.left(20).toStdString();
    }

    // A new column: OK waits for a usable name; the text types empty the format.
    DDatiGridInsertColumn dialog;
    dialog.m_pGrid = m_grid.get();
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    EXPECT_FALSE(dialog.GetFormatEdit()->text().isEmpty());
    dialog.GetTypeList()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.GetFormatEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.GetFormatButton()->isEnabled());
    QTimer::singleShot(0, [&] {
        dialog.GetNameEdit()->setText(QStringLiteral("Descrizione"));
        EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
        dialog.GetOkButton()->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("Descrizione"));
    EXPECT_EQ(dialog.m_nKind, DDatiTable::typeText);

    // A refused name shows its message and keeps the dialog open.
    DDatiGridInsertColumn duplicate;
    duplicate.m_pGrid = m_grid.get();
    duplicate.m_strName = QStringLiteral("Nota");
    QTimer::singleShot(0, [&] {
        duplicate.GetOkButton()->click();
        QTimer::singleShot(100, [&] {
            EXPECT_TRUE(duplicate.isVisible());
            duplicate.reject();
        });
    });
    EXPECT_EQ(duplicate.exec(), QDialog::Rejected);
    EXPECT_EQ(m_messages->texts, QStringList {QStringLiteral("Il nome specificato esiste già.")});
}

PRAEDIA_BACKENDS(GridTest);
