// Typed columns driven through the grid: typing into the editor, the refusals
// with their messages, and what a password cell gives away.

#include "LattixTestPaste.h"

#include <lattix/Lattix.h>
#include <lattix/LattixClipboard.h>
#include <lattix/LattixPopup.h>
#include <lattix/LattixRowDataView.h>
#include <lattix/LattixTypedColumns.h>

#include <kernix/DEdit.h>
#include <kernix/DException.h>
#include <kernix/DNumberControl.h>
#include <kernix/DNumberSelect.h>
#include <kernix/DParserExpression.h>
#include <kernix/DVariant.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <lattix/LattixEditDlg.h>

#include <gtest/gtest.h>

namespace {

struct Stored
{
    long number = 0;
    bool numberNull = true;
    QString secret;
    long small = 0;
    bool smallNull = true;
};

// A grid of its own rows: an integer, a password text and a byte column over a
// table that the records load from and save to.
class TypedGrid : public Lattix
{
public:
    LattixDataLongColumn number;
    LattixDataTextColumn secret;
    LattixDataByteColumn small;
    LattixDataTextColumn note; // kept in the record only
    std::vector<Stored> table;

    TypedGrid()
    {
        secret.GetStyle().flags |= DGEditStyle::flagPassword;
        ColAdd(1, &number, QStringLiteral("Numero"), 80);
        ColAdd(2, &secret, QStringLiteral("Parola"), 80);
        ColAdd(3, &small, QStringLiteral("Piccolo"), 80);
        ColAdd(4, &note, QStringLiteral("Note"), 80);
        RowSetSize(17);
        resize(400, 240);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 3; ++r) {
            table.push_back(Stored {r * 10, false, QStringLiteral("segreto%1").arg(r), r, false});
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit | rowAppend, 1);
    }

    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        const Stored& s = table[dataRow->GetId()];
        s.numberNull ? number.SetNull(record) : number.SetValue(record, s.number);
        secret.SetValue(record, s.secret);
        s.smallNull ? small.SetNull(record)
                    : small.SetValue(record, static_cast<unsigned char>(s.small));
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
        Stored& s = table[dataRow->GetId()];
        s.number = number.GetValue(record);
        s.numberNull = number.IsNull(record);
        s.secret = secret.GetValue(record);
        s.small = small.GetValue(record);
        s.smallNull = small.IsNull(record);
        return 1;
    }
};

class TypedColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<TypedGrid>();
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override { grid.reset(); }

    QPlainTextEdit* Editor() { return dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit()); }
    // Types the text into the cell and leaves it downwards; true when the editor
    // let the focus go.
    bool Type(int row, int col, const QString& text)
    {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(row, col, 0, 0).center());
        if (!Editor())
            return false;
        Editor()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(Editor(), Qt::Key_Delete);
        else
            QTest::keyClicks(Editor(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const bool left = grid->RowGetFocus() != row;
        if (!left)
            grid->UndoEdit();
        return left;
    }

    std::unique_ptr<TypedGrid> grid;
};

} // namespace

