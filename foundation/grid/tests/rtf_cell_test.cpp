// Rich-text cells: the frame editor and the in-place editor driven with keys
// and the mouse, what a paste, drop or clipboard exchange puts into a cell,
// and the row data pane.

#include "LattixTestPaste.h"

#include <lattix/DGRtfEditData.h>
#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixDataRtfColumn.h>
#include <lattix/LattixRowDataView.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaView.h>

#include <kernix/DDataSource.h>
#include <kernix/DRegistry.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

DByteBuffer Rtf(const char* rtf)
{
    DByteBuffer buffer;
    buffer.SetData(rtf, unsigned(qstrlen(rtf)));
    return buffer;
}

QString PlainOf(const DByteBuffer& value)
{
    ScribaDocument document;
    document.Load(value);
    QString text;
    document.WriteText(text);
    return text;
}

// Runs step on the modal dialog once it shows.
void WhenDialogShows(std::function<void(QDialog*)> step)
{
    QTimer::singleShot(10, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenDialogShows(step);
            return;
        }
        step(dialog);
    });
}

void ClickButton(QDialog* dialog, const char* name)
{
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

struct Stored
{
    DByteBuffer value;
    QString text;
};

// A grid of rich-text rows kept in a table, one rich-text column.
class RtfGrid : public Lattix
{
public:
    // Owned by the grid, which destroys its row records first.
    LattixDataRtfColumn& note = *new LattixDataRtfColumn;
    std::vector<Stored> table;

    explicit RtfGrid(bool inPlace, int rows = 8)
    {
        note.SetAutoDelete();
        note.SetEditInPlace(inPlace);
        ColAdd(1, &note, QStringLiteral("Descrizione"), 200);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < rows; ++r) {
            table.push_back(
                {Rtf("{\\rtf1\\ansi Riga {\\b grassetta}}"), QStringLiteral("Riga grassetta")});
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit | rowDragDrop, 1);
        resize(400, 300);
    }
    int OnRecordLoad(LattixDataRow* row, int, void* record) override
    {
        if (!row || !record || row->IsNull())
            return 1;
        const Stored& s = table[size_t(row->GetId())];
        note.SetValue(record, s.value, s.text);
        note.SetModified(record, false);
        return 1;
    }
    int OnRecordSave(LattixDataRow* row, int, void* record) override
    {
        if (!row || !record)
            return 1;
        Stored& s = table[size_t(row->GetId())];
        s.value = note.GetValue(record);
        s.text = note.GetViewText(record);
        return 1;
    }
    void Show()
    {
        show();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    void ClickCell(int row)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, CellGetPosition(row, 0, 0, 0).center());
    }
    bool Leave() { return MoveFocus(NoIndex, NoIndex, 1, 1, 0) != 0; }
};

} // namespace

TEST(RtfCell, FrameEditorOpensOnF2AndTheCellTakesItsResult)
{
    RtfGrid grid(false);
    grid.Show();
    grid.ClickCell(2);
    auto* editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetText(), QStringLiteral("Riga grassetta"));
    EXPECT_EQ(editor->EditButtonGet(), LattixCore::buttonPush);

    QString title;
    WhenDialogShows([&title](QDialog* frame) {
        title = frame->windowTitle();
        auto* view = frame->findChild<ScribaView*>(QStringLiteral("ScribaFrameView"));
        ASSERT_NE(view, nullptr);
        QTest::keyClicks(view, QStringLiteral("Nuova "));
        ClickButton(frame, "ScribaFrameOk");
    });
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_EQ(title, QStringLiteral("Descrizione")) << "the column's title";
    EXPECT_EQ(editor->GetText(), QStringLiteral("Nuova Riga grassetta"));
    ASSERT_TRUE(grid.Leave());
    EXPECT_EQ(grid.table[1].text, QStringLiteral("Nuova Riga grassetta"));
    EXPECT_EQ(PlainOf(grid.table[1].value), QStringLiteral("Nuova Riga grassetta"));
    EXPECT_EQ(grid.table[2].text, QStringLiteral("Riga grassetta")) << "other rows stay";
}

