// A grid over an array of records in memory: typed edits reach the elements,
// inserted and removed rows insert and remove elements.

#include <lattix/DGEditData.h>
#include <lattix/LattixRecord.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

struct Riga
{
    QString nome;
};

class RigheGrid : public LattixRecord<Riga>
{
public:
    RigheGrid() { ColAdd(1, QStringLiteral("Nome"), 300); }
    void DataExchange(LattixData& data) override
    {
        Riga* record = GetRecord(data.GetRow());
        QString text = record ? record->nome : QString();
        DGEditData(data, text);
        if (data.IsModified() && record)
            record->nome = text;
    }
    void OnRecordNew(LattixDataRow*, Riga& record) override
    {
        record.nome = QStringLiteral("nuova");
    }
    int OnRowRemoveConfirm() override { return 1; }
};

QString names(const std::vector<Riga>& rows)
{
    QStringList out;
    for (const Riga& r : rows)
        out << r.nome;
    return out.join(u' ');
}

} // namespace

TEST(RecordGrid, EditsInsertsAndRemovesReachTheArray)
{
    std::vector<Riga> rows {{"a"}, {"b"}, {"c"}};
    RigheGrid grid;
    grid.resize(400, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_EQ(grid.LoadArray(&rows, 0x40F, 0), 1);
    EXPECT_EQ(grid.RowLast(), 4);
    // Typing into the second row.
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(2, 0, 0, 0).center());
    auto* editor = dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("bi"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_EQ(names(rows), "a bi c");
    // Insert before the third row, then remove the first.
    grid.MoveFocus(3, 0, 1, 1, 0);
    ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdAddRow, 3));
    EXPECT_EQ(names(rows), "a bi nuova c");
    grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
    EXPECT_EQ(grid.RowRemove(1, 1, 1), 1);
    EXPECT_EQ(names(rows), "bi nuova c");
    EXPECT_EQ(grid.GetRecord(3)->nome, "c");
    EXPECT_EQ(grid.UnloadArray(), 1);
    EXPECT_EQ(grid.GetRecord(1), nullptr);
}

TEST(RecordGrid, AFilterUpdateHidesRecordsAndEditsStillReachTheirElements)
{
    class FilteredGrid : public RigheGrid
    {
    public:
        QString hidden;
        int OnDataRowLoadFilter(LattixDataRow* row) override
        {
            const Riga* record
                = row->IsNull() || !GetArray() ? nullptr : &(*GetArray())[size_t(row->GetId())];
            return !record || hidden.isEmpty() || !record->nome.startsWith(hidden);
        }
    };
    std::vector<Riga> rows {{"a"}, {"xb"}, {"c"}};
    FilteredGrid grid;
    grid.resize(400, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_EQ(grid.LoadArray(&rows, 0x40F, 0), 1);
    grid.hidden = QStringLiteral("x");
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    ASSERT_EQ(grid.RowLast(), 3) << "two rows and the append row";
    EXPECT_EQ(grid.GetRecord(2)->nome, "c");
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(2, 0, 0, 0).center());
    auto* editor = dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("ci"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_EQ(names(rows), "a xb ci");
    grid.hidden.clear();
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    EXPECT_EQ(grid.RowLast(), 4);
    EXPECT_EQ(grid.GetRecord(2)->nome, "xb");
}