TEST_F(TypedColumns, IntegerCellsParseOrRefuseWithTheirMessage)
{
    struct Case
    {
        const char* typed;
        int col;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {" 12 ", 0, true, ""},
        {"12a", 0, false, "Digitare un numero intero."},
        {"1.5", 0, false, "Digitare un numero intero."},
        {"+-3", 0, false, "Digitare un numero intero."},
        {"-7", 0, true, ""},
        {"300", 2, false, "Digitare un numero intero."},
        {"255", 2, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->EditError(QString());
        EXPECT_EQ(Type(1, c.col, QString::fromUtf8(c.typed)), c.accepted);
        EXPECT_EQ(grid->GetLastEditError(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(grid->table[0].number, -7);
    EXPECT_EQ(grid->table[0].small, 255);
}

TEST_F(TypedColumns, EmptyIntegerIsStoredAsNull)
{
    ASSERT_TRUE(Type(2, 0, QString()));
    EXPECT_TRUE(grid->table[1].numberNull);
    EXPECT_EQ(grid->table[1].number, 0);
}

TEST_F(TypedColumns, NotNullableIntegerRefusesTheEmptyText)
{
    grid->number.ResetNullable();
    EXPECT_FALSE(Type(2, 0, QString()));
    EXPECT_EQ(grid->GetLastEditError(), QStringLiteral("Non può essere nullo."));
    EXPECT_EQ(grid->table[1].number, 10);
}

TEST_F(TypedColumns, PasswordCellsGiveNothingAway)
{
    void* record = grid->RecordGet(1);
    ASSERT_NE(record, nullptr);
    // Clipboard text: the password cell is an empty cell between its neighbours.
    LattixClipboardArchive text;
    for (int col = 0; col < 3; ++col) {
        LattixData data(grid.get(), LattixData::typeClipboardWrite, 1, col, record);
        data.SetClipboard(&text, LattixData::clipText);
        grid->DataExchange(data);
        if (col < 2)
            text.WriteChars(QStringLiteral("\t"));
    }
    EXPECT_EQ(QString::fromLatin1(text.GetData()), QStringLiteral("0\t\t0"));
    // Binary form: an empty string cell.
    LattixClipboardArchive binary;
    LattixData write(grid.get(), LattixData::typeClipboardWrite, 1, 1, record);
    write.SetClipboard(&binary, LattixData::clipBinary);
    grid->DataExchange(write);
    EXPECT_EQ(binary.GetData(), QByteArray("\x05\x00\x00\x00\x00", 5));
    // Tooltip and sort value.
    QString tipText = QStringLiteral("none");
    LattixData tip(grid.get(), LattixData::typeTooltipText, 1, 1, record);
    tip.SetArg(7, reinterpret_cast<std::intptr_t>(&tipText));
    grid->DataExchange(tip);
    EXPECT_EQ(tipText, QStringLiteral("none"));
    LattixData hit(grid.get(), LattixData::typeTooltipHitTest, 1, 1, record);
    QRect narrow(0, 0, 2, 10);
    hit.SetArg(8, reinterpret_cast<std::intptr_t>(&narrow));
    grid->DataExchange(hit);
    EXPECT_FALSE(hit.IsTooltipShown());
    DVariant order;
    order = QStringLiteral("x");
    LattixData sort(grid.get(), LattixData::typeOrderValue, 1, 1, record);
    sort.SetOrderTarget(&order);
    grid->DataExchange(sort);
    EXPECT_EQ(order.GetType(), DVariant::typeString) << "the sort value is left untouched";
}

namespace {

// Two date columns over a table of dates, for copying between grids.
class DateGrid : public Lattix
{
public:
    LattixDataDateColumn date;
    std::vector<CDate> table;

    explicit DateGrid(std::vector<CDate> dates)
        : table(std::move(dates))
    {
        date.SetDefaultFormat(QStringLiteral("gg/MM/aaaa"));
        ColAdd(1, &date, QStringLiteral("Data"), 80);
        LattixDataRow* after = nullptr;
        for (size_t r = 0; r < table.size(); ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(r));
        }
        DataRowLoad(rowEdit | rowInsert | rowAppend, 1);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (dataRow && record && !dataRow->IsNull())
            date.SetValue(record, table[dataRow->GetId()], QStringLiteral("gg/MM/aaaa"));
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
        table[dataRow->GetId()] = date.GetValue(record);
        return 1;
    }
};

} // namespace

TEST(DateCells, ClipboardFormsAndPaste)
{
    DateGrid from({CDate(2024, 3, 15), CDate()});
    std::unique_ptr<QMimeData> mime(from.RowDataCreate(1, 2, 0));
    EXPECT_EQ(mime->text(), QStringLiteral("15/3/2024\r\n")) << "the edit form of the date";
    QByteArray expected;
    auto i32 = [&](std::int32_t v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
    auto str = [&](const char* s) {
        expected.append(static_cast<char>(qstrlen(s)));
        expected.append(s);
    };
    const double day = CDate(2024, 3, 15).m_dt;
    i32(6);
    i32(0);
    expected.append(reinterpret_cast<const char*>(&day), 8);
    i32(0);
    str("gg/MM/aaaa");
    i32(1);
    i32(6);
    i32(1);
    str("gg/MM/aaaa");
    i32(1);
    i32(0);
    EXPECT_EQ(mime->data(LattixCore::ClipboardMime()), expected);

    DateGrid to({});
    EXPECT_EQ(LattixPasteRows(to, mime.get(), to.RowLast()), 2);
    ASSERT_EQ(to.table.size(), 2u);
    EXPECT_TRUE(to.table[0] == CDate(2024, 3, 15));
    EXPECT_TRUE(to.table[1].IsNull());

    // Text that is no date gives a null date, never an error.
    QMimeData text;
    text.setText(QStringLiteral("31/12/2023\r\nnon una data"));
    EXPECT_EQ(LattixPasteRows(to, &text, to.RowLast()), 2);
    ASSERT_EQ(to.table.size(), 4u);
    EXPECT_TRUE(to.table[2] == CDate(2023, 12, 31));
    EXPECT_TRUE(to.table[3].IsNull());
    EXPECT_EQ(to.GetLastEditError(), QString());
}

TEST_F(TypedColumns, RowDataPaneShowsTheRowButNoPassword)
{
    LattixRowDataView pane;
    LattixCore::RowSetViewData(&pane);
    grid->ColFromId(3)->ModifyState(LattixColumn::stateNoRowData, 0);
    grid->ColFromId(4)->ModifyState(LattixColumn::stateNoRowData, 0);
    grid->ColFromId(1)->ModifyState(0, LattixColumn::stateNoRowData);
    grid->ColFromId(2)->ModifyState(0, LattixColumn::stateNoRowData);
    grid->OnViewRowData(2);
    LattixCore::RowSetViewData(nullptr);
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("NUMERO: 10\nPAROLA: \n"));
    EXPECT_FALSE(pane.GetHtml().contains(QStringLiteral("segreto")));
    EXPECT_TRUE(pane.isReadOnly());
    // The title is bold and underlined, the value plain.
    QTextCursor cursor(pane.document());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(cursor.charFormat().fontUnderline());
    cursor.setPosition(QStringLiteral("NUMERO: 1").size());
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(cursor.charFormat().fontUnderline());
    EXPECT_EQ(pane.textCursor().position(), 0) << "the caret is at the beginning";
}

TEST(RowDataPane, RichTextCellsKeepTheirFormatting)
{
    LattixRowDataView pane;
    pane.AddHead(QStringLiteral("NOTA"));
    pane.AddRtf(QByteArray("{\\rtf1\\ansi {\\i corsivo} piano}"));
    pane.AddNewParagraph();
    pane.AddRtf(QByteArray("nessun rtf"));
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("NOTA: corsivo piano\n"));
    QTextCursor cursor(pane.document());
    cursor.setPosition(QStringLiteral("NOTA: c").size());
    EXPECT_TRUE(cursor.charFormat().fontItalic());
}

TEST_F(TypedColumns, EditDialogKeepsWhatWasTypedButNeverOpensOnAPassword)
{
    // A password cell: F2 opens nothing.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(1, 1, 0, 0).center());
    ASSERT_NE(Editor(), nullptr);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    QTest::keyClick(Editor(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    grid->UndoEdit();

    // A plain text cell: the dialog's text comes back to the editor.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(1, 3, 0, 0).center());
    ASSERT_NE(Editor(), nullptr);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<LattixEditDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Note"));
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("prima"));
        QTest::keyClick(dialog->GetEdit(), Qt::Key_Return);
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("seconda"));
        EXPECT_TRUE(dialog->isVisible()) << "Enter makes a new line";
        QTest::keyClick(dialog->GetEdit(), Qt::Key_Escape);
    });
    QTest::keyClick(Editor(), Qt::Key_F2);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("prima\nseconda"));
    EXPECT_TRUE(grid->RowGetState(1, LattixCore::stateModified));
}