TEST(RtfCell, ATypedCharacterStartsTheFrameAndCancelKeepsTheCell)
{
    RtfGrid grid(false);
    grid.Show();
    grid.ClickCell(1);
    auto* editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    WhenDialogShows([](QDialog* frame) {
        QTimer::singleShot(20, frame, [frame] { ClickButton(frame, "ScribaFrameOk"); });
    });
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(editor->GetText(), QStringLiteral("Riga grassettax"));

    WhenDialogShows([](QDialog* frame) {
        QTest::keyClicks(frame->findChild<ScribaView*>(), QStringLiteral("scartato"));
        ClickButton(frame, "ScribaFrameCancel");
    });
    QTest::mouseDClick(editor, Qt::LeftButton);
    EXPECT_EQ(editor->GetText(), QStringLiteral("Riga grassettax"));
    ASSERT_TRUE(grid.Leave());
    EXPECT_EQ(grid.table[0].text, QStringLiteral("Riga grassettax"));
}

TEST(RtfCell, AReadOnlyCellOpensReadOnlyAndOnlyCopies)
{
    RtfGrid grid(false);
    grid.note.SetReadOnly();
    grid.Show();
    grid.ClickCell(1);
    auto* editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr) << "a read-only rich text still opens";
    EXPECT_EQ(editor->IsReadOnly(), 1);

    bool hasOk = true;
    WhenDialogShows([&hasOk](QDialog* frame) {
        hasOk = frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameOk")) != nullptr;
        ClickButton(frame, "ScribaFrameCancel");
    });
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_FALSE(hasOk);

    QApplication::clipboard()->clear();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
    EXPECT_EQ(copied->text(), QStringLiteral("Riga grassetta"));

    auto* other = new QMimeData;
    other->setText(QStringLiteral("incollato"));
    QApplication::clipboard()->setMimeData(other);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->GetText(), QStringLiteral("Riga grassetta"));
    EXPECT_EQ(grid.IsEditModify(), 0);
}

TEST(RtfCell, PasteAndCutInTheFrameCellKeepToTheColumnsLimits)
{
    RtfGrid grid(false);
    grid.note.GetStyle().limit = 6;
    grid.note.GetStyle().multiLine = 0;
    grid.Show();
    grid.ClickCell(3);
    auto* editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    auto* mime = new QMimeData;
    mime->setText(QStringLiteral("prima riga\nseconda"));
    QApplication::clipboard()->setMimeData(mime);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->GetText(), QStringLiteral("prima "));
    ASSERT_TRUE(grid.Leave());
    EXPECT_EQ(grid.table[2].text, QStringLiteral("prima "));
    EXPECT_EQ(PlainOf(grid.table[2].value), QStringLiteral("prima riga\r\nseconda"))
        << "the value keeps every line";

    grid.ClickCell(3);
    editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->GetText(), QString());
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), QStringLiteral("prima "));
    ASSERT_TRUE(grid.Leave());
    EXPECT_TRUE(grid.table[2].value.IsEmpty());
}

TEST(RtfCell, DropsReadRtfTextAndPictures)
{
    struct Case
    {
        const char* name;
        std::function<QMimeData*()> make;
        unsigned limit;
        int multiLine;
        QString text;
        bool valueEmpty;
    };
    const Case cases[] = {
        {"rtf",
            [] {
                auto* m = new QMimeData;
                m->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\i Alfa}\\par Beta}");
                return m;
            },
            0xFFFFFFFF, 1, QStringLiteral("Alfa\r\nBeta"), false},
        {"rtf, first line",
            [] {
                auto* m = new QMimeData;
                m->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\i Alfa}\\par Beta}");
                return m;
            },
            0xFFFFFFFF, 0, QStringLiteral("Alfa"), false},
        {"text cut",
            [] {
                auto* m = new QMimeData;
                m->setText(QStringLiteral("uno due tre"));
                return m;
            },
            7, 1, QStringLiteral("uno due"), false},
        {"picture",
            [] {
                auto* m = new QMimeData;
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(Qt::red);
                m->setImageData(image);
                return m;
            },
            0xFFFFFFFF, 1, QString(), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> mime(c.make());
        DByteBuffer value;
        QString text;
        ASSERT_TRUE(DGRtfReadMime(mime.get(), value, text, c.limit, c.multiLine)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(value.IsEmpty(), c.valueEmpty) << c.name;
    }
    // Dropped plain text is the value byte for byte.
    QMimeData plain;
    plain.setText(QStringLiteral("uno due tre"));
    DByteBuffer value;
    QString text;
    ASSERT_TRUE(DGRtfReadMime(&plain, value, text, 3, 1));
    EXPECT_EQ(value.ToByteArray(), QByteArray("uno due tre"));

    QMimeData nothing;
    nothing.setData(QStringLiteral("application/x-altro"), "x");
    EXPECT_FALSE(DGRtfReadMime(&nothing, value, text, 0xFFFFFFFF, 1));

    // Through the grid, onto a cell: the row takes the dropped text.
    RtfGrid grid(false);
    EXPECT_EQ(LattixDropOnCell(grid, 2, 0, &plain), 1);
    EXPECT_EQ(grid.table[1].text, QStringLiteral("uno due tre"));
    EXPECT_EQ(LattixDropOnCell(grid, 2, 0, &nothing), 0);
}

