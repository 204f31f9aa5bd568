// The buttons of the heads with the menus a module gives them, the text a
// column head shows, the helpers a column answers requests with, and the walk
// over the selected rows.

#include "LattixTestGrid.h"

#include <lattix/DGEditData.h>
#include <lattix/LattixDBGrid.h>
#include <lattix/LattixSelectedForEach.h>

#include <kernix/DMenu.h>
#include <kernix/DNumber.h>
#include <kernix/DResourceHandle.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A module with a menu resource of its own: "Riepilogo" (41001).
class Module
{
public:
    Module()
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("MENU"));
        QFile file(m_dir.filePath(QStringLiteral("MENU/700")));
        if (file.open(QIODevice::WriteOnly))
            file.write("41001\tRiepilogo\n");
        file.close();
        m_handle = std::make_unique<DResourceHandle>(m_dir.path());
    }
    const DResourceHandle* Get() const { return m_handle.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DResourceHandle> m_handle;
};

// A grid that answers the module's command 41001 on the head and on columns.
class ModuleGrid : public TestGrid
{
public:
    QList<QPair<unsigned, int>> commands;
    ModuleGrid()
        : TestGrid(2)
    {
    }
    int OnHeadCanCommand(unsigned id, LattixCmdState& state) override
    {
        if (id != 41001)
            return TestGrid::OnHeadCanCommand(id, state);
        state.enabled = true;
        return 1;
    }
    int OnHeadCommand(unsigned id) override
    {
        if (id != 41001)
            return TestGrid::OnHeadCommand(id);
        commands.append({id, -1});
        return 1;
    }
    int OnColCanCommand(unsigned id, int col, LattixCmdState& state) override
    {
        if (id != 41001)
            return TestGrid::OnColCanCommand(id, col, state);
        state.enabled = true;
        return 1;
    }
    int OnColCommand(unsigned id, int col) override
    {
        if (id != 41001)
            return TestGrid::OnColCommand(id, col);
        commands.append({id, col});
        return 1;
    }
};

// Answers the next menu with the item of that text; the items seen go to `seen`.
void ChooseInNextMenu(const QString& text, QStringList* seen)
{
    QTimer::singleShot(0, [text, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                *seen << action->text();
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
}

} // namespace

TEST(HeadButton, AModulesMenuGivesTheHeadsTheirButtons)
{
    const Module module;
    ModuleGrid grid;
    grid.Fill(2);
    grid.Load();
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.HeadHasButton(), 0) << "no sorting, no menu";
    EXPECT_EQ(grid.ColHasButtonHead(1), 0);

    grid.HeadSetButtonMenu(module.Get(), 700);
    grid.ColSetButtonHeadMenu(2, module.Get(), 700);
    EXPECT_EQ(grid.HeadHasButton(), 1);
    EXPECT_EQ(grid.ColHasButtonHead(1), 1);
    EXPECT_EQ(grid.ColGet(1)->GetButtonHeadMenu(), 700u);

    QStringList head;
    ChooseInNextMenu(QStringLiteral("Riepilogo"), &head);
    grid.OnHeadButtonPress();
    // Without sorting the head button's menu holds the module's items only.
    EXPECT_EQ(head, QStringList {QStringLiteral("Riepilogo")});
    QStringList column;
    ChooseInNextMenu(QStringLiteral("Riepilogo"), &column);
    grid.OnColButtonHeadPress(1);
    EXPECT_EQ(column, QStringList {QStringLiteral("Riepilogo")}) << "a column that is not sortable";
    EXPECT_EQ(grid.commands, (QList<QPair<unsigned, int>> {{41001u, -1}, {41001u, 1}}));

    // A module without a resource for the menu names one registered by number.
    DMenu::RegisterMenu(701, [](QWidget* parent) {
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("Registrato"))->setData(41001u);
        return menu;
    });
    grid.ColSetButtonHeadMenu(1, nullptr, 701);
    QStringList registered;
    ChooseInNextMenu(QString(), &registered);
    grid.OnColButtonHeadPress(0);
    EXPECT_EQ(registered, QStringList {QStringLiteral("Registrato")});
}

TEST(HeadButton, TheHeadShowsTheTitleAndInfoOfTheColumn)
{
    struct InfoGrid : TestGrid
    {
        InfoGrid()
            : TestGrid(1)
        {
        }
        void OnColTextHeadReplace(int, QString& text, bool) override
        {
            text.replace(QStringLiteral("&anno"), QStringLiteral("2025"));
        }
    } grid;
    grid.ColSetTextHead(1, QStringLiteral("Importo &anno\tL'importo dell'anno"));
    EXPECT_EQ(grid.ColGetTextHeadPaint(0), QStringLiteral("Importo 2025"));
    grid.ColFromId(1)->SetInfoHead(QStringLiteral("euro"));
    EXPECT_EQ(grid.ColGetTextHeadPaint(0), QStringLiteral("Importo 2025\neuro"));
}

