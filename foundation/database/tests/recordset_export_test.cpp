#include "RowsFixture.h"

#include <tabex/TabexException.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>

#include <QBuffer>
#include <QTest>
#include <QWidget>

namespace {

// A module table whose record is its name.
class NamedRecordset : public TabexRecordset
{
public:
    void OnExport(DArchive& ar, long) override
    {
        ar << GetFieldValue(QStringLiteral("Nome")).toString();
    }
    void OnImport(unsigned, DArchive& ar, long) override
    {
        QString name;
        ar >> name;
        SetFieldValue(QStringLiteral("Nome"), QVariant(name));
        Update();
    }
    void OnCopy(TabexRecordset* source, long) override
    {
        SetFieldValue(QStringLiteral("Nome"),
            QVariant(source->GetFieldValue(QStringLiteral("Nome")).toString() + u'*'));
        Update();
    }
};

QByteArray exported(TabexRecordset& rs, long root = 0, int selected = 0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    EXPECT_EQ(rs.Export(ar, 0, nullptr, root, selected), 1);
    ar.Flush();
    return buffer.data();
}

void import(TabexRecordset& rs, const QByteArray& bytes, long after, long parent)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    EXPECT_EQ(rs.Import(1, ar, 0, nullptr, after, parent), 1);
}

// The frame: 1 before each row, the row's record (here a name: its length in one
// byte and its characters), in a tree the has-children flag, 0 after each level.
QByteArray frame(const char* layout)
{
    QByteArray out;
    for (const char* p = layout; *p; ++p) {
        switch (*p) {
        case '1':
            out.append("\x01\x00\x00\x00", 4);
            break;
        case '0':
            out.append("\x00\x00\x00\x00", 4);
            break;
        case ' ':
            break;
        default:
            out.append('\x01').append(*p);
            break;
        }
    }
    return out;
}

// P(Q(R), S), T
class RecordsetExportTest : public TreeRowsTest
{
protected:
    // The tree as the source of a copy, and a tree of archive 2 holding only X
    // as its target.
    void OpenCopy(NamedRecordset& source, NamedRecordset& target)
    {
        OpenTree(source);
        Fill({{10, 0, 7, "X"}}, 2);
        target.SetDatabase(&m_db);
        target.SetOpenTable(QStringLiteral("Nodi"));
        target.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
            QStringLiteral("IdArchivio"));
        target.SetArchiveDefault(2);
        target.Open();
    }
};

TEST(RecordsetFrame, HandBuiltBytes)
{
    EXPECT_EQ(frame("1A0 0"),
        QByteArray("\x01\x00\x00\x00\x01"
                   "A\x00\x00\x00\x00\x00\x00\x00\x00",
            14));
}

TEST_P(RecordsetExportTest, ExportFrames)
{
    NamedRecordset rs;
    OpenTree(rs);
    struct Case
    {
        long root;
        std::initializer_list<long> selected;
        const char* frame;
    };
    const Case cases[] = {
        {0, {}, "1P1 1Q1 1R0 0 1S0 0 1T0 0"},
        {1, {}, "1P1 1Q1 1R0 0 1S0 0 0"},
        {4, {}, "1R0 0"},
        {0, {4}, "1P1 1Q1 1R0 0 0 0"},
        {0, {5}, "1T0 0"},
        {3, {4}, "0"},
    };
    for (const Case& c : cases) {
        rs.ResetSelect();
        for (long id : c.selected)
            rs.SetSelected(rs.GetBookmark(id));
        EXPECT_EQ(exported(rs, c.root, c.selected.size() ? 1 : 0), frame(c.frame)) << c.frame;
    }

    NamedRecordset list;
    list.SetDatabase(&m_db);
    list.SetOpenTable(QStringLiteral("Nodi"));
    list.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QString());
    list.SetOpenFilter(QStringLiteral("[IdParent]=0"));
    list.Open();
    EXPECT_EQ(exported(list), frame("1P 1T 0"));
    EXPECT_EQ(exported(list, 5), frame("1T 0"));
}