TEST(RtfCell, FrameTooltipsShowForLineBreaksAndWideTexts)
{
    RtfGrid grid(false);
    const QRect cell(0, 0, 60, 18);
    struct Case
    {
        QString text;
        bool shown;
    };
    const Case cases[] = {
        {QStringLiteral("due\r\nrighe"), true},
        {QStringLiteral("ab"), false},
        {QStringLiteral("un testo molto più largo della cella"), true},
    };
    for (const Case& c : cases) {
        LattixData data(&grid, LattixData::typeTooltipHitTest, 1, 0, nullptr);
        data.SetArg(8, reinterpret_cast<std::intptr_t>(&cell));
        DGCtrlRtfEdit::EditTooltip(data, &c.text);
        EXPECT_EQ(data.IsTooltipShown() != 0, c.shown) << c.text.toStdString();
    }
    LattixData null(&grid, LattixData::typeTooltipHitTest, 1, 0, nullptr);
    null.SetArg(8, reinterpret_cast<std::intptr_t>(&cell));
    null.SetNull(1);
    const QString broken = QStringLiteral("a\nb");
    DGCtrlRtfEdit::EditTooltip(null, &broken);
    EXPECT_EQ(null.IsTooltipShown(), 0);
}

TEST(RtfCell, InPlaceToolBarGoesAboveWhenThereIsRoomElseBelow)
{
    RtfGrid grid(true);
    grid.Show();
    grid.ClickCell(1);
    auto* editor = dynamic_cast<DGCtrlRtfEditInPlace*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    QToolBar* bar = editor->GetToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect first = editor->geometry();
    ASSERT_LT(first.top() - bar->height(), 0) << "the first row lies under the heading";
    EXPECT_EQ(bar->geometry().top(), first.bottom() + 1);
    EXPECT_EQ(bar->geometry().right(), first.right());
    ASSERT_TRUE(grid.Leave());
    EXPECT_FALSE(bar->isVisible());

    grid.ClickCell(7);
    ASSERT_EQ(grid.GetCurrentEdit(), static_cast<LattixEdit*>(editor));
    const QRect low = editor->geometry();
    ASSERT_GE(low.top() - bar->height(), 0);
    EXPECT_EQ(bar->geometry().bottom(), low.top() - 1);
    EXPECT_EQ(bar->geometry().left(), low.left());
}

TEST(RtfCell, InPlaceEditingKeepsEnterAndFormatsFromTheToolBar)
{
    RtfGrid grid(true);
    grid.Show();
    grid.ClickCell(4);
    auto* editor = dynamic_cast<DGCtrlRtfEditInPlace*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("prima"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.RowGetFocus(), 4) << "Enter stays in the editor";
    auto* bold = editor->GetToolBar()->findChild<QAction*>(QStringLiteral("DGRtfBold"));
    ASSERT_NE(bold, nullptr);
    bold->trigger();
    QTest::keyClicks(editor, QStringLiteral("seconda"));
    EXPECT_EQ(grid.IsEditModify(), 1);
    ASSERT_TRUE(grid.Leave());
    EXPECT_EQ(grid.table[3].text, QStringLiteral("prima\r\nseconda"));
    ScribaDocument stored;
    ASSERT_EQ(stored.Load(grid.table[3].value), 1);
    EXPECT_TRUE(stored.GetRtf().contains("\\b")) << "the bold text keeps its format";
}

