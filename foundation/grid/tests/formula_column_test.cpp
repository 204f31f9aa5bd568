// The formula column of a module grid over its own rows: a typed formula shows
// its value, a refused one leaves the row as it was.

#include <lattix/Lattix.h>
#include <lattix/LattixDataParserColumn.h>

#include <kernix/DParserExpression.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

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
