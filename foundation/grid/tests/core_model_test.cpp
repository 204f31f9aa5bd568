#include "LattixTestGrid.h"

#include <gtest/gtest.h>

TEST(CoreModel, NewGridIsEmpty)
{
    LattixCore grid;
    EXPECT_EQ(grid.ColCount(), 0);
    EXPECT_TRUE(grid.RowIsNull(0));
    EXPECT_EQ(grid.RowLast(), -1);
    EXPECT_TRUE(grid.IsFocusNull());
    EXPECT_TRUE(grid.IsStateLock());
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_FALSE(grid.TreeIsUsed());
    EXPECT_FALSE(grid.RecordIsUsed());
    EXPECT_EQ(grid.RowGetPosition(), LattixCore::NoIndex);
    EXPECT_EQ(grid.RowGetAttrib(), 0x3BFu);
    EXPECT_EQ(grid.RowGetDefaultAttrib(), 0x3FFu);
    EXPECT_EQ(grid.ColGetAttrib(), 0x4720u);
    EXPECT_TRUE(grid.HasAttrib(0x0800 | 0x1000 | 0x2000));
}

TEST(CoreModel, SizesFollowTheFontLineHeight)
{
    LattixCore grid;
    EXPECT_EQ(grid.RowGetSize(), 100);
    EXPECT_EQ(grid.RowGetHeadSize(), 150);
    EXPECT_EQ(grid.ColGetHeadSize(), 200);
    grid.SetGridFontHeight(16);
    EXPECT_EQ(grid.RowGetSize(), 18); // 100 x 18 / 102
    EXPECT_EQ(grid.RowGetHeadSize(), 24);
    EXPECT_EQ(grid.ColGetHeadSize(), 32);
    EXPECT_EQ(grid.GetGridFontHeight(), 16);
}

TEST(CoreModel, RealFontGivesSizesFromItsMetrics)
{
    LattixCore grid;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    grid.SetGridFont(font);
    const QFontMetrics metrics(font);
    const int line = metrics.height() + metrics.leading();
    EXPECT_EQ(grid.GetGridFontHeight(), line);
    EXPECT_EQ(grid.RowGetSize(), (100 * (line + 2) + 51) / 102);
    EXPECT_EQ(grid.RowGetHeadSize(), (150 * line + 50) / 100);
}

TEST(CoreModel, TreeColumnIsUsedOnlyWithAPositiveId)
{
    LattixCore grid;
    grid.TreeSetCol(0);
    EXPECT_FALSE(grid.TreeIsUsed());
    grid.TreeSetCol(3);
    EXPECT_TRUE(grid.TreeIsUsed());
}

TEST(CoreModel, ReadOnlyGridIgnoresEditingBits)
{
    LattixCore grid;
    grid.SetReadOnly(true);
    const unsigned before = grid.RowGetAttrib();
    EXPECT_EQ(before & 0x000Fu, 0u);
    grid.RowSetAttrib(0x0003);
    EXPECT_EQ(grid.RowGetAttrib(), before);
    grid.StateUnlock();
    grid.RowSetAttrib(0x0040);
    EXPECT_TRUE(grid.RowHasAttrib(0x0040));
    EXPECT_TRUE(grid.IsStateChange());
}

TEST(CoreModel, DataColumnSlicesAndOrderNames)
{
    LattixCore grid;
    TestTextColumn shared;
    grid.ColAdd(1, &shared, QStringLiteral("A"), 50);
    grid.ColAdd(2, &shared, QStringLiteral("B"), 50);
    grid.ColDataColumnRegister(&shared);
    EXPECT_TRUE(shared.IsRecordable());
    EXPECT_GT(grid.RecordGetSize(), static_cast<int>(sizeof(QString)));
    void* record = grid.RecordConstruct(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(shared.constructs, 1); // one slice, one construction for two columns
    EXPECT_EQ(shared.GetState(record), 0x06);
    grid.RecordDestroy(1, record);
    EXPECT_EQ(shared.GetOrderName(0, false), QString());
    EXPECT_EQ(shared.GetOrderName(0, true), QStringLiteral("Ascendente"));
    EXPECT_EQ(shared.GetOrderName(-1, false), QStringLiteral("Discendente"));
    shared.ResetNullable();
    shared.dbUnbind();
    EXPECT_TRUE(shared.IsNullable());
    EXPECT_TRUE(shared.IsUpdatable());
    grid.ColDeleteAll();
}

TEST(CoreModel, RequestKindsAndColourWords)
{
    LattixCore grid;
    LattixData drop(&grid, LattixData::typeDrop, 0, 0, nullptr);
    EXPECT_TRUE(drop.IsLoad());
    EXPECT_TRUE(drop.IsSave());
    LattixData edit(&grid, LattixData::typeEditBegin, 0, 0, nullptr);
    edit.SetBackColor(0x123456);
    EXPECT_EQ(edit.GetArg(11), 0x123456);
    LattixData paint(&grid, LattixData::typePaint, 0, 0, nullptr);
    paint.SetBackColor(0x654321);
    EXPECT_EQ(paint.GetArg(10), 0x654321);
    EXPECT_TRUE(paint.IsPaint());
    EXPECT_FALSE(LattixData(&grid, LattixData::typeCursor, 0, 0, nullptr).IsPaint());
    EXPECT_THROW(paint.FailNoNullable(), LattixData::Error);
    try {
        paint.FailNoNullable();
    } catch (const LattixData::Error& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("Non può essere nullo."));
    }
}