TEST_F(TypedColumns, EditorMenuOfATextCell)
{
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(1, 3, 0, 0).center());
    auto* editor = DGCtrlEdit::Get(grid.get());
    ASSERT_EQ(grid->GetCurrentEdit(), editor);
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QMenu menu;
    editor->LoadContextMenu(menu);
    QStringList items;
    for (QAction* action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
        (QStringList {
            "Annulla", "-", "Taglia", "Copia", "Incolla", "Elimina", "-", "Seleziona Tutto"}));
    EXPECT_TRUE(editor->EditCommand(57642));
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("abc"));
    EXPECT_TRUE(editor->EditCommand(57632)) << "Elimina";
    EXPECT_EQ(editor->toPlainText(), QString());
    EXPECT_FALSE(editor->EditCommand(32793)) << "no calendar in a text cell";
}

TEST_F(TypedColumns, TextsAreHeldToTheInputPictureTypedOrPasted)
{
    grid->note.SetPicture(QStringLiteral("##-&"));
    struct Case
    {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"12a", false}, {"12-x", true}, {"1-x", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->EditError(QString());
        EXPECT_EQ(Type(1, 3, QString::fromUtf8(c.typed)), c.accepted);
        EXPECT_EQ(
            grid->GetLastEditError(), c.accepted ? QString() : QStringLiteral("Input Errato"));
    }
    void* record = grid->RecordGet(1);
    ASSERT_NE(record, nullptr);
    const QByteArray pasted[] = {QByteArray("ab", 3), QByteArray("34-z", 5)};
    for (const QByteArray& bytes : pasted) {
        LattixClipboardArchive in(bytes);
        LattixData reader(grid.get(), LattixData::typeClipboardRead, 1, 3, record);
        reader.SetClipboard(&in, LattixData::clipText);
        reader.ClipboardBeginRead();
        try {
            grid->DataExchange(reader);
            EXPECT_EQ(grid->note.GetValue(record), QStringLiteral("34-z"));
        } catch (const DException& e) {
            EXPECT_EQ(bytes, QByteArray("ab", 3));
            EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("Input Errato"));
        }
    }
}