TEST(RtfCell, InPlacePaintingLaysOutOncePerWidth)
{
    RtfGrid grid(true);
    LattixDataRtfColumn& note = grid.note;
    void* record = nullptr;
    ASSERT_TRUE(grid.DataLoad(1, &record, 0));
    ASSERT_NE(record, nullptr);
    QImage image(300, 100, QImage::Format_RGB32);
    auto paint = [&](int width) {
        QPainter painter(&image);
        QRect rect(0, 0, width, 40);
        LattixData data(&grid, LattixData::typePaint, 1, 0, record);
        data.SetArg(8, reinterpret_cast<std::intptr_t>(&painter));
        data.SetArg(9, reinterpret_cast<std::intptr_t>(&rect));
        data.SetBackColor(qRgb(255, 255, 255));
        note.DataExchange(data);
        return data.IsDrawDone() != 0;
    };
    ASSERT_TRUE(paint(120));
    EXPECT_EQ(note.GetWrapWidth(record), 120);
    EXPECT_GT(note.GetDocument(record).GetLineCount(), 0);
    // The same width again does not load the document anew: a change made to
    // it shows until the width changes.
    note.GetDocument(record).Empty();
    ASSERT_TRUE(paint(120));
    EXPECT_TRUE(note.GetDocument(record).IsEmpty());
    ASSERT_TRUE(paint(150));
    EXPECT_EQ(note.GetWrapWidth(record), 150);
    EXPECT_FALSE(note.GetDocument(record).IsEmpty());
    note.SetValue(record, Rtf("{\\rtf1 altro}"));
    EXPECT_EQ(note.GetWrapWidth(record), 0) << "a new value is laid out again";
    EXPECT_EQ(note.GetViewText(record), QStringLiteral("Riga grassetta"))
        << "new bytes leave the plain text to the caller";
    grid.DataSave(1, &record, 0, 1);
}

TEST(RtfCell, NewRowsTakeTheDefaultWhoseTextFollowsTheStyle)
{
    struct DefaultGrid : Lattix
    {
        LattixDataRtfColumn& column = *new LattixDataRtfColumn;
        DefaultGrid()
        {
            column.SetAutoDelete();
            ColAdd(1, &column, QStringLiteral("Nota"), 80);
            DataRowAdd(nullptr, nullptr)->SetId(0);
            DataRowLoad(rowEdit, 1);
        }
    };
    DefaultGrid grid;
    LattixDataRtfColumn& column = grid.column;
    column.GetStyle().limit = 3;
    column.GetStyle().multiLine = 0;
    EXPECT_TRUE(column.IsDefaultNull());
    column.SetDefaultValue(Rtf("{\\rtf1 Alfa\\par Beta}"));
    EXPECT_FALSE(column.IsDefaultNull());
    EXPECT_EQ(column.GetDefaultText(), QStringLiteral("Alf"));
    const QString given = QStringLiteral("dato");
    column.SetDefaultValue(Rtf("{\\rtf1 Alfa}"), &given);
    EXPECT_EQ(column.GetDefaultText(), given);

    void* row = nullptr;
    ASSERT_TRUE(grid.DataLoad(1, &row, 0));
    column.NewRecord(row);
    EXPECT_EQ(column.GetViewText(row), given);
    EXPECT_EQ(column.GetValue(row).ToByteArray(), QByteArray("{\\rtf1 Alfa}"));
    EXPECT_TRUE(column.IsModified(row));
    EXPECT_FALSE(column.IsNull(row));
    column.SetNull(row);
    EXPECT_TRUE(column.IsNull(row));
    EXPECT_TRUE(column.GetValue(row).IsEmpty());
    grid.DataSave(1, &row, 0, 1);
}

TEST(RtfCell, TheConfigurationTurnsEveryColumnToFrameEditing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("quarvel.ini")));
    RtfGrid grid(true);
    DConfigRegistry config;
    config.WriteProfileInt(QStringLiteral("Grid"), QStringLiteral("EditRtfInPlace"), 0);
    grid.OnSetGrid();
    EXPECT_FALSE(grid.note.IsEditInPlace());
    config.WriteProfileInt(QStringLiteral("Grid"), QStringLiteral("EditRtfInPlace"), 1);
    grid.OnSetGrid();
    EXPECT_TRUE(grid.note.IsEditInPlace());
    grid.note.SetEditInPlace(false);
    EXPECT_FALSE(grid.note.IsEditInPlace());
    DConfigRegistry::SetConfigFileName(QString());
}

