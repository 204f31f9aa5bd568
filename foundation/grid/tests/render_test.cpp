// Renders a grid offscreen and keeps the picture as a build artefact
// (build/artifacts/lattix_grid.png): heads, rows, the focus cell and a
// selected row. The picture is checked where the look is fixed.

#include "LattixTestGrid.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

TEST(Render, GridPictureShowsHeadsRowsFocusAndSelection)
{
    TestGrid grid(4);
    grid.RowSetAttrib(LattixCore::rowNumbers);
    grid.ColFromId(1)->SetTitle(QStringLiteral("Codice"));
    grid.ColFromId(2)->SetTitle(QStringLiteral("Descrizione"));
    grid.ColFromId(3)->SetTitle(QStringLiteral("Quantità"));
    grid.ColFromId(4)->SetTitle(QStringLiteral("Prezzo"))->SetSortable();
    grid.resize(480, 260);
    grid.Fill(30);
    grid.Load(LattixCore::rowRemove | LattixCore::rowInsert | LattixCore::rowAppend
        | LattixCore::rowEdit);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.MoveFocus(3, 1, 1, 1, 0);
    grid.UndoEdit();
    grid.RowSelect(LattixCore::selectRows, 6, 7, 1);

    const QImage image = grid.RenderImage();
    const QString folder = QStringLiteral(LATTIX_ARTIFACT_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/lattix_grid.png")));

    const LattixTheme* theme = grid.GetTheme();
    // The focus frame lies just outside the focus cell.
    const QRect focus = grid.CellGetPosition(3, 1, 0, 0);
    EXPECT_EQ(image.pixelColor(focus.left() - 1, focus.center().y()), theme->clrCellFocusedBorder);
    EXPECT_EQ(image.pixelColor(focus.center().x(), focus.top() - 2), theme->clrCellFocusedBorder);
    // The focus row has its own background; a selected row shows inverted.
    const QRect plain = grid.CellGetPosition(5, 3, 0, 0);
    EXPECT_EQ(
        image.pixelColor(plain.right() - 1, plain.top() + 1).rgb(), grid.CellGetBkColor(5, 3));
    const QRect selected = grid.CellGetPosition(7, 3, 0, 0);
    EXPECT_EQ(image.pixelColor(selected.right() - 1, selected.top() + 1).rgb(),
        QColor::fromRgb(grid.CellGetBkColor(7, 3)).rgb() ^ 0x00FFFFFF);
    // The strip of column heads ends with its border line.
    EXPECT_EQ(
        image.pixelColor(grid.ColGetStart(0) + 5, grid.RowGetHeadSize() - 1), theme->clrBorderHead);
    // Outside the columns the space colour shows.
    EXPECT_EQ(image.pixelColor(grid.GetPosition().right() - 1, grid.GetPosition().bottom() - 1),
        theme->clrSpace);
}