TEST(DateCells, TheCalendarOfTheEditorMenu)
{
    DateGrid grid({CDate(2024, 3, 15)});
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    if (!grid.GetCurrentEdit())
        grid.BeginEdit(0, 0);
    auto* editor = DGCtrlEdit::Get(&grid);
    ASSERT_EQ(grid.GetCurrentEdit(), editor);
    EXPECT_EQ(editor->GetKind(), 2);
    QMenu menu;
    editor->LoadContextMenu(menu);
    EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("Calendario"));
    editor->ChooseDate(QDate(2024, 4, 2));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("2/4/2024"));
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_TRUE(grid.table[0] == CDate(2024, 4, 2));
}

namespace {

// A grid of one number column over rows kept in their records only.
class AmountGrid : public Lattix
{
public:
    LattixDataDoubleColumn amount;

    AmountGrid()
    {
        amount.SetDefaultFormat(QStringLiteral("0.00"));
        ColAdd(1, &amount, QStringLiteral("Importo"), 120);
        RowSetSize(17);
        resize(200, 160);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 2; ++r)
            after = DataRowAdd(after, nullptr);
        DataRowLoad(rowEdit | rowAppend, 1);
    }
    int OnRecordSave(LattixDataRow*, int, void* record) override
    {
        if (record)
            savedFormat = amount.GetFormat(record);
        return 1;
    }
    long OnEditEvent(unsigned code, unsigned a, long b) override
    {
        if (code == 1)
            ++formatEvents;
        return Lattix::OnEditEvent(code, a, b);
    }
    QString savedFormat;
    int formatEvents = 0;
};

} // namespace

TEST(NumberCells, RefuseTextThatIsNoNumberWithTheFoundationMessage)
{
    AmountGrid grid;
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    struct Case
    {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"abc", false}, {"12", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid.EditError(QString());
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
        auto* editor = dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (*c.typed)
            QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        else
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const bool left = grid.RowGetFocus() != 1;
        if (!left)
            grid.UndoEdit();
        EXPECT_EQ(left, c.accepted);
        EXPECT_EQ(grid.GetLastEditError(), c.accepted ? QString() : DNumberMessage());
    }
    EXPECT_EQ(DNumberMessage(), QStringLiteral("Digitare un numero."));
}

