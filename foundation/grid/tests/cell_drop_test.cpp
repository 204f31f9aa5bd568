// Drops onto one cell: texts, rich texts, numbers and dates read as outside
// input by the cell they land on, and rows of a grid that never go into a cell.

#include "LattixTestPaste.h"

#include <lattix/Lattix.h>
#include <lattix/LattixOleDropTarget.h>
#include <lattix/LattixTypedColumns.h>

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DDate.h>

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Stored
{
    double amount = 1.0;
    QString format = QStringLiteral("0");
    CDate day = CDate(2024, 1, 1);
    QString name = QStringLiteral("nome");
};

class DropGrid : public Lattix
{
public:
    LattixDataDoubleColumn amount;
    LattixDataDateColumn day;
    LattixDataTextColumn name;
    std::vector<Stored> table {Stored {}};

    DropGrid()
    {
        amount.SetLenFormat(10);
        name.SetMaxTextSize(8);
        ColAdd(1, &amount, QStringLiteral("Importo"), 80);
        ColAdd(2, &day, QStringLiteral("Data"), 80);
        ColAdd(3, &name, QStringLiteral("Nome"), 80);
        DataRowAdd(nullptr, nullptr)->SetId(0);
        DataRowLoad(rowEdit | rowDragDrop, 1);
    }
    int OnRecordLoad(LattixDataRow* row, int, void* record) override
    {
        if (!row || !record || row->IsNull())
            return 1;
        const Stored& s = table[row->GetId()];
        amount.SetValue(record, s.amount, s.format);
        day.SetValue(record, s.day);
        name.SetValue(record, s.name);
        return 1;
    }
    int OnRecordSave(LattixDataRow* row, int, void* record) override
    {
        if (!row || !record)
            return 1;
        Stored& s = table[row->GetId()];
        s.amount = amount.GetValue(record);
        s.format = amount.GetFormat(record);
        s.day = day.GetValue(record);
        s.name = name.GetValue(record);
        return 1;
    }
};

std::unique_ptr<QMimeData> Text(const QString& text)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(text);
    return mime;
}

} // namespace

TEST(CellDrop, NumbersKeepTheirOwnFormatAndTextIsReadByTheCell)
{
    DropGrid grid;
    DDataSource source;
    source.CacheNUMBERData(3.25, QStringLiteral("0,00"));
    EXPECT_EQ(LattixCellTakes(grid, 1, 0, source.GetOleDataSource()), 1);
    EXPECT_EQ(LattixDropOnCell(grid, 1, 0, source.GetOleDataSource()), 1);
    EXPECT_DOUBLE_EQ(grid.table[0].amount, 3.25);
    EXPECT_EQ(grid.table[0].format, QStringLiteral("0,00")) << "the dropped number's format";

    grid.EditError(QString());
    EXPECT_EQ(LattixDropOnCell(grid, 1, 0, Text(QStringLiteral("abc")).get()), 0);
    EXPECT_EQ(grid.GetLastEditError(), QStringLiteral("Digitare un numero."));
    EXPECT_DOUBLE_EQ(grid.table[0].amount, 3.25) << "the stored value stays";

    EXPECT_EQ(LattixDropOnCell(grid, 1, 0, Text(QStringLiteral("  7")).get()), 1);
    EXPECT_DOUBLE_EQ(grid.table[0].amount, 7.0);
}

TEST(CellDrop, DatesAndTextsAndRichTexts)
{
    DropGrid grid;
    DDataSource source;
    source.CacheDATEData(CDate(2025, 6, 30), QString());
    ASSERT_EQ(LattixDropOnCell(grid, 1, 1, source.GetOleDataSource()), 1);
    EXPECT_TRUE(grid.table[0].day == CDate(2025, 6, 30));

    EXPECT_EQ(LattixDropOnCell(grid, 1, 2, Text(QStringLiteral("un nome lungo")).get()), 1);
    EXPECT_EQ(grid.table[0].name, QStringLiteral("un nome ")) << "cut to the column's length";

    QMimeData rtf;
    rtf.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b Rosa}}"));
    EXPECT_EQ(LattixDropOnCell(grid, 1, 2, &rtf), 1);
    EXPECT_EQ(grid.table[0].name, QStringLiteral("Rosa"));
}

