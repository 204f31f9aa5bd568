// Copies that name their forms on the clipboard and write them only when asked:
// which rows they stand for, a copy replaced by another, rows that change after
// the copy, and password cells.

#include "LattixTestGrid.h"

#include <lattix/LattixOleDataSource.h>
#include <lattix/LattixOrderState.h>
#include <lattix/LattixTypedColumns.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

#include <scriba/ScribaRtf.h>

#include <gtest/gtest.h>

namespace {

struct SourceGrid
{
    LattixOrderState order;
    TestGrid grid {2};
    explicit SourceGrid(const std::vector<QStringList>& rows)
    {
        grid.ColSetAllSortable(&order);
        LattixDataRow* after = nullptr;
        for (const QStringList& cells : rows) {
            grid.table.push_back(cells);
            after = grid.DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(grid.table.size()) - 1);
        }
        grid.Load();
    }
};

QString ClipboardText()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? mime->text() : QString();
}

} // namespace

TEST(ClipboardSource, OffersItsFormsAndWritesThemWhenAsked)
{
    SourceGrid g({{"b", "1"}, {"a", "2"}});
    ASSERT_TRUE(g.grid.RowDataSave(LattixCore::NoIndex, LattixCore::NoIndex, 0));
    auto* source
        = dynamic_cast<const LattixOleDataSource*>(QGuiApplication::clipboard()->mimeData());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source, LattixOleDataSource::GetClipboardSource());
    EXPECT_EQ(source->formats(),
        (QStringList {"text/plain", LattixCore::ClipboardMime(), LattixCore::ClipboardRtfMime()}));
    EXPECT_TRUE(source->hasText());
    // No row selected: nothing to stand for.
    EXPECT_EQ(ClipboardText(), QString());

    // The rows change after the copy and before the paste: the paste sees them
    // as they are when it asks.
    g.grid.RowSetState(1, LattixCore::stateSelected);
    g.grid.RowSetState(2, LattixCore::stateSelected);
    ASSERT_TRUE(g.grid.RowDataSave(LattixCore::NoIndex, LattixCore::NoIndex, 1));
    EXPECT_NE(g.grid.RowGetState(1, LattixCore::stateCopied), 0);
    EXPECT_EQ(ClipboardText(), QStringLiteral("Colonna 1\tColonna 2\r\nb\t1\r\na\t2"));
}

TEST(ClipboardSource, ColumnCopyWithoutSelectionLeavesOutTheAppendRow)
{
    SourceGrid g({{"x", "1"}, {"y", "2"}, {"z", "3"}});
    ASSERT_TRUE(g.grid.RowHasAttrib(LattixCore::rowAppend));
    ASSERT_TRUE(g.grid.ColDataSave(1));
    for (int row = g.grid.RowFirst(); row <= g.grid.RowLast(); ++row)
        EXPECT_EQ(g.grid.RowGetState(row, LattixCore::stateCopied) != 0, row < g.grid.RowLast())
            << row;
    EXPECT_EQ(ClipboardText(), QStringLiteral("1\r\n2\r\n3"));
}

TEST(ClipboardSource, ACopyReplacedByAnotherWritesNothing)
{
    SourceGrid g({{"x", "1"}, {"y", "2"}});
    LattixOleDataSource first(&g.grid, 1, 1, 1, 0);
    first.Offer({QStringLiteral("text/plain")});
    LattixOleDataSource::SetClipboardSource(&first);
    LattixOleDataSource second(&g.grid, 2, 2, 1, 0);
    second.Offer({QStringLiteral("text/plain")});
    LattixOleDataSource::SetClipboardSource(&second);
    EXPECT_EQ(first.text(), QString());
    EXPECT_EQ(second.text(), QStringLiteral("y\t2"));
    // A drag source is no clipboard copy and always writes its rows.
    LattixOleDataSource drag(&g.grid, 1, 1, 0, 0);
    drag.Offer({QStringLiteral("text/plain")});
    EXPECT_EQ(drag.text(), QStringLiteral("x\t1"));
    LattixOleDataSource::SetClipboardSource(nullptr);
    LattixOleDataSource gone(nullptr, 1, 1, 0, 0);
    gone.Offer({QStringLiteral("text/plain")});
    EXPECT_EQ(gone.text(), QString()) << "no grid";
}

