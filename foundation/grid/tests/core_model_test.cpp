#include <lattix/Lattix.h>

#include <gtest/gtest.h>

TEST(CoreModel, NewGridIsEmpty)
{
    LattixCore grid;
    EXPECT_EQ(grid.ColCount(), 0);
    EXPECT_TRUE(grid.RowIsNull(0));
    EXPECT_TRUE(grid.IsFocusNull());
    EXPECT_TRUE(grid.IsStateLock());
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_FALSE(grid.TreeIsUsed());
    EXPECT_FALSE(grid.RecordIsUsed());
}
