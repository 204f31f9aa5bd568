#include <tabex/TabexRecordsetReport.h>

#include <kernix/DArchive.h>

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// A group option block with one value of the module's own.
class ValueOption : public TabexRecordsetReportGroup::Option
{
public:
    void Serialize(DArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << qint32(value);
        } else {
            qint32 v = 0;
            ar >> v;
            value = v;
        }
    }
    long value = 0;
};

class OptionGroup : public TabexRecordsetReportGroup
{
public:
    Option* GetOption() override { return &option; }
    ValueOption option;
};

class PlainGroup : public TabexRecordsetReportGroup
{
};

class ModuleOption : public TabexRecordsetReportOption
{
public:
    ModuleOption()
    {
        AddGroup(10, QStringLiteral("Capitoli"), &capitoli, QStringLiteral("Cap."));
        AddGroup(20, QStringLiteral("Categorie"), &categorie);
    }
    OptionGroup capitoli;
    PlainGroup categorie;
};

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray storeOf(TabexRecordsetReportOption& option)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    DArchive ar(&buffer, DArchive::store);
    ar << option;
    ar.Flush();
    return buffer.data();
}

void loadInto(TabexRecordsetReportOption& option, const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    ar >> option;
}

// The stored option of ModuleOption with categories then chapters chosen, the
// chapters block printing the summary but not the total and holding 7.
const QByteArray kStored = bytes({0x65, 0, 0, 0, // version 101
    0x64, 0, 0, 0, 0x14, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, // selection 20, 10
    0x0A, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 1, 0, 7, 0, 0, 0, // group 10, its block
    0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // group 20, no block, empty session
    0, 0, 0, 0});

} // namespace

TEST(ReportOption, StoredFormByteForByte)
{
    ModuleOption option;
    option.AddSelected(20);
    option.AddSelected(10);
    option.AddSelected(99); // no such group: not chosen
    option.capitoli.option.m_bPrintTotal = false;
    option.capitoli.option.value = 7;
    EXPECT_EQ(storeOf(option).toHex(' '), kStored.toHex(' '));

    ModuleOption back;
    loadInto(back, kStored);
    ASSERT_EQ(back.CountSelected(), 2);
    EXPECT_EQ(back.GetSelected().GetAt(0), 20);
    EXPECT_EQ(back.GetSelected().GetAt(1), 10);
    EXPECT_TRUE(back.capitoli.option.m_bPrintSummary);
    EXPECT_FALSE(back.capitoli.option.m_bPrintTotal);
    EXPECT_EQ(back.capitoli.option.value, 7);
    EXPECT_TRUE(back == option);
}

TEST(ReportOption, UnknownGroupsAndIdsAreDroppedAndSkipped)
{
    // Selection 30 (gone), 10; a record of group 30 with a block of 3 bytes.
    const QByteArray stored = bytes({0x65, 0, 0, 0, 0x64, 0, 0, 0, 0x1E, 0, 0, 0, 0x0A, 0, 0, 0, 0,
        0, 0, 0, 0x1E, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 1, 9, 0x0A, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0,
        0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0});
    ModuleOption option;
    loadInto(option, stored);
    ASSERT_EQ(option.CountSelected(), 1);
    EXPECT_EQ(option.GetIdLastSelected(), 10);
    EXPECT_FALSE(option.capitoli.option.m_bPrintSummary);
    EXPECT_TRUE(option.capitoli.option.m_bPrintTotal);
    EXPECT_EQ(option.capitoli.option.value, 5);
}

