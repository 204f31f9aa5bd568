// The formula column of a module grid over its own rows: a typed formula shows
// its value, a refused one leaves the row as it was.

#include <lattix/Lattix.h>
#include <lattix/LattixDataParserColumn.h>
#include <lattix/LattixTypedColumns.h>

#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DParserExpression.h>

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FormulaGrid : public Lattix
{
public:
    LattixDataParserColumn quantity;
    DParserExpression parser;
    std::vector<QString> formulas {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    std::vector<double> values {1.0, 2.0, 3.0};

    FormulaGrid()
    {
        quantity.SetNullable();
        quantity.SetRange(0, 1000);
        quantity.SetParserSource([this](LattixDataParserColumn&, void*) { return &parser; });
        ColAdd(1, &quantity, QStringLiteral("Quantità"), 120);
        RowSetSize(17);
        resize(300, 200);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 3; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit | rowAppend, 1);
    }

    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        quantity.LoadFormula(record, formulas[dataRow->GetId()], values[dataRow->GetId()]);
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        if (dataRow->IsNull()) {
            formulas.emplace_back();
            values.emplace_back();
            dataRow->SetId(static_cast<long>(formulas.size()) - 1);
        }
        formulas[dataRow->GetId()] = quantity.GetFormula(record, 0);
        values[dataRow->GetId()] = quantity.GetValue(record);
        return 1;
    }
};

class ModuleFormulaCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<FormulaGrid>();
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override { grid.reset(); }

    QPlainTextEdit* Editor() { return dynamic_cast<QPlainTextEdit*>(grid->GetCurrentEdit()); }
    // Types the formula into the cell of the grid row (row 1 shows the first
    // stored row) and leaves it downwards; true when
    // the cell took it.
    bool Type(int row, const QString& text)
    {
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->CellGetPosition(row, 0, 0, 0).center());
        if (!Editor()) {
            ADD_FAILURE() << "no editor";
            return false;
        }
        Editor()->selectAll();
        QTest::keyClicks(Editor(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const bool left = grid->RowGetFocus() != row;
        if (!left) {
            grid->UndoEdit();
            grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        }
        return left;
    }

    std::unique_ptr<FormulaGrid> grid;
};

} // namespace

TEST_F(ModuleFormulaCells, TypedFormulaShowsItsValueAndIsSaved)
{
    ASSERT_TRUE(Type(2, QStringLiteral("2+3*4"))) << grid->GetLastEditError().toStdString();
    EXPECT_EQ(grid->formulas[1], QStringLiteral("2+3*4"));
    EXPECT_DOUBLE_EQ(grid->values[1], 14.0);
}

TEST_F(ModuleFormulaCells, RefusedFormulaLeavesTheRowUnchanged)
{
    const struct
    {
        const char* typed;
    } cases[] = {{"2+*"}, {"600*2"}, {"-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->EditError(QString());
        EXPECT_FALSE(Type(1, QString::fromUtf8(c.typed)));
        EXPECT_FALSE(grid->GetLastEditError().isEmpty());
        EXPECT_EQ(grid->formulas[0], QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(grid->values[0], 1.0);
    }
}

namespace {

// A grid that answers for the parser of its formula column itself: rows with
// an even id are evaluated, rows with an odd id have no parser.
class HookGrid : public Lattix
{
public:
    LattixDataParserColumn quantity;
    DParserExpression parser;
    int asked = 0;

    HookGrid()
    {
        quantity.SetNullable();
        ColAdd(1, &quantity, QStringLiteral("Quantità"), 120);
        RowSetSize(17);
        resize(300, 200);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 2; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit, 1);
    }
    DParserExpression* OnColParserGet(LattixDataParserColumn* column, void* record) override
    {
        EXPECT_EQ(column, &quantity);
        ++asked;
        for (int row = RowFirst(); row <= RowLast(); ++row)
            if (RecordGet(row) == record)
                return DataRowGet(row)->GetId() % 2 == 0 ? &parser : nullptr;
        return nullptr;
    }
};

class FormulaHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void* Record(int row)
    {
        void* record = grid.RecordGet(row);
        EXPECT_NE(record, nullptr);
        return record;
    }
    HookGrid grid;
};

} // namespace

TEST_F(FormulaHooks, TheGridGivesTheParserOfEachRow)
{
    void* even = Record(1);
    void* odd = Record(2);
    ASSERT_TRUE(even && odd);
    grid.quantity.SetFormula(even, QStringLiteral("6*7"), true);
    EXPECT_DOUBLE_EQ(grid.quantity.GetValue(even), 42.0);
    EXPECT_GT(grid.asked, 0);
    EXPECT_THROW(grid.quantity.SetFormula(odd, QStringLiteral("6*7"), true), DException);
    EXPECT_DOUBLE_EQ(grid.quantity.GetValue(odd), 0.0);
}