TEST(ClipboardSource, SortingKeepsWhatWasCopied)
{
    SourceGrid g({{"b", "1"}, {"c", "2"}, {"a", "3"}});
    ASSERT_TRUE(g.grid.RowDataSave(1, 2, 0));
    g.grid.ColSetOrderAsc(1);
    g.grid.Sort();
    ASSERT_EQ(g.grid.Text(1, 0), QStringLiteral("a"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("b\t1\r\nc\t2"));
}

TEST(ClipboardSource, AGridGoneLeavesNothingReadable)
{
    {
        SourceGrid g(std::vector<QStringList> {{"b", "1"}});
        ASSERT_TRUE(g.grid.RowDataSave(1, 1, 0));
    }
    EXPECT_EQ(ClipboardText(), QString());
}

// A grid whose window closes (or is put away to be deleted) writes its copy
// while it is whole: the rows stay on the clipboard after it is gone.
TEST(ClipboardSource, AGridThatClosesLeavesItsCopyReadable)
{
    enum End { closeHolder, closeGrid, deleteHolderLater };
    for (const End end : {closeHolder, closeGrid, deleteHolderLater}) {
        SCOPED_TRACE(int(end));
        auto* holder = new QWidget;
        auto* grid = new TestGrid(2, holder);
        if (end == closeGrid)
            grid->setParent(nullptr);
        for (const char* name : {"a", "b"}) {
            grid->table.push_back({QString::fromLatin1(name), QStringLiteral("1")});
            grid->DataRowAdd(grid->DataRowGetLast(), nullptr)
                ->SetId(static_cast<long>(grid->table.size()) - 1);
        }
        grid->Load();
        holder->show();
        grid->show();
        ASSERT_TRUE(grid->RowDataSave(1, 2, 0));
        switch (end) {
        case closeHolder:
            holder->close();
            break;
        case closeGrid:
            grid->close();
            break;
        case deleteHolderLater:
            holder->deleteLater();
            QCoreApplication::sendPostedEvents(holder, QEvent::DeferredDelete);
            holder = nullptr;
            grid = nullptr;
            break;
        }
        if (end == closeGrid)
            delete grid;
        delete holder;
        EXPECT_EQ(ClipboardText(), QStringLiteral("a\t1\r\nb\t1"));
        QGuiApplication::clipboard()->clear();
    }
}

namespace {
class SecretGrid : public Lattix
{
public:
    LattixDataTextColumn name;
    LattixDataTextColumn secret;
    SecretGrid()
    {
        secret.GetStyle().flags |= DGEditStyle::flagPassword;
        ColAdd(1, &name, QStringLiteral("Nome"), 80);
        ColAdd(2, &secret, QStringLiteral("Parola"), 80);
        DataRowAdd(nullptr, nullptr)->SetId(0);
        DataRowLoad(rowEdit, 1);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        name.SetValue(record, QStringLiteral("mario"));
        secret.SetValue(record, QStringLiteral("segreto"));
        return 1;
    }
};
} // namespace

TEST(ClipboardSource, PasswordCellsGiveNothingReadable)
{
    SecretGrid grid;
    ASSERT_TRUE(grid.RowDataSave(1, 1, 0));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QStringLiteral("mario\t"));
    EXPECT_FALSE(mime->data(LattixCore::ClipboardMime()).contains("segreto"));
    // The RTF table holds the name but not the password.
    QTextDocument document;
    ASSERT_TRUE(ScribaReadRtf(document, mime->data(LattixCore::ClipboardRtfMime())));
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("mario")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("segreto")));
    EXPECT_FALSE(mime->data(LattixCore::ClipboardRtfMime()).contains("segreto"));
    ASSERT_TRUE(grid.ColDataSave(1));
    EXPECT_EQ(ClipboardText(), QString());
    EXPECT_FALSE(QGuiApplication::clipboard()
                     ->mimeData()
                     ->data(LattixCore::ClipboardMime())
                     .contains("segreto"));
}

TEST(ClipboardSource, TheRtfFormIsATableOfTheVisibleCells)
{
    SourceGrid g({{"b", "1"}, {"a", "2"}});
    ASSERT_TRUE(g.grid.RowDataSave(1, 2, 1));
    const QByteArray rtf
        = QGuiApplication::clipboard()->mimeData()->data(LattixCore::ClipboardRtfMime());
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.contains("\\trowd"));
    QTextDocument document;
    ASSERT_TRUE(ScribaReadRtf(document, rtf));
    const QString plain = document.toPlainText();
    for (const char* cell : {"Colonna 1", "Colonna 2", "b", "1", "a", "2"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(cell))) << cell;
}

TEST(ClipboardSource, TheRtfFormHoldsTheWholeCellText)
{
    // The text form keeps each cell on one line; the rich-text table keeps the
    // cell's own text, its line break and TAB included.
    SourceGrid g({QStringList {"uno\tdue\ntre", "x"}});
    ASSERT_TRUE(g.grid.RowDataSave(1, 1, 0));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(mime->text(), QStringLiteral("uno   due\tx"));
    QTextDocument document;
    ASSERT_TRUE(ScribaReadRtf(document, mime->data(LattixCore::ClipboardRtfMime())));
    const QString plain = document.toPlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("uno\tdue"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("tre"))) << plain.toStdString();
}