TEST(NumberCells, TheFormatOfTheEditorMenuReachesTheColumn)
{
    AmountGrid grid;
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto open = [&grid] {
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
        return DGCtrlEdit::Get(&grid);
    };
    const auto items = [](DGCtrlEdit* editor) {
        QMenu menu;
        editor->LoadContextMenu(menu);
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    // A column that keeps no format of its own offers no choice.
    DGCtrlEdit* editor = open();
    ASSERT_EQ(grid.GetCurrentEdit(), editor);
    EXPECT_FALSE(items(editor).contains(QStringLiteral("Formato")));
    EXPECT_FALSE(editor->EditCommand(32792));
    grid.UndoEdit();

    grid.amount.SetLenFormat(6);
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    editor = open();
    ASSERT_EQ(grid.GetCurrentEdit(), editor);
    EXPECT_EQ(items(editor).last(), QStringLiteral("Formato"));
    int maxLength = 0;
    QTimer::singleShot(0, [&maxLength] {
        auto* dialog = qobject_cast<DNumberFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        maxLength = dialog->m_nMaxLength;
        dialog->GetEdit()->setText(QStringLiteral("0.000"));
        dialog->accept();
    });
    EXPECT_TRUE(editor->EditCommand(32792));
    EXPECT_EQ(maxLength, 5) << "one less than the column keeps";
    EXPECT_EQ(editor->GetFormat(), QStringLiteral("0.000"));
    EXPECT_EQ(grid.formatEvents, 1);
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    EXPECT_EQ(grid.savedFormat, QStringLiteral("0.000"));
}

TEST(FormulaCells, EvaluateRoundsByTheFormatAndKeepsTheNeutralForm)
{
    DParserExpression parser;
    struct Case
    {
        const char* typed;
        const char* format;
        double value;
    };
    const Case cases[] = {
        {"  1+2*3", "0", 7.0},
        {"10/4", "0,0", 2.5},
        {"2/3", "0,00", 0.67},
        {"", "0", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString expr = QString::fromUtf8(c.typed);
        double value = -1.0;
        DGEditDataEvaluate(expr, value, QString::fromUtf8(c.format), &parser, nullptr);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    QString expr = QStringLiteral("1,5+1");
    double value = 0.0;
    DGEditDataEvaluate(expr, value, QStringLiteral("0,0"), &parser, nullptr);
    EXPECT_DOUBLE_EQ(value, 2.5) << "the format's decimal comma";
    EXPECT_EQ(expr, parser.GetConvert());
    QString wrong = QStringLiteral("1/0");
    EXPECT_THROW(
        DGEditDataEvaluate(wrong, value, QStringLiteral("0"), &parser, nullptr), DParserException);
}

TEST(DateCells, TheMonthCalendarIsPlacedOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 150);
    struct Case
    {
        const char* name;
        QRect editor;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"room below", {100, 100, 80, 20}, {100, 121}},
        {"bottom: above", {100, 700, 80, 20}, {100, 549}},
        {"right: ends at the editor's right", {900, 100, 80, 20}, {900 + 80 - 200 + 16, 121}},
        {"bottom right", {900, 700, 80, 20}, {796, 549}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LattixMonthCalPlace(c.editor, size, screen, 16).topLeft(), c.topLeft) << c.name;
}

TEST(DateCells, TheCellButtonOpensTheMonthCalendar)
{
    DateGrid grid({CDate(2024, 3, 15)});
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(1, 0, 1, 1, 0));
    if (!grid.GetCurrentEdit())
        grid.BeginEdit(0, 0);
    auto* editor = DGCtrlEdit::Get(&grid);
    ASSERT_EQ(grid.GetCurrentEdit(), editor);
    EXPECT_EQ(editor->EditButtonGet(), LattixCore::buttonDropDown);

    // Closed by the focus leaving: the text stays.
    editor->EditButtonEvent();
    QPointer<LattixMonthCal> calendar = qobject_cast<LattixMonthCal*>(editor->GetDropDown());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 15));
    EXPECT_FALSE(grid.IsEdit());
    QWidget elsewhere;
    EXPECT_EQ(EDITValidate(&elsewhere, 0), 1);
    QApplication::processEvents();
    EXPECT_TRUE(calendar.isNull() || !calendar->isVisible());
    EXPECT_EQ(editor->GetDropDown(), nullptr);
    EXPECT_TRUE(grid.IsEdit());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("15/3/2024"));

    // A day chosen goes into the editor in its format.
    editor->EditButtonEvent();
    calendar = qobject_cast<LattixMonthCal*>(editor->GetDropDown());
    ASSERT_NE(calendar, nullptr);
    calendar->Select(QDate(2024, 5, 9));
    QApplication::processEvents();
    EXPECT_EQ(editor->GetDropDown(), nullptr);
    EXPECT_TRUE(grid.IsEdit());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("9/5/2024"));
    EXPECT_EQ(grid.IsEditModify(), 1);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    EXPECT_TRUE(grid.table[0] == CDate(2024, 5, 9));
}