TEST_F(FormulaHooks, FormulasSetWithoutEvaluationAreKeptAsTheyStand)
{
    void* record = Record(2);
    ASSERT_TRUE(record);
    // The row without parser takes a stored formula all the same.
    grid.quantity.SetFormula(record, QStringLiteral("1\\d5*2"), false);
    EXPECT_EQ(grid.quantity.GetFormula(record, 0), QStringLiteral("1\\d5*2"));
    EXPECT_DOUBLE_EQ(grid.quantity.GetValue(record), 0.0);
    EXPECT_TRUE(grid.quantity.IsModified(record));
    EXPECT_FALSE(grid.quantity.IsNull(record));

    // Empty: null on a nullable column, refused on one that is not.
    grid.quantity.SetFormula(record, QString(), false);
    EXPECT_TRUE(grid.quantity.IsNull(record));
    EXPECT_TRUE(grid.quantity.IsModified(record));
    grid.quantity.ResetNullable();
    try {
        grid.quantity.SetFormula(record, QString(), false);
        ADD_FAILURE() << "an empty formula was taken";
    } catch (const DException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("Non può essere nullo."));
    }
}

TEST_F(FormulaHooks, NewRowsTakeTheDefaultFormatWhenRowsCarryTheirOwn)
{
    void* record = Record(1);
    ASSERT_TRUE(record);
    grid.quantity.SetFormat(QStringLiteral("0.00"));
    grid.quantity.SetDefaultFormat(QStringLiteral("0.000"));
    // With one format for the column the default does not apply.
    grid.quantity.NewRecord(record);
    EXPECT_EQ(grid.quantity.GetFormat(record), QStringLiteral("0.00"));
    grid.quantity.SetUseGeneralFormat(0);
    grid.quantity.NewRecord(record);
    EXPECT_EQ(grid.quantity.GetFormat(record), QStringLiteral("0.000"));
    grid.quantity.SetFormula(record, QStringLiteral("1/3"), true);
    EXPECT_DOUBLE_EQ(grid.quantity.GetValue(record), 0.333);
    grid.quantity.SetDefaultFormat(QString());
    grid.quantity.NewRecord(record);
    EXPECT_EQ(grid.quantity.GetFormat(record), QStringLiteral("0.00"));
}

namespace {

constexpr unsigned kFunctionMenu = 61001;

// Chooses the menu item with the text in the menu that opens next; none
// closes the menu.
void ChooseNext(const QString& text)
{
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!text.isEmpty() && action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
}

} // namespace

TEST_F(FormulaHooks, TheFunctionButtonPutsTheChosenFunctionIntoTheEditor)
{
    DMenu::RegisterMenu(kFunctionMenu, [](QWidget* parent) {
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("Somma Se"))->setData(1u);
        menu->addAction(QStringLiteral("&Arrotonda"))->setData(2u);
        return menu;
    });
    const QRect cell = grid.CellGetPosition(1, 0, 0, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.ButtonGetType(), LattixCore::buttonNone) << "no menu, no button";
    grid.quantity.SetFxButton(kFunctionMenu);
    EXPECT_EQ(grid.ButtonGetType(), LattixCore::buttonFormula);

    auto* editor = dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    editor->setPlainText(QStringLiteral("2+"));
    editor->moveCursor(QTextCursor::End);
    const QPoint button = grid.ButtonGetPosition(grid.CellGetPosition(1, 0, 1, 0)).center();
    ChooseNext(QStringLiteral("Somma Se"));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("2+sommase"));

    // Over a selection; a dismissed menu inserts nothing and still answers.
    editor->selectAll();
    ChooseNext(QStringLiteral("&Arrotonda"));
    EXPECT_EQ(grid.OnEditEvent(2, 0, 0), 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("arrotonda"));
    editor->undo();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("2+sommase"));
    ChooseNext(QString());
    EXPECT_EQ(grid.OnEditEvent(2, 0, 0), 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("2+sommase"));
}

namespace {

// A price column beside a formula column, over the module's own rows.
class PasteGrid : public Lattix
{
public:
    LattixDataDoubleColumn price;
    LattixDataParserColumn quantity;
    DParserExpression parser;
    double prices[2] = {1234.5, 0.25};
    QString formulas[2];
    QString formats[2];