TEST_P(RecordsetExportTest, ImportPlacesRowsAndTheirChildren)
{
    NamedRecordset rs;
    OpenTree(rs);
    // Under T, after nothing: the first top row becomes T's first child and the
    // next follows it; children of an imported row follow its existing ones.
    import(rs, frame("1A1 1B0 0 1C0 0"), 0, 5);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 8);
    QStringList names;
    const auto name = [&](const TabexBookmark& b) {
        rs.MoveBookmark(b);
        return rs.GetFieldValue(QStringLiteral("Nome")).toString();
    };
    const TabexBookmark t = rs.GetBookmark(5);
    const TabexBookmark a = rs.GetFirstChildren(t);
    EXPECT_EQ(name(a), QStringLiteral("A"));
    EXPECT_EQ(name(rs.GetFirstChildren(a)), QStringLiteral("B"));
    EXPECT_EQ(name(rs.GetNext(a)), QStringLiteral("C"));
    EXPECT_EQ(Parent(rs.GetId(a)), 5);

    // After a row: the imported rows follow it one after the other; the
    // exported subtree of Q brought back under P after S.
    const QByteArray q = exported(rs, 2);
    import(rs, q, 3, 0);
    EXPECT_EQ(Shape(rs).count(u'('), 5);
    const TabexBookmark copy = rs.GetNext(rs.GetBookmark(3));
    EXPECT_EQ(name(copy), QStringLiteral("Q"));
    EXPECT_EQ(name(rs.GetFirstChildren(copy)), QStringLiteral("R"));
    EXPECT_EQ(Parent(rs.GetId(copy)), 1);
    // New rows keep getting new ids after the explicit ones of the fixture.
    rs.AddNewLast(0);
    rs.Update();
    EXPECT_GT(rs.GetIdValue(), 5);
}

// A module table that gives back its row named "T", in edit, for the first row
// of a level instead of adding one.
class ReusingRecordset : public NamedRecordset
{
public:
    void AddNewAfter(long id) override
    {
        if (id || reused) {
            NamedRecordset::AddNewAfter(id);
            return;
        }
        reused = true;
        Move(5);
        Edit();
    }
    bool reused = false;
};

TEST_P(RecordsetExportTest, ImportMovesAnExistingRowInEditUnderItsParent)
{
    ReusingRecordset rs;
    OpenTree(rs);
    import(rs, frame("1A0 1B0 0"), 0, 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 6);
    EXPECT_EQ(Parent(5), 1);
    EXPECT_EQ(Shape(rs), QStringLiteral("1(5 6 2(4) 3)"));
    rs.Move(5);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("A"));
    EXPECT_FALSE(rs.IsUpdate());

    // A row handed back that is already under the parent stays where it is.
    ReusingRecordset same;
    OpenTree(same);
    import(same, frame("1C0 0"), 0, 1);
    EXPECT_EQ(Parent(5), 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 6);
    same.Move(5);
    EXPECT_EQ(same.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("C"));
}

TEST_P(RecordsetExportTest, DamagedStreamsWriteNothing)
{
    NamedRecordset rs;
    OpenTree(rs);
    const QString before = Shape(rs);
    const QByteArray good = frame("1A1 1B0 0 1C0 0");
    const QByteArray damaged[] = {
        good.left(good.size() - 2), // cut short
        frame("1A1 1B0 0") + QByteArray("\x02\x00\x00\x00", 4), // a marker that is not one
        frame("1A2"), // a has-children flag that is not one
        QByteArray("\x01\x00\x00\x00\xFF\xFF\xFF", 7), // a name longer than the stream
        QByteArray(),
    };
    for (const QByteArray& bytes : damaged) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        EXPECT_THROW(rs.Import(1, ar, 0, nullptr, 0, 5), DException) << bytes.toHex().data();
        EXPECT_EQ(Count(QStringLiteral("Nodi")), 5);
        EXPECT_EQ(Shape(rs), before);
    }
}

TEST_P(RecordsetExportTest, CopyAppendsInOrderAndShape)
{
    NamedRecordset source;
    NamedRecordset target;
    OpenCopy(source, target);
    EXPECT_EQ(target.Copy(&source, 0), 1);
    EXPECT_EQ(target.GetCount(), 6);
    EXPECT_EQ(Count(QStringLiteral("Nodi"), QStringLiteral("[IdArchivio]=2")), 6);
    const TabexBookmark p = target.GetNext(target.GetFirst());
    target.MoveBookmark(p);
    EXPECT_EQ(target.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("P*"));
    EXPECT_EQ(target.GetInsOrderValue(), 57);
    target.MoveBookmark(target.GetNext(p));
    EXPECT_EQ(target.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("T*"));
    EXPECT_EQ(target.GetInsOrderValue(), 107);
    EXPECT_EQ(target.CountAllChildren(p), 3);
    EXPECT_EQ(target.MaxLevel(), 3);
}

TEST_P(RecordsetExportTest, CancelledCopyLeavesNoRow)
{
    NamedRecordset source;
    NamedRecordset target;
    OpenCopy(source, target);
    DProgress progress(nullptr, 0);
    progress.EnableCancel(1);
    QWidget owner;
    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_EQ(target.Copy(&source, 0, &progress), 0);
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi"), QStringLiteral("[IdArchivio]=2")), 1);
}

} // namespace

TABEX_BACKENDS(RecordsetExportTest);