TEST(RtfCell, BinaryClipboardCellHasTheStoredLayout)
{
    RtfGrid grid(false);
    LattixClipboardArchive out;
    LattixData write(&grid, LattixData::typeClipboardWrite, 1, 0, nullptr);
    write.SetClipboard(&out, LattixData::clipBinary);
    write.ClipboardWrite(Rtf("{\\rtf1 Ab}"), QStringLiteral("Ab"), 10, 0);
    const QByteArray expected = QByteArray("\x07\x00\x00\x00", 4) // tag
        + QByteArray("\x0A\x00\x00\x00", 4) + QByteArray("{\\rtf1 Ab}") // bytes
        + QByteArray("\x02"
                     "Ab",
            3) // plain text
        + QByteArray("\x0A\x00\x00\x00", 4) // maximum
        + QByteArray("\x00\x00\x00\x00", 4); // multi-line
    EXPECT_EQ(out.GetData().toHex(), expected.toHex());

    // Read back by a cell that keeps more of the text than the writer did: the
    // text is made again from the RTF.
    const QByteArray cell = QByteArray("\x07\x00\x00\x00", 4) + QByteArray("\x13\x00\x00\x00", 4)
        + QByteArray("{\\rtf1 Uno\\par Due}")
        + QByteArray("\x03"
                     "Uno",
            4)
        + QByteArray("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8);
    struct Case
    {
        unsigned max;
        int multiLine;
        QString text;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 1, QStringLiteral("Uno\r\nDue")},
        {0xFFFFFFFF, 0, QStringLiteral("Uno")},
        {2, 0, QStringLiteral("Un")},
    };
    for (const Case& c : cases) {
        LattixClipboardArchive in(cell);
        LattixData read(&grid, LattixData::typeClipboardRead, 1, 0, nullptr);
        read.SetClipboard(&in, LattixData::clipBinary);
        read.ClipboardBeginRead();
        DByteBuffer value;
        QString text;
        ASSERT_EQ(read.ClipboardRead(value, text, c.max, c.multiLine), 1);
        EXPECT_EQ(text, c.text) << c.max << " " << c.multiLine;
        EXPECT_EQ(value.ToByteArray(), QByteArray("{\\rtf1 Uno\\par Due}"));
        EXPECT_EQ(read.IsNull(), 0);
    }
    // A length the data cannot hold is refused, not read past the end.
    LattixClipboardArchive broken(QByteArray("\x07\x00\x00\x00\xFF\xFF\x00\x00{", 9));
    LattixData read(&grid, LattixData::typeClipboardRead, 1, 0, nullptr);
    read.SetClipboard(&broken, LattixData::clipBinary);
    read.ClipboardBeginRead();
    DByteBuffer value;
    QString text;
    EXPECT_THROW(read.ClipboardRead(value, text, 0xFFFFFFFF, 1), DArchiveException);
}

TEST(RtfCell, XmlClipboardCellCarriesTheBytesInHexadecimal)
{
    RtfGrid grid(false);
    DXMLDocumentPtr document = DXMLCreate();
    DXMLNodePtr root = DXMLCreate(document, "brontelxmlgrid");
    DXMLNodePtr row = DXMLCreate(root, "row");
    DXMLNodePtr cell = DXMLCreate(row, "nota");
    LattixClipboardArchive unused;
    LattixData write(&grid, LattixData::typeClipboardWrite, 1, 0, nullptr);
    write.SetClipboard(&unused, LattixData::clipXML);
    write.SetClipboardCell(&cell);
    write.ClipboardWrite(Rtf("{\\rtf1 Ab}"), QStringLiteral("Ab"), 0xFFFFFFFF, 1);
    QString type;
    ASSERT_TRUE(DXMLGetAttrib(cell, "type", type));
    EXPECT_EQ(type, QStringLiteral("rtf"));
    QString hex;
    ASSERT_TRUE(DXMLGetValue(cell, "rtf", hex));
    EXPECT_EQ(hex, QString::fromLatin1(QByteArray("{\\rtf1 Ab}").toHex()));

    auto read = [&](const DXMLNodePtr& from, DByteBuffer& value, QString& text) {
        LattixData data(&grid, LattixData::typeClipboardRead, 1, 0, nullptr);
        data.SetClipboard(&unused, LattixData::clipXML);
        data.SetClipboardCell(&from);
        return data.ClipboardRead(value, text, 0xFFFFFFFF, 1);
    };
    DByteBuffer value;
    QString text;
    ASSERT_EQ(read(cell, value, text), 1);
    EXPECT_EQ(value.ToByteArray(), QByteArray("{\\rtf1 Ab}"));
    EXPECT_EQ(text, QStringLiteral("Ab"));

    // Bad hexadecimal empties both the bytes and the text.
    DXMLNodePtr bad = DXMLCreate(row, "nota");
    DXMLSetValue(bad, QStringLiteral("Testo"));
    DXMLSetValue(bad, "rtf", QStringLiteral("zz"));
    ASSERT_EQ(read(bad, value, text), 1);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(text.isEmpty());
}

