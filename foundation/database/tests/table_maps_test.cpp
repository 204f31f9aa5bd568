#include <tabex/TabexColumn.h>
#include <tabex/TabexTableMaps.h>

#include <gtest/gtest.h>

namespace {

TEST(TableMaps, LookupsAndTheCopyFlag)
{
    TabexTableMaps maps;
    long id = 5;
    EXPECT_EQ(maps.Get(QStringLiteral("Voci"), 7, id), 0);
    EXPECT_EQ(id, 5);
    maps.SetCopy(1);
    EXPECT_EQ(maps.Get(QStringLiteral("Voci"), 7, id), 0);
    EXPECT_EQ(id, 7);
    maps.Set(QStringLiteral("Voci"), 7, 70);
    maps.Set(QStringLiteral("Voci"), 7, 71);
    EXPECT_EQ(maps.Get(QStringLiteral("Voci"), 7, id), 1);
    EXPECT_EQ(id, 71);
    EXPECT_FALSE(maps.IsSet(QStringLiteral("voci"), 7)) << "names compare exactly";

    TabexLongColumn from, to;
    from = 7;
    EXPECT_EQ(maps.Get(QStringLiteral("Voci"), from, to), 1);
    EXPECT_EQ(to.GetValue(), 71);
    from.SetNull();
    EXPECT_EQ(maps.Get(QStringLiteral("Voci"), from, to), 0);
    EXPECT_TRUE(to.IsNull());

    maps.ClearTable(QStringLiteral("Voci"));
    EXPECT_FALSE(maps.IsSet(QStringLiteral("Voci"), 7));
    EXPECT_NE(maps.GetMap(QStringLiteral("Voci"), 0), nullptr);
}

TEST(TableMaps, MastersAndOwnership)
{
    TabexTableMaps a;
    TabexTableMaps b(&a, 0);
    TabexTableMaps c(&b, 0);
    EXPECT_EQ(c.GetMasterTableMaps(), &a);
    c.Set(QStringLiteral("T"), 1, 2);
    long id = 0;
    EXPECT_EQ(a.Get(QStringLiteral("T"), 1, id), 1);
    EXPECT_EQ(b.Get(QStringLiteral("T"), 1, id), 1);
    c.RemoveAll();
    EXPECT_TRUE(a.IsSet(QStringLiteral("T"), 1));

    TabexTableMaps::CTableMap mine;
    mine.insert(3, 4);
    a.SetMap(QStringLiteral("U"), &mine, false);
    EXPECT_TRUE(c.IsSet(QStringLiteral("U"), 3));
    a.RemoveTable(QStringLiteral("U"));
    EXPECT_EQ(mine.value(3), 4) << "a caller's map is not deleted";
}

} // namespace