TEST(CellDrop, BrokenDataAndGridRowsNeverReachACell)
{
    DropGrid grid;
    QMimeData broken;
    broken.setData(QLatin1String(DClipboard::s_nNUMBERFormat), QByteArray("\x01\x02", 2));
    EXPECT_EQ(LattixDropOnCell(grid, 1, 0, &broken), 0);
    EXPECT_DOUBLE_EQ(grid.table[0].amount, 1.0);

    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QMimeData rows;
    rows.setData(LattixCore::ClipboardMime(), QByteArray(4, '\0'));
    rows.setText(QStringLiteral("5"));
    // Rows dropped onto a cell go in as rows (none here), never into the cell;
    // text dropped there goes into it.
    const QPoint cell = grid.CellGetPosition(1, 0, 0, 0).center();
    const int last = grid.RowLast();
    EXPECT_EQ(
        grid.GetDropTarget()->OnDropEx(nullptr, &rows, Qt::CopyAction, Qt::CopyAction, cell), 0);
    EXPECT_DOUBLE_EQ(grid.table[0].amount, 1.0);
    EXPECT_EQ(grid.RowLast(), last);
    EXPECT_EQ(grid.GetDropTarget()->OnDropEx(
                  nullptr, Text(QStringLiteral("5")).get(), Qt::CopyAction, Qt::CopyAction, cell),
        1);
    EXPECT_DOUBLE_EQ(grid.table[0].amount, 5.0);
    EXPECT_EQ(grid.RowLast(), last);
    QMimeData nothing;
    EXPECT_EQ(LattixCellTakes(grid, 1, 0, &nothing), 0);
}

namespace {
// Carries drags in place of the platform: records what the drag holds.
struct DragSeen
{
    int calls = 0;
    QStringList formats;
    QString text;
    bool gridWasSource = false;
};
} // namespace