TEST(RtfCell, CopiedRowsCarryTheRichTextCell)
{
    RtfGrid grid(false);
    grid.table[0] = {Rtf("{\\rtf1\\ansi {\\b Copiato}}"), QStringLiteral("Copiato")};
    grid.RowReload(false);
    QApplication::clipboard()->clear();
    ASSERT_TRUE(grid.RowDataSave(1, 1, 0));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat(LattixCore::ClipboardMime()));
    EXPECT_TRUE(mime->data(LattixCore::ClipboardMime()).contains("Copiato"));
}

TEST(RtfCell, TheRowDataPaneShowsTheRichText)
{
    RtfGrid grid(false);
    grid.ColFromId(1)->ModifyState(0, LattixColumn::stateNoRowData);
    LattixRowDataView pane;
    LattixCore::RowSetViewData(&pane);
    grid.OnViewRowData(1);
    LattixCore::RowSetViewData(nullptr);
    EXPECT_TRUE(pane.GetPlainText().contains(QStringLiteral("DESCRIZIONE:")));
    EXPECT_TRUE(pane.GetPlainText().contains(QStringLiteral("Riga grassetta")));
    EXPECT_TRUE(pane.GetHtml().contains(QStringLiteral("font-weight")));

    pane.Empty();
    pane.Add(Rtf("{\\rtf1 da buffer}"));
    pane.Add(2.5, QStringLiteral("0.00"));
    EXPECT_TRUE(pane.GetPlainText().contains(QStringLiteral("da buffer")));
}

TEST(RtfCell, ADropTargetGetsLinksOnlyFromTheDraggingGridWithSelectedRows)
{
    struct Linking : RtfGrid
    {
        using RtfGrid::RtfGrid;
        long item = 0;
        int RowCanDataLink(LattixRowDataLink& link) override { return link.GetItem() != 99; }
        int RowDataLink(LattixRowDataLink& link) override
        {
            item = link.GetItem();
            return 2;
        }
    };
    Linking grid(false);
    const int asker = 0;
    EXPECT_EQ(LattixRowDataLink::DoRouting(&grid, 0, &asker, 7), 0) << "not dragging";
    grid.SetDragSource(true);
    EXPECT_EQ(LattixRowDataLink::DoRouting(&grid, 0, &asker, 7), 0) << "no selected rows";
    grid.RowSelect(LattixCore::selectRange, 1, 2, 0);
    EXPECT_EQ(LattixRowDataLink::DoRouting(&grid, 0, &asker, 7), 1);
    EXPECT_EQ(grid.item, 0) << "asking links nothing";
    EXPECT_EQ(LattixRowDataLink::DoRouting(&grid, 1, &asker, 7), 2);
    EXPECT_EQ(grid.item, 7);
    EXPECT_EQ(LattixRowDataLink::DoRouting(&grid, 1, &asker, 99), 0) << "refused by the grid";
    grid.SetDragSource(false);
}