TEST(ReportOption, Version100CarriesNoFlags)
{
    const QByteArray stored = bytes({0x64, 0, 0, 0, 0x64, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0x0A,
        0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    ModuleOption option;
    option.capitoli.option.m_bPrintSummary = false;
    loadInto(option, stored);
    EXPECT_FALSE(option.capitoli.option.m_bPrintSummary); // as it was
    EXPECT_TRUE(option.capitoli.option.m_bPrintTotal);
    EXPECT_EQ(option.capitoli.option.value, 3);
    EXPECT_EQ(option.GetName(), QStringLiteral("Capitoli"));
}

TEST(ReportOption, SelectionStoredForm)
{
    TabexRecordsetReportOptionSelected s;
    s.Add(3);
    s.Add(1);
    s.Add(3);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        DArchive ar(&buffer, DArchive::store);
        ar << s;
        ar.Flush();
    }
    EXPECT_EQ(buffer.data(), bytes({0x64, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    buffer.seek(0);
    DArchive in(&buffer, DArchive::load);
    TabexRecordsetReportOptionSelected back;
    in >> back;
    EXPECT_EQ(back, s);
}

TEST(ReportOption, NamesGroupsAndCopies)
{
    ModuleOption option;
    EXPECT_EQ(option.GetName(), QStringLiteral("<nessuna>"));
    option.AddSelected(10);
    option.AddSelected(20);
    EXPECT_EQ(option.GetName(), QStringLiteral("Capitoli; Categorie"));
    EXPECT_EQ(option.GetName(true), QStringLiteral("Cap.; Categorie"));

    PlainGroup other;
    option.AddGroup(20, QStringLiteral("Categorie SOA"), &other);
    EXPECT_EQ(option.CountGroup(), 2);
    EXPECT_EQ(option.GetGroup(1), &option.categorie);
    EXPECT_EQ(option.categorie.GetName(), QStringLiteral("Categorie SOA"));

    option.capitoli.option.value = 42;
    option.capitoli.option.m_bPrintSummary = false;
    ModuleOption copy;
    copy.Copy(option, false);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Capitoli; Categorie"));
    EXPECT_TRUE(copy == option);
    EXPECT_EQ(copy.capitoli.option.value, 42);
    EXPECT_FALSE(copy.capitoli.option.m_bPrintSummary);
    EXPECT_EQ(copy.GetGroup(0), &copy.capitoli); // its own groups

    option.SetCanPrintOptionSummary(false);
    EXPECT_FALSE(option.capitoli.option.IsPrintSummary());
    EXPECT_FALSE(option.capitoli.option.IsPrintSummaryTotal());

    TabexRecordsetReportOptionSelectedList list;
    list.Add(1, QStringLiteral("b"), option.GetSelected());
    list.Add(2, QStringLiteral("B"), {});
    list.Add(3, QStringLiteral("a"), {});
    list.Order();
    EXPECT_EQ(list[0].name, QStringLiteral("B"));
    EXPECT_EQ(list[1].name, QStringLiteral("a"));
    EXPECT_EQ(list[2].id, 1);
}

TEST(ReportKey, StoredFormByteForByteAndLoadSkipsUnknownGroups)
{
    ModuleOption option;
    option.AddSelected(10);
    TabexRecordsetReportKey key(&option, true);
    static_cast<TabexRecordsetReportGroup::KeyRecordset*>(key.Get(10))->m_lId = 5;
    static_cast<TabexRecordsetReportGroup::KeyRecordset*>(key.Get(20))->m_lId = 300;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        DArchive ar(&buffer, DArchive::store);
        key.Save(ar);
        ar.Flush();
    }
    const QByteArray expected = bytes({0x64, 0x0A, 0, 0, 0, 5, 0, 0, 0, 0x64, 5, 0, 0, 0, 0x14, 0,
        0, 0, 5, 0, 0, 0, 0x64, 0x2C, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(buffer.data().toHex(' '), expected.toHex(' '));

    // Loading for the option keeps only its chosen groups.
    buffer.seek(0);
    DArchive in(&buffer, DArchive::load);
    TabexRecordsetReportKey back;
    back.Load(in, &option);
    EXPECT_EQ(back.GetCount(), 1);
    ASSERT_NE(back.Get(10), nullptr);
    EXPECT_EQ(static_cast<TabexRecordsetReportGroup::KeyRecordset*>(back.Get(10))->m_lId, 5);
    EXPECT_EQ(back.Get(20), nullptr);

    // Inside: a key with only the first chosen value contains this one.
    TabexRecordsetReportKey outer;
    outer.Create(&option.capitoli);
    static_cast<TabexRecordsetReportGroup::KeyRecordset*>(outer.Get(10))->m_lId = 5;
    TabexRecordsetReportOptionSelected both;
    both.Add(10);
    both.Add(20);
    EXPECT_TRUE(key.Inside(outer, both));
    static_cast<TabexRecordsetReportGroup::KeyRecordset*>(outer.Get(10))->m_lId = 6;
    EXPECT_FALSE(key.Inside(outer, both));
    TabexRecordsetReportKey copy = key;
    EXPECT_TRUE(copy == key);
    EXPECT_FALSE(copy == outer);
}