TEST(CellDrag, ACellGivesItsValueToTheDrag)
{
    DropGrid grid;
    DragSeen seen;
    DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions allowed) {
        ++seen.calls;
        seen.formats = drag->mimeData()->formats();
        seen.text = drag->mimeData()->text();
        seen.gridWasSource = grid.IsDragSource();
        return (allowed & Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    });
    EXPECT_EQ(grid.CellDragBegin(1, 2), int(Qt::CopyAction));
    EXPECT_EQ(seen.text, QStringLiteral("nome"));
    EXPECT_TRUE(seen.gridWasSource);
    EXPECT_FALSE(grid.IsDragSource());
    // A number goes as a number with its format, and as its text.
    EXPECT_EQ(grid.CellDragBegin(1, 0), int(Qt::CopyAction));
    EXPECT_TRUE(seen.formats.contains(QString::fromLatin1(DClipboard::s_nNUMBERFormat)));
    EXPECT_TRUE(seen.formats.contains(QStringLiteral("text/plain")));
    EXPECT_EQ(grid.CellDragBegin(1, 1), int(Qt::CopyAction));
    EXPECT_TRUE(seen.formats.contains(QString::fromLatin1(DClipboard::s_nDATEFormat)));
    // An empty cell offers nothing: no drag starts.
    grid.table[0].name.clear();
    grid.RowReload(1, true);
    const int before = seen.calls;
    EXPECT_EQ(grid.CellDragBegin(1, 2), 0);
    EXPECT_EQ(seen.calls, before);

    // By the mouse: a press on a cell of a grid that opens no editor, then a
    // move beyond the drag distance.
    grid.SetReadOnly(true);
    grid.table[0].name = QStringLiteral("mouse");
    grid.RowReload(1, true);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QPoint at = grid.CellGetPosition(1, 2, 0, 0).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(grid.IsEdit());
    QTest::mouseMove(grid.viewport(), at + QPoint(QApplication::startDragDistance() + 5, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(seen.calls, before + 1);
    EXPECT_EQ(seen.text, QStringLiteral("mouse"));
    DDataSource::SetDragHandler(nullptr);
}

namespace {
// Chooses the n-th item of the next popup menu, or dismisses it (n = 0).
void ChooseInNextMenu(int n)
{
    QTimer::singleShot(0, [n] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        if (n == 0) {
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        for (int i = 0; i < n; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
}
} // namespace

TEST(CellDrop, ADropThatMayMoveAsksHow)
{
    DropGrid grid;
    const int both = Qt::CopyAction | Qt::MoveAction;
    ChooseInNextMenu(1); // "Sposta qui"
    EXPECT_EQ(
        LattixDropOnCell(grid, 1, 2, Text(QStringLiteral("spostato")).get(), Qt::CopyAction, both),
        int(Qt::MoveAction));
    EXPECT_EQ(grid.table[0].name, QStringLiteral("spostato"));
    ChooseInNextMenu(0);
    EXPECT_EQ(
        LattixDropOnCell(grid, 1, 2, Text(QStringLiteral("altro")).get(), Qt::CopyAction, both), 0);
    EXPECT_EQ(grid.table[0].name, QStringLiteral("spostato")) << "declined: nothing dropped";
    // A drop that may only copy asks nothing.
    EXPECT_EQ(
        LattixDropOnCell(grid, 1, 2, Text(QStringLiteral("copia")).get()), int(Qt::CopyAction));
    EXPECT_EQ(grid.table[0].name, QStringLiteral("copia"));
}

TEST(CellDrop, ACellThatMayNotBeEditedTakesNoDrop)
{
    struct Locked : DropGrid
    {
        int OnEditCell(int, int col) override { return col != 2; }
    } grid;
    EXPECT_EQ(LattixCellTakes(grid, 1, 2, Text(QStringLiteral("x")).get()), 0);
    EXPECT_EQ(LattixDropOnCell(grid, 1, 2, Text(QStringLiteral("x")).get()), 0);
    EXPECT_EQ(grid.table[0].name, QStringLiteral("nome"));
    EXPECT_EQ(LattixCellTakes(grid, 1, 0, Text(QStringLiteral("5")).get()), 1);
}

TEST(CellDrag, AWholeNumberDraggedFromTheEditorKeepsItsValue)
{
    DropGrid grid;
    grid.table[0].amount = 1234.0;
    grid.RowReload(1, true);
    grid.resize(400, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
    ASSERT_TRUE(grid.IsEdit());
    DGCtrlEdit* editor = DGCtrlEdit::Get(&grid);
    ASSERT_EQ(editor->GetKind(), 1);
    QStringList formats;
    DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions) {
        formats = drag->mimeData()->formats();
        return Qt::CopyAction;
    });
    editor->selectAll();
    EXPECT_EQ(editor->DoDragDrop(Qt::CopyAction), int(Qt::CopyAction));
    EXPECT_TRUE(formats.contains(QString::fromLatin1(DClipboard::s_nNUMBERFormat)));
    // Part of the number goes as text only.
    QTextCursor part(editor->document());
    part.setPosition(0);
    part.setPosition(1, QTextCursor::KeepAnchor);
    editor->setTextCursor(part);
    EXPECT_EQ(editor->DoDragDrop(Qt::CopyAction), int(Qt::CopyAction));
    EXPECT_FALSE(formats.contains(QString::fromLatin1(DClipboard::s_nNUMBERFormat)));
    EXPECT_TRUE(formats.contains(QStringLiteral("text/plain")));
    DDataSource::SetDragHandler(nullptr);
    grid.UndoEdit();
}
