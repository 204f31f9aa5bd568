// Copy and paste of rows: the text and grid-stream forms of a copy, byte for
// byte, and pasting them into another grid, also from broken data.

#include "LattixTestPaste.h"

#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixOleDropTarget.h>
#include <lattix/LattixTypedColumns.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Item
{
    QString name;
    long number = 0;
    bool numberNull = false;
};

// A grid of its own rows: a name and a number over a table.
class ItemGrid : public Lattix
{
public:
    LattixDataTextColumn name;
    LattixDataLongColumn number;
    std::vector<Item> table;

    explicit ItemGrid(std::vector<Item> items)
        : table(std::move(items))
    {
        ColAdd(1, &name, QStringLiteral("Nome"), 80);
        ColAdd(2, &number, QStringLiteral("Numero"), 60);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < table.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit | rowInsert | rowAppend, 1);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        const Item& item = table[dataRow->GetId()];
        name.SetValue(record, item.name);
        item.numberNull ? number.SetNull(record) : number.SetValue(record, item.number);
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            table.emplace_back();
            dataRow->SetId(static_cast<long>(table.size()) - 1);
        }
        Item& item = table[dataRow->GetId()];
        item.name = name.GetValue(record);
        item.number = number.GetValue(record);
        item.numberNull = number.IsNull(record);
        return 1;
    }
    QStringList Names()
    {
        QStringList names;
        for (int r = RowFirst(); r <= RowLast(); ++r)
            if (LattixDataRow* row = DataRowGet(r))
                names << table[row->GetId()].name + QLatin1Char('=')
                        + (table[row->GetId()].numberNull
                                ? QStringLiteral("null")
                                : QString::number(table[row->GetId()].number));
        return names;
    }
};

QByteArray Int(std::int32_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}
QByteArray Str(const char* text)
{
    return QByteArray(1, static_cast<char>(qstrlen(text))) + QByteArray(text);
}

std::unique_ptr<QMimeData> Mime(const QByteArray& stream, const QString& text = QString())
{
    auto mime = std::make_unique<QMimeData>();
    if (!stream.isNull())
        mime->setData(LattixCore::ClipboardMime(), stream);
    if (!text.isNull())
        mime->setText(text);
    return mime;
}

} // namespace

TEST(RowCopy, TextAndStreamForms)
{
    ItemGrid grid({{"uno", 1}, {"due", 2, true}, {"tre", 3}});
    std::unique_ptr<QMimeData> mime(grid.RowDataCreate(1, 2, 1));
    EXPECT_EQ(mime->text(), QStringLiteral("Nome\tNumero\r\nuno\t1\r\ndue\t"));
    const QByteArray expected = Int(5) + Str("uno") + Int(2) + Int(0) + Int(1) + Int(1) // row 1
        + Int(5) + Str("due") + Int(2) + Int(1) + Int(1) // row 2, null number
        + Int(0);
    EXPECT_EQ(mime->data(LattixCore::ClipboardMime()), expected);

    grid.ColSetSize(1, 0); // a hidden column leaves the text but not the stream
    std::unique_ptr<QMimeData> one(grid.RowDataCreate(3, 3, 0));
    EXPECT_EQ(one->text(), QStringLiteral("tre"));
    EXPECT_EQ(one->data(LattixCore::ClipboardMime()),
        Int(5) + Str("tre") + Int(2) + Int(0) + Int(3) + Int(1) + Int(0));
}

