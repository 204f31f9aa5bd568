#include "LattixTestGrid.h"

#include <kernix/DRegistry.h>
#include <lattix/Lattix.h>
#include <lattix/LattixColumn.h>
#include <lattix/LattixProperty.h>

#include <QApplication>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void Toggle(LattixProperty& dialog, int id)
{
    QTreeWidgetItem* item = dialog.FindItem(id);
    ASSERT_NE(item, nullptr);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

TEST(GridProperty, OpensChangesAndConfirms)
{
    TestGrid grid(3);
    grid.Fill(5);
    grid.Load();
    grid.RowSetAttrib(0x40 | 0x20 | 0x4000);
    grid.RowResetDefaultAttrib(0x40);
    grid.RowSetDefaultAttrib(0x4000);

    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Proprietà"));

    // Not granted by the owner: shown read-only, never written.
    QTreeWidgetItem* numbers = dialog.FindItem(4121);
    ASSERT_NE(numbers, nullptr);
    EXPECT_FALSE(numbers->flags() & Qt::ItemIsUserCheckable);
    Toggle(dialog, 4121);

    // Switching copy/paste off makes cut read-only at once and clears it on OK.
    EXPECT_TRUE(dialog.FindItem(4129)->flags() & Qt::ItemIsUserCheckable);
    Toggle(dialog, 4128);
    EXPECT_FALSE(dialog.FindItem(4129)->flags() & Qt::ItemIsUserCheckable);

    // Auto-resize on locks the fixed-column count.
    Toggle(dialog, 4142);
    EXPECT_FALSE(dialog.GetFixedBox()->isEnabled());
    Toggle(dialog, 4142);
    dialog.GetFixedBox()->setValue(2);

    // Columns may no longer be moved.
    ASSERT_TRUE(grid.ColGetAttrib() & 0x400);
    Toggle(dialog, 4126);

    // One-shot restore of the titles.
    grid.ColGet(0)->SetTitle(QStringLiteral("Altro"));
    Toggle(dialog, 4139);

    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    QTest::qWait(20);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(grid.RowGetAttrib() & 0x40);
    EXPECT_FALSE(grid.RowGetAttrib() & 0x20);
    EXPECT_FALSE(grid.RowGetAttrib() & 0x4000);
    EXPECT_FALSE(grid.ColGetAttrib() & 0x400);
    EXPECT_EQ(grid.ColGetFixed(), 2);
    EXPECT_FALSE(grid.ColIsAutoResize());
    EXPECT_EQ(grid.ColGetTextHead(0), QStringLiteral("Colonna 1"));
}

TEST(GridProperty, CancelChangesNothing)
{
    TestGrid grid(3);
    const unsigned col = grid.ColGetAttrib();
    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    Toggle(dialog, 4126);
    dialog.reject();
    EXPECT_EQ(grid.ColGetAttrib(), col);
}

} // namespace

TEST(GridProperty, RichTextInPlaceFollowsTheConfiguration)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("quarvel.ini")));
    Lattix grid;
    DConfigRegistry config;
    for (const int inPlace : {0, 1, 0}) {
        config.WriteProfileInt(QStringLiteral("Grid"), QStringLiteral("EditRtfInPlace"), inPlace);
        grid.OnSetGrid();
        EXPECT_EQ(grid.ColHasAttrib(LattixCore::colRtfSeparate), inPlace == 0) << inPlace;
    }
    DConfigRegistry::SetConfigFileName(QString());
}