    PasteGrid()
    {
        price.SetDefaultFormat(QStringLiteral("#.##0,000"));
        quantity.SetNullable();
        quantity.SetFormat(QStringLiteral("#.##0,00"));
        quantity.SetParserSource([this](LattixDataParserColumn&, void*) { return &parser; });
        ColAdd(1, &price, QStringLiteral("Prezzo"), 100);
        ColAdd(2, &quantity, QStringLiteral("Quantità"), 100);
        RowSetSize(17);
        resize(300, 200);
        LattixDataRow* after = nullptr;
        for (int r = 0; r < 2; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit, 1);
    }
    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        const long id = dataRow->GetId();
        price.SetValue(record, prices[id], QStringLiteral("#.##0,000"));
        quantity.LoadFormula(record, formulas[id], 0.0);
        if (!formats[id].isEmpty())
            quantity.SetFormat(record, formats[id]);
        return 1;
    }
    int OnRecordSave(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record || dataRow->IsNull())
            return 1;
        formulas[dataRow->GetId()] = quantity.GetFormula(record, 0);
        formats[dataRow->GetId()] = quantity.GetFormat(record);
        return 1;
    }
};

} // namespace

TEST(FormulaPaste, CopiedNumbersKeepTheirValueInTheFormatOfTheRow)
{
    // A thousands separator would be asked about; no question may come.
    int asked = 0;
    DParserExpression::SetAskFunction([&asked](const QString&) {
        ++asked;
        return false;
    });
    for (const int ownFormats : {0, 1}) {
        SCOPED_TRACE(ownFormats);
        PasteGrid grid;
        grid.quantity.SetUseGeneralFormat(ownFormats ? 0 : 1);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        std::unique_ptr<QMimeData> copied(grid.ColDataCreate(0));
        ASSERT_NE(copied, nullptr);
        ASSERT_GT(grid.ColDataLoad(1, copied.get()), 0) << grid.GetLastEditError().toStdString();
        // The decimal point of the copy is not read as a thousands separator.
        EXPECT_EQ(grid.formulas[0], QStringLiteral("1234\\d5"));
        EXPECT_EQ(grid.formulas[1], QStringLiteral("0\\d25"));
        EXPECT_EQ(
            grid.formats[0], ownFormats ? QStringLiteral("#.##0,000") : QStringLiteral("#.##0,00"));
        void* record = grid.RecordGet(1);
        ASSERT_NE(record, nullptr);
        EXPECT_DOUBLE_EQ(grid.quantity.GetValue(record), 1234.5);
    }
    EXPECT_EQ(asked, 0);
    DParserExpression::SetAskFunction(nullptr);
}

TEST_F(FormulaHooks, ANewFormatReadsTheFormulaAgainUnderItsOwnSeparators)
{
    void* record = Record(1);
    ASSERT_TRUE(record);
    grid.quantity.SetUseGeneralFormat(0);
    grid.quantity.SetFormat(record, QStringLiteral("#.##0,00"));
    grid.quantity.SetFormula(record, QStringLiteral("1,26"), true);
    EXPECT_EQ(grid.quantity.GetFormula(record, 0), QStringLiteral("1\\d26"));
    // One decimal and the point as separator: the same formula, rounded anew.
    grid.quantity.SetFormat(record, QStringLiteral("0.0"));
    EXPECT_EQ(grid.quantity.GetFormula(record, 1), QStringLiteral("1.26"));
    EXPECT_DOUBLE_EQ(grid.quantity.GetValue(record), 1.3);
    EXPECT_EQ(grid.quantity.GetFormat(record), QStringLiteral("0.0"));
}

TEST_F(FormulaHooks, AFormatChosenInTheEditorBecomesTheRowsFormat)
{
    grid.quantity.SetUseGeneralFormat(0);
    grid.quantity.SetDefaultFormat(QStringLiteral("#.##0,00"));
    void* record = Record(1);
    ASSERT_TRUE(record);
    grid.quantity.SetFormat(record, QStringLiteral("#.##0,00"));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
    auto* editor = dynamic_cast<DGCtrlEdit*>(grid.GetCurrentEdit());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetKind(), 1) << "the editor offers the format chooser";
    EXPECT_EQ(editor->GetFormat(), QStringLiteral("#.##0,00"));
    // What the chooser does when the user picks three decimals.
    editor->SetFormat(1, QStringLiteral("#.##0,000"), -1, true);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1/3"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        << grid.GetLastEditError().toStdString();
    record = grid.RecordGet(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid.quantity.GetFormat(record), QStringLiteral("#.##0,000"));
    EXPECT_DOUBLE_EQ(grid.quantity.GetValue(record), 0.333);
}