TEST(RowCopy, TwoRowsPastedIntoAnotherGrid)
{
    ItemGrid from({{"uno", 1}, {"due", 2, true}, {"tre", 3}});
    ItemGrid to({{"zero", 0}});
    from.RowSelect(LattixCore::selectRows, 2, 3, 0);
    ASSERT_EQ(from.RowDataSave(LattixCore::NoIndex, LattixCore::NoIndex, 0), 1);
    EXPECT_EQ(LattixPasteRows(to, QGuiApplication::clipboard()->mimeData(), 1), 2);
    EXPECT_EQ(to.Names(), (QStringList {"due=null", "tre=3", "zero=0"}));
    // Onto the append row: at the end.
    EXPECT_EQ(LattixPasteRows(to, QGuiApplication::clipboard()->mimeData(), to.RowLast()), 2);
    EXPECT_EQ(to.Names(), (QStringList {"due=null", "tre=3", "zero=0", "due=null", "tre=3"}));
}

TEST(RowCopy, CopyAndPasteCommandsFollowTheFocusAndTheSelection)
{
    ItemGrid from({{"uno", 1}, {"due", 2}, {"tre", 3}});
    ItemGrid to({});
    from.EventOnSize(300, 200);
    ASSERT_TRUE(from.MoveFocus(2, 0, 0, 0, 0));
    from.UndoEdit();
    ASSERT_EQ(from.RowCopy(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("due\t2"));
    EXPECT_EQ(to.RowPaste(), 1);
    EXPECT_EQ(to.Names(), (QStringList {"due=2"}));
}

TEST(RowCopy, PastedDataIsCheckedAsOutsideInput)
{
    struct Case
    {
        const char* name;
        QByteArray stream;
        QString text;
        int inserted;
        QStringList names;
        QString error;
    };
    const Case cases[] = {
        {"text, the second row refused", QByteArray(), QStringLiteral("a\t5\r\nb\t500\r\nc\t7"), 1,
            {"a=5", "old=9"}, QStringLiteral("Digitare un numero intero.")},
        {"text, more values than columns", QByteArray(), QStringLiteral("a\t5\textra\t6"), 1,
            {"a=5", "old=9"}, QString()},
        {"stream cut inside a string", Int(5) + QByteArray("\x09uno", 4), QString(), 0, {"old=9"},
            QString()},
        {"stream with a length beyond the data", Int(5) + QByteArray("\xFF\xFF\xFF", 3), QString(),
            0, {"old=9"}, QString()},
        {"stream row without its end", Int(5) + Str("uno") + Int(2) + Int(0) + Int(4), QString(), 0,
            {"old=9"}, QString()},
        {"stream then garbage tag", Int(5) + Str("a") + Int(1) + Int(77), QString(), 1,
            {"a=null", "old=9"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemGrid grid({{"old", 9}});
        grid.number.SetRange(0, 100);
        grid.EditError(QString());
        auto mime = Mime(c.stream, c.text);
        EXPECT_EQ(LattixPasteRows(grid, mime.get(), 1), c.inserted);
        EXPECT_EQ(grid.Names(), c.names);
        EXPECT_EQ(grid.GetLastEditError(), c.error);
        EXPECT_EQ(grid.RowLast(), static_cast<int>(c.names.size()) + 1) << "no row left behind";
    }
}

TEST(RowDrop, RowsDroppedOnAGridGoBeforeTheRowUnderThePoint)
{
    ItemGrid from({{"uno", 1}, {"due", 2}});
    ItemGrid to({{"zero", 0}, {"ultimo", 9}});
    to.resize(300, 200);
    to.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&to));
    std::unique_ptr<QMimeData> mime(from.RowDataCreate(1, 2, 0));
    const QPoint onSecond = to.CellGetPosition(2, 0, 0, 0).center();
    QDragEnterEvent enter(onSecond, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(to.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(onSecond, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(to.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(to.Names(), (QStringList {"zero=0", "uno=1", "due=2", "ultimo=9"}));
    EXPECT_EQ(to.RowGetFocus(), 2);

    // Below the rows: at the end, before the append row.
    const QRect last = to.CellGetPosition(to.RowLast(), 0, 0, 0);
    const QPoint below(last.center().x(), last.bottom() + 6);
    QDragEnterEvent enterBelow(below, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(to.viewport(), &enterBelow);
    QDropEvent atEnd(below, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(to.viewport(), &atEnd);
    EXPECT_EQ(to.Names().size(), 6);
    EXPECT_EQ(to.Names().last(), QStringLiteral("due=2"));

    // A grid's own selected rows are no place for its own drag.
    to.RowSelect(LattixCore::selectRows, 1, 1, 0);
    to.SetDragSource(true);
    EXPECT_EQ(to.GetDropTarget()->OnDragOver(
                  nullptr, mime.get(), 0, to.CellGetPosition(1, 0, 0, 0).center()),
        0);
    EXPECT_EQ(to.GetDropTarget()->OnDragOver(nullptr, mime.get(), 0, onSecond), 1);
    to.SetDragSource(false);
    to.SetReadOnly(true);
    EXPECT_EQ(to.GetDropTarget()->OnDragOver(nullptr, mime.get(), 0, onSecond), 0);
}

TEST(ColumnCopy, CopyAndPasteOneColumn)
{
    ItemGrid from({{"uno", 1}, {"due", 2, true}, {"tre", 3}});
    std::unique_ptr<QMimeData> mime(from.ColDataCreate(1));
    EXPECT_EQ(mime->text(), QStringLiteral("1\r\n\r\n3"));
    EXPECT_EQ(mime->data(LattixCore::ClipboardMime()),
        Int(2) + Int(0) + Int(1) + Int(1) + Int(2) + Int(1) + Int(1) + Int(2) + Int(0) + Int(3)
            + Int(1) + Int(0));

    ItemGrid to({{"a", 10}, {"b", 20}, {"c", 30}, {"d", 40}, {"e", 50}});
    EXPECT_EQ(to.ColDataLoad(1, mime.get()), 1);
    EXPECT_EQ(to.Names(), (QStringList {"a=1", "b=null", "c=3", "d=40", "e=50"}))
        << "no rows added";
    EXPECT_EQ(to.RowLast(), 6);

    // Onto the selected rows only.
    QMimeData text;
    text.setText(QStringLiteral("7\r\n8\r\n9"));
    to.RowSelect(LattixCore::selectRows, 2, 2, 0);
    to.RowSelect(LattixCore::selectToggle, 4, 4, 0);
    EXPECT_EQ(to.ColDataLoad(1, &text), 1);
    EXPECT_EQ(to.Names(), (QStringList {"a=1", "b=7", "c=3", "d=8", "e=50"}));

    // A refused value stops the paste; the rows before keep theirs.
    to.RowSelect(LattixCore::deselectAll, LattixCore::NoIndex, LattixCore::NoIndex, 0);
    to.number.SetRange(0, 100);
    QMimeData refused;
    refused.setText(QStringLiteral("5\r\n500\r\n6"));
    EXPECT_EQ(to.ColDataLoad(1, &refused), 1);
    EXPECT_EQ(to.Names(), (QStringList {"a=5", "b=7", "c=3", "d=8", "e=50"}));
    EXPECT_EQ(to.GetLastEditError(), QStringLiteral("Digitare un numero intero."));
}

namespace {

// Chooses the item of the popup menu that is open next.
void ChooseInMenu(const QString& text)
{
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
        menu->close();
    });
}

QPoint RowHead(LattixCore& grid, int row)
{
    const QRect cell = grid.CellGetPosition(row, 0, 0, 0);
    return QPoint(grid.ColGetHeadSize() / 2, cell.center().y());
}

} // namespace

TEST(RowCopyWidget, TwoRowsCopiedFromTheRowMenuAndPastedIntoAnotherGrid)
{
    ItemGrid from({{"uno", 1}, {"due", 2}, {"tre", 3}});
    ItemGrid to({{"zero", 0}});
    for (ItemGrid* grid : {&from, &to}) {
        grid->resize(300, 200);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    }
    // Select rows 2 and 3 by their heads, the second with Shift.
    QTest::mouseClick(from.viewport(), Qt::LeftButton, {}, RowHead(from, 2));
    QTest::mouseClick(from.viewport(), Qt::LeftButton, Qt::ShiftModifier, RowHead(from, 3));
    ASSERT_TRUE(from.RowIsSelected(2));
    ASSERT_TRUE(from.RowIsSelected(3));
    ChooseInMenu(QStringLiteral("&Copia"));
    QTest::mouseClick(from.viewport(), Qt::RightButton, {}, RowHead(from, 2));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("due\t2\r\ntre\t3"));

    ChooseInMenu(QStringLiteral("&Incolla"));
    QTest::mouseClick(to.viewport(), Qt::RightButton, {}, RowHead(to, 1));
    EXPECT_EQ(to.Names(), (QStringList {"due=2", "tre=3", "zero=0"}));
}

TEST(RowCopyXml, XmlFormCopiedAndPasted)
{
    ItemGrid from({{"uno & due", 1}, {"", 2, true}});
    from.ColFromId(1)->SetXMLNodeName(QStringLiteral("nome"));
    from.ColFromId(2)->SetXMLNodeName(QStringLiteral("numero"));
    std::unique_ptr<QMimeData> mime(from.RowDataCreate(1, 2, 0));
    const QString xml = QString::fromUtf8(mime->data(LattixCore::ClipboardXmlMime()));
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<brontelxmlgrid><row><nome type=\"string\">uno &amp;amp; "
                                    "due</nome><numero type=\"long\">1</numero></row>"
                                    "<row><nome/><numero/></row></brontelxmlgrid>")))
        << xml.toStdString();

    // A grid with the same node names takes the XML form, in its own column order.
    ItemGrid to({});
    to.ColFromId(1)->SetXMLNodeName(QStringLiteral("nome"));
    to.ColFromId(2)->SetXMLNodeName(QStringLiteral("numero"));
    QMimeData only;
    only.setData(LattixCore::ClipboardXmlMime(), mime->data(LattixCore::ClipboardXmlMime()));
    EXPECT_EQ(LattixPasteRows(to, &only, to.RowLast()), 2);
    EXPECT_EQ(to.Names(), (QStringList {"uno & due=1", "=null"}));
}

TEST(RowCopyXml, PastedXmlIsOutsideInput)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int inserted;
        QStringList names;
        bool error;
    };
    const Case cases[] = {
        {"not XML", "<brontelxmlgrid><row>", 0, {}, true},
        {"another root", "<other><row><nome type=\"string\">x</nome></row></other>", 0, {}, true},
        {"unknown cells skipped",
            "<brontelxmlgrid><row><altro>7</altro><numero "
            "type=\"long\">4</numero></row></brontelxmlgrid>",
            1, {"=4"}, false},
        {"entities are not expanded",
            "<!DOCTYPE brontelxmlgrid [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
            "<brontelxmlgrid><row><nome type=\"string\">&e;</nome></row></brontelxmlgrid>",
            1, {"=null"}, false},
        {"a number that is no number",
            "<brontelxmlgrid><row><numero>abc</numero></row></brontelxmlgrid>", 1, {"=null"},
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemGrid grid({});
        grid.ColFromId(1)->SetXMLNodeName(QStringLiteral("nome"));
        grid.ColFromId(2)->SetXMLNodeName(QStringLiteral("numero"));
        grid.EditError(QString());
        QMimeData mime;
        mime.setData(LattixCore::ClipboardXmlMime(), QByteArray(c.xml));
        EXPECT_EQ(LattixPasteRows(grid, &mime, grid.RowLast()), c.inserted);
        EXPECT_EQ(grid.Names(), c.names);
        EXPECT_EQ(!grid.GetLastEditError().isEmpty(), c.error);
        if (c.error) {
            EXPECT_EQ(grid.GetLastEditError(), QStringLiteral("Lattix: Errore nella lettura XML"));
        }
    }
}