TEST(ColumnHelpers, ButtonAndTooltipRequestsAreAnsweredAndOthersLeftAlone)
{
    TestGrid grid(1);
    LattixData button(&grid, LattixData::typeButtonType, 0, 0, nullptr);
    button.SetButtonType(LattixCore::buttonNone);
    DGExtendedButtonData(button, LattixCore::buttonEllipsis);
    EXPECT_EQ(button.GetButtonType(), LattixCore::buttonEllipsis);
    LattixData paint(&grid, LattixData::typePaint, 0, 0, nullptr);
    DGExtendedButtonData(paint, LattixCore::buttonEllipsis);
    EXPECT_EQ(paint.IsDrawDone(), 0);

    const QString text = QStringLiteral("Suggerimento");
    const QString empty;
    LattixData hit(&grid, LattixData::typeTooltipHitTest, 0, 0, nullptr);
    DGTooltipData(hit, &empty);
    EXPECT_EQ(hit.IsTooltipShown(), 0);
    DGTooltipData(hit, &text);
    EXPECT_EQ(hit.IsTooltipShown(), 1);
}

TEST(ColumnHelpers, TheEditorTakesTheFormatAndItsDecimalSeparator)
{
    TestGrid grid(1);
    grid.Fill(1);
    grid.Load();
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 0, 0, 0).center());
    ASSERT_TRUE(grid.IsEdit());
    DGCtrlEdit* edit = DGCtrlEdit::Get(&grid);
    ASSERT_NE(edit, nullptr);
    LattixData begin(&grid, LattixData::typeEditBegin, 1, 0, nullptr);
    begin.SetEdit(edit);
    QString format = QStringLiteral("#.##0,000");
    DGEditDataFormat(begin, format, 1, -1);
    EXPECT_EQ(edit->GetFormat(), format);
    EXPECT_EQ(edit->GetDecimal(), QStringLiteral(","));
    // The decimal key of the keypad types the format's separator.
    edit->clear();
    QTest::keyClick(edit, Qt::Key_1);
    QTest::keyClick(edit, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(edit->GetText(), QStringLiteral("1,5"));
    // The format chosen in the editor comes back, cut to the column's length.
    edit->SetFormat(1, QStringLiteral("0,00000"), 4, true);
    LattixData save(&grid, LattixData::typeEditSave, 1, 0, nullptr);
    DGEditDataFormat(save, format, 1, 4);
    EXPECT_EQ(format, QStringLiteral("0,00"));
    EXPECT_TRUE(save.IsModified());
    // A decimal separator alone; the default one for a format without.
    DGEditDataDecimal(begin, QString());
    EXPECT_EQ(edit->GetDecimal(), DNumberDefaultDecimal());
    grid.EndEdit();
}

TEST(SelectedForEach, WalksTheSelectedRowsOrOneRow)
{
    TestGrid grid(1);
    grid.Fill(5);
    grid.Load();
    grid.RowSelect(LattixCore::selectRows, 2, 2, 0);
    grid.RowSelect(LattixCore::selectRows, 4, 5, 0);
    const auto walk = [&](int row) {
        QList<int> rows;
        for (LattixSelectedForEach it(&grid, row); it.next();)
            rows << it.GetRow();
        return rows;
    };
    EXPECT_EQ(walk(-1), (QList<int> {2, 4, 5}));
    EXPECT_EQ(walk(3), QList<int> {3});
    EXPECT_EQ(walk(grid.RowLast() + 1), QList<int> {});
    LattixDBSelectedForEach same(&grid, -1);
    EXPECT_TRUE(same.next());
    EXPECT_EQ(same.GetRow(), 2);
    EXPECT_EQ(same.GetId(), 0) << "a grid without records";
}

TEST(PrevRecordId, TheInsertPlaceAsIds)
{
    TestGrid grid(1);
    grid.Fill(3);
    grid.Load();
    long after = -1;
    long parent = -1;
    // Row store ids 0, 1, 2; a row inserted at row 3 follows the second.
    grid.GetPrevRecordId(3, after, parent);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(parent, 0);
    grid.GetPrevRecordId(grid.RowLast(), after, parent);
    EXPECT_EQ(after, 2) << "at the end: after the last";
}
