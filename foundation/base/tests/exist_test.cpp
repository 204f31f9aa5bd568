#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DExist.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>

#include <set>

namespace {
std::set<long> membersOf(const DExist& e)
{
    std::set<long> ids;
    DExistForEach walk(e);
    while (walk.next())
        ids.insert(walk.id());
    return ids;
}
} // namespace

TEST(Exist, Membership)
{
    DExist e;
    e.Set(5);
    e.Set(5);
    EXPECT_EQ(e.GetCount(), 1);
    EXPECT_EQ(e.GetDefault(), 5);
    e.Set(6, true);
    EXPECT_EQ(e.GetDefault(), 0);
    e.Set(5, false);
    EXPECT_FALSE(e.Get(5));
    e.Remove(6);
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.GetDefault(), 0);
}

TEST(Exist, MarkAndSweep)
{
    DExist e;
    for (long id : {1, 2, 3})
        e.Set(id);

    e.BeginCheck();
    EXPECT_TRUE(e.Get(2));
    EXPECT_EQ(e.GetCount(), 3);
    DExist copy;
    copy.Copy(e);
    EXPECT_TRUE(copy.IsEmpty()) << "members whose check is pending are not copied";
    DByteBuffer saved;
    e.Save(saved);
    EXPECT_EQ(saved.GetSize(), 16u) << "but all of them are saved";

    EXPECT_TRUE(e.IsCheck(1));
    EXPECT_TRUE(e.IsCheck(3));
    EXPECT_FALSE(e.IsCheck(9));
    e.EndCheck();
    EXPECT_EQ(membersOf(e), (std::set<long> {1, 3}));
}

TEST(Exist, Mapping)
{
    DExist e;
    e.Set(1);
    e.Set(3);
    const QHash<long, long> map {{1, 10}, {2, 20}};
    e.Mapping(map);
    EXPECT_EQ(membersOf(e), (std::set<long> {10}));
    e.Mapping(nullptr);
    EXPECT_EQ(membersOf(e), (std::set<long> {10}));
}

TEST(Exist, StoredForm)
{
    DExist empty;
    DByteBuffer buffer;
    empty.Save(buffer);
    EXPECT_EQ(buffer.ToByteArray(), QByteArray(4, '\0'));

    DExist e;
    e.Set(-2);
    e.Set(70000);
    e.Save(buffer);
    DExist back;
    back.Set(99);
    back.Load(buffer);
    EXPECT_EQ(membersOf(back), (std::set<long> {-2, 70000}));

    back.Load(DByteBuffer());
    EXPECT_TRUE(back.IsEmpty());

    // A count that the data cannot hold.
    QBuffer file;
    file.setData(QByteArray::fromHex("ffffff7f01000000"));
    file.open(QIODevice::ReadOnly);
    QDataStream in(&file);
    EXPECT_THROW(in >> back, DArchiveException);
}