TEST(RtfCell, ACellDragCarriesItsRichAndPlainText)
{
    for (const bool inPlace : {false, true}) {
        RtfGrid grid(inPlace);
        grid.Show();
        struct
        {
            int calls = 0;
            QByteArray rtf;
            QString text;
            bool gridWasSource = false;
        } seen;
        DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions) {
            ++seen.calls;
            for (const QString& format : drag->mimeData()->formats())
                if (format.contains(QLatin1String("rtf"), Qt::CaseInsensitive))
                    seen.rtf = drag->mimeData()->data(format);
            seen.text = drag->mimeData()->text();
            seen.gridWasSource = grid.IsDragSource();
            return Qt::CopyAction;
        });
        EXPECT_EQ(grid.CellDragBegin(2, 0), 1) << inPlace;
        DDataSource::SetDragHandler(nullptr);
        EXPECT_EQ(seen.calls, 1) << inPlace;
        EXPECT_TRUE(seen.rtf.startsWith("{\\rtf")) << inPlace;
        EXPECT_TRUE(seen.rtf.contains("grassetta")) << inPlace;
        EXPECT_EQ(seen.text, QStringLiteral("Riga grassetta")) << inPlace;
        EXPECT_TRUE(seen.gridWasSource) << inPlace;
        EXPECT_FALSE(grid.IsDragSource()) << inPlace;
    }
}

TEST(RtfCell, ADropTakesTheEffectTheDropAllows)
{
    struct Case
    {
        int allowed;
        int effect;
    };
    const Case cases[] = {{Qt::CopyAction, 1}, {Qt::MoveAction, 2}, {0, 0}};
    QMimeData plain;
    plain.setText(QStringLiteral("nuovo testo"));
    for (const bool inPlace : {false, true})
        for (const Case& c : cases) {
            RtfGrid grid(inPlace);
            EXPECT_EQ(LattixDropOnCell(grid, 2, 0, &plain, c.allowed, c.allowed), c.effect)
                << inPlace << c.allowed;
            EXPECT_EQ(grid.table[1].text,
                c.effect ? QStringLiteral("nuovo testo") : QStringLiteral("Riga grassetta"))
                << inPlace << c.allowed;
        }
}

namespace {

// A grid whose owner answers the in-place editor's Ctrl+Enter.
class CommandRtfGrid : public RtfGrid
{
public:
    CommandRtfGrid()
        : RtfGrid(true)
    {
    }
    std::vector<unsigned> commands;
    int OnRowCommand(unsigned id, int row) override
    {
        commands.push_back(id);
        return RtfGrid::OnRowCommand(id, row);
    }
};

} // namespace

TEST(RtfCell, CtrlEnterInPlaceGoesToTheGridsOwnerAndBreaksNoLine)
{
    CommandRtfGrid grid;
    grid.Show();
    grid.ClickCell(3);
    auto* editor = dynamic_cast<DGCtrlRtfEditInPlace*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("uno"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(grid.commands, std::vector<unsigned> {DGCtrlRtfEditInPlace::cmdCtrlEnter});
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("uno")) << "no line break";
    EXPECT_EQ(grid.GetCurrentEdit(), editor) << "the editor stays open";
}

TEST(RtfCell, TheFrameCellDragsItsValueThroughTheGrid)
{
    RtfGrid grid(false);
    grid.Show();
    grid.ClickCell(2);
    auto* editor = dynamic_cast<DGCtrlRtfEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    struct
    {
        int calls = 0;
        QString text;
        Qt::DropActions allowed;
        bool gridWasSource = false;
    } seen;
    DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions allowed) {
        ++seen.calls;
        seen.text = drag->mimeData()->text();
        seen.allowed = allowed;
        seen.gridWasSource = grid.IsDragSource();
        return Qt::CopyAction;
    });
    const QPoint start(10, 5);
    QTest::mousePress(editor, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove,
        QPointF(start + QPoint(QApplication::startDragDistance() + 4, 0)),
        editor->mapToGlobal(QPointF(start + QPoint(QApplication::startDragDistance() + 4, 0))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &move);
    QTest::mouseRelease(editor, Qt::LeftButton, {}, start);
    DDataSource::SetDragHandler(nullptr);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.text, QStringLiteral("Riga grassetta"));
    EXPECT_EQ(seen.allowed, Qt::CopyAction);
    EXPECT_TRUE(seen.gridWasSource);
    EXPECT_EQ(grid.GetCurrentEdit(), editor) << "the editor stays open";
}
