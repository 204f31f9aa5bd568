#include "PraediaTestFixture.h"

#include <praedia/Praedia.h>

#include <kernix/DException.h>

TEST(PraediaNames, RefusedNamesAndLengths)
{
    struct Case
    {
        QString name;
        unsigned refusal;
    };
    const Case cases[] = {
        {QStringLiteral("Prezzo unitario"), 0},
        {QString(250, u'a'), 0},
        {QString(251, u'a'), 15020},
        {QStringLiteral("   "), 15019},
        {QString(), 15019},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PraediaCheckName(c.name), c.refusal) << c.name.size();
    for (char bad : QByteArray("{}[].();"))
        EXPECT_EQ(PraediaCheckName(QStringLiteral("a") + QLatin1Char(bad) + u'b'), 15021u) << bad;
}

TEST(PraediaValues, DamagedBytesRaiseAndGoodOnesDecode)
{
    DDatiTable::DataEditTable table;
    DByteBuffer bytes;
    const char truncated[] = {101, 0, 0, 0, 9, 0, 0, 0, 'x'};
    bytes.SetData(truncated, sizeof truncated);
    EXPECT_THROW(DDatiTable::DecodeTable(bytes, table), DException);
    DDatiTable::DataEditTable good;
    good.rows.SetData("r", 1);
    good.grid.SetData("g", 1);
    DDatiTable::ColumnList_t list;
    list.columns << DDatiTable::Column_t {QStringLiteral("Nome"), 1, QString(), 100};
    DDatiTable::WriteColumns(good.columns, list);
    DDatiTable::EncodeTable(good, bytes);
    DDatiTable::DecodeTable(bytes, table);
    EXPECT_EQ(table.rows.data(), QByteArray("r"));
    EXPECT_EQ(table.grid.data(), QByteArray("g"));
    EXPECT_EQ(DDatiTable::ReadColumns(table.columns).columns.size(), 1);
    DDatiTable::DataEditRtf rtf;
    bytes = DByteBuffer("{\\rtf1 x}");
    DDatiTable::DecodeRtf(bytes, rtf);
    EXPECT_TRUE(rtf.strText.isEmpty());
    EXPECT_EQ(rtf.rtf.GetSize(), bytes.GetSize());
}
