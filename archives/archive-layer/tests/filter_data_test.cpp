// The filter data: search terms, row tests by the running-result convention,
// SQL of date filters, and every stored form against hand-built bytes.

#include <archivi/DFilter.h>
#include <archivi/DFilterShownStateInfo.h>
#include <archivi/DFilterView.h>

#include <kernix/DArchive.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>

#include <tabex/TabexDatabase.h>

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

template <typename T> QByteArray store(const T& value)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    ar << value;
    ar.Flush();
    return bytes;
}

template <typename T> void load(const QByteArray& bytes, T& value)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    ar >> value;
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(FilterData, SearchTermsComeFromPhrasesThenWords)
{
    struct Case
    {
        QString text;
        QStringList terms;
    };
    const std::vector<Case> cases {
        {QStringLiteral("abc \"d e\" f"),
            {QStringLiteral("d e"), QStringLiteral("abc"), QStringLiteral("f")}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("\"a\"\"b\""), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("x \"\" y"), {QStringLiteral("x"), QStringLiteral("y")}},
        {QStringLiteral("open \"quote"), {QStringLiteral("open"), QStringLiteral("\"quote")}},
        {QStringLiteral("50% a_b"), {QStringLiteral("50%"), QStringLiteral("a_b")}},
    };
    for (const Case& c : cases) {
        DTextSearch search;
        search.SetText(c.text);
        EXPECT_EQ(search.GetTerms(), c.terms) << c.text.toStdString();
    }
}

TEST(FilterData, SearchMatchesAllTermsWithOrWithoutCase)
{
    DTextSearch search;
    search.SetText(QStringLiteral("MURO \"in pietra\""));
    EXPECT_TRUE(search.Find(QStringLiteral("Muro in pietra a secco")));
    EXPECT_FALSE(search.Find(QStringLiteral("Muro in mattoni")));
    search.SetCase(1);
    EXPECT_FALSE(search.Find(QStringLiteral("Muro in pietra")));
    // Wildcards of other languages are plain characters here.
    search.SetCase(0);
    search.SetText(QStringLiteral("a%b"));
    EXPECT_FALSE(search.Find(QStringLiteral("axxb")));
    EXPECT_TRUE(search.Find(QStringLiteral("xa%by")));
    DTextSearch blank;
    blank.SetText(QStringLiteral("  "));
    EXPECT_TRUE(blank.Find(QString()));
    EXPECT_FALSE(blank.Find(QStringLiteral("a")));
}

TEST(FilterData, NumberRangeTests)
{
    struct Case
    {
        double from;
        int fromNull;
        double to;
        int toNull;
        int range;
        double value;
        int empty;
        int result;
    };
    const std::vector<Case> cases {
        {10, 0, 5, 0, 1, 5, 0, 1},
        {10, 0, 5, 0, 1, 7, 0, 1},
        {10, 0, 5, 0, 1, 10, 0, 1},
        {10, 0, 5, 0, 1, 4, 0, 0},
        {10, 0, 5, 0, 1, 11, 0, 0},
        {0, 1, 5, 0, 1, 5, 0, 1},
        {0, 1, 5, 0, 1, 6, 0, 0},
        {0, 1, 5, 0, 1, 0, 1, 0},
        {0, 1, 0, 1, 1, 0, 1, 1},
        {0, 1, 0, 1, 1, 3, 0, 0},
        {3, 0, 0, 1, 1, 3, 0, 1},
        {3, 0, 0, 1, 1, 2, 0, 0},
        {0.1 + 0.2, 0, 0, 1, 0, 0.3, 0, 1},
        {2, 0, 0, 1, 0, 2.5, 0, 0},
    };
    for (const Case& c : cases) {
        DFilterNumberRangeData data;
        data.m_bApplied = 1;
        data.m_dFrom = c.from;
        data.m_bFromNull = c.fromNull;
        data.m_dTo = c.to;
        data.m_bToNull = c.toNull;
        data.m_bRange = c.range;
        int result = 1;
        EXPECT_EQ(data.Select(result, c.value, c.empty), 1);
        EXPECT_EQ(result, c.result) << c.from << " " << c.to << " " << c.value;
    }
    DFilterNumberRangeData off;
    int result = 1;
    EXPECT_EQ(off.Select(result, 1, 0), 0);
    EXPECT_EQ(result, 1);
    DFilterNumberData number;
    number.m_bApplied = 1;
    result = 0;
    EXPECT_EQ(number.Select(result, 0, 1), 0) << "a failed row is not looked at";
    number.m_bNull = 0;
    result = 1;
    number.Select(result, 0, 1);
    EXPECT_EQ(result, 1) << "an empty row takes part with the value its column holds";
}

TEST(FilterData, TreeSetCheckPassAndLists)
{
    DFilterTreeData data;
    data.Set(1);
    data.Set(3);
    data.BeginCheck();
    data.IsCheck(1);
    data.IsCheck(2);
    data.EndCheck();
    EXPECT_EQ(data.GetIds(), QList<long>({1}));
    EXPECT_EQ(data.GetDefault(), 1);
    int result = 1;
    data.Select(result, QList<long>(), 1);
    EXPECT_EQ(result, 1);
    result = 1;
    data.Select(result, QList<long>(), 0);
    EXPECT_EQ(result, 0);
    result = 1;
    data.Select(result, QList<long>({1, 2}), 0);
    EXPECT_EQ(result, 1);
    result = 1;
    data.Select(result, QList<long>({1, 2}), 1);
    EXPECT_EQ(result, 0);
}

TEST(FilterData, DateTestsByWholeDays)
{
    struct Case
    {
        quint8 type;
        QDate from;
        QDate to;
        QDateTime row;
        int result;
    };
    const QDate may1(2021, 5, 1), may5(2021, 5, 5), may10(2021, 5, 10);
    auto at = [](const QDate& d, int h) { return DDateTimeMake(d, QTime(h, 30)); };
    const std::vector<Case> cases {
        {0, QDate(2021, 3, 3), {}, at(QDate(2021, 3, 3), 23), 1},
        {0, QDate(2021, 3, 3), {}, at(QDate(2021, 3, 2), 0), 0},
        {1, may10, may1, at(may1, 0), 1},
        {1, may10, may1, at(may5, 12), 1},
        {1, may10, may1, at(may10, 23), 1},
        {1, may10, may1, at(QDate(2021, 5, 11), 0), 0},
        {1, {}, may5, at(may5, 23), 1},
        {1, {}, may5, QDateTime(), 0},
        {2, QDate(2019, 6, 6), {}, at(QDate(2019, 12, 31), 23), 1},
        {2, QDate(2019, 6, 6), {}, at(QDate(2020, 1, 1), 0), 0},
        {0, {}, {}, QDateTime(), 1},
    };
    for (const Case& c : cases) {
        DFilterDateRangeData data;
        data.m_bApplied = 1;
        data.m_nType = c.type;
        if (c.from.isValid())
            data.m_dateFrom = CDate::FromQDate(c.from);
        if (c.to.isValid())
            data.m_dateTo = CDate::FromQDate(c.to);
        int result = 1;
        data.SelectDay(result, c.row.isValid() ? c.row.date() : QDate());
        EXPECT_EQ(result, c.result) << int(c.type) << " " << c.row.toString().toStdString();
    }
    DFilterDateData day;
    day.m_bApplied = 1;
    day.m_bNull = 0;
    day.m_time = DTime::FromLocal(2021, 3, 3);
    int result = 1;
    day.Select(result, DTime::FromLocal(2021, 3, 3, 22, 10), 0);
    EXPECT_EQ(result, 1);
    DFilterDateYearData years;
    years.Set(2019);
    result = 1;
    years.Select(result, DTime::FromLocal(2019, 1, 1, 0, 5), 0);
    EXPECT_EQ(result, 1);
}

TEST(FilterData, DateSqlQuotesTheFieldAndBindsWholeDays)
{
    TabexDatabase database;
    DFilterDateRangeData data;
    QVariantList parameters;
    EXPECT_TRUE(data.SQLQuery(&database, QStringLiteral("Data"), parameters).isEmpty());
    data.m_bApplied = 1;
    data.m_nType = 1;
    EXPECT_TRUE(data.SQLQuery(&database, QStringLiteral("Data"), parameters).isEmpty());
    data.m_dateFrom = CDate(2021, 5, 10);
    data.m_dateTo = CDate(2021, 5, 1);
    const QString quoted = database.Quote(QStringLiteral("Da\"ta"));
    EXPECT_EQ(data.SQLQuery(&database, QStringLiteral("Da\"ta"), parameters),
        quoted + QStringLiteral(">=? AND ") + quoted + QStringLiteral("<?"));
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0].toDateTime().date(), QDate(2021, 5, 1));
    EXPECT_EQ(parameters[1].toDateTime().date(), QDate(2021, 5, 11));
    parameters.clear();
    data.m_nType = 2;
    data.SQLQuery(&database, QStringLiteral("Data"), parameters);
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0].toDateTime().date(), QDate(2021, 1, 1));
    EXPECT_EQ(parameters[1].toDateTime().date(), QDate(2022, 1, 1));
}

TEST(FilterData, StoredFormsMatchHandBuiltBytes)
{
    DFilterBoolData boolData;
    EXPECT_EQ(store(boolData), hex("0a00000000"));
    boolData.m_bApplied = 1;
    boolData.m_bValue = 1;
    EXPECT_EQ(store(boolData), hex("0a0100000001000000"));
    DFilterBoolSimpleData simple;
    simple.m_bChecked = 1;
    EXPECT_EQ(store(simple), hex("0a01000000"));
    DFilterNumberData number;
    number.m_bApplied = 1;
    number.m_bNull = 0;
    number.m_dValue = 1.5;
    EXPECT_EQ(store(number), hex("0a0100000000000000000000000000f83f"));
    DFilterNumberLongData integer;
    integer.m_bApplied = 1;
    EXPECT_EQ(store(integer), hex("0a0100000001000000"));
    DFilterNumberLongRangeData range;
    range.m_bApplied = 1;
    range.m_bRange = 1;
    range.m_bFromNull = 0;
    range.m_nFrom = 2;
    EXPECT_EQ(store(range),
        hex("0a01000000010000000000000002000000"
            "01000000"));
    DFilterNumberRangeData realRange;
    realRange.m_bApplied = 1;
    EXPECT_EQ(store(realRange), hex("0a01000000000000000100000001000000"));
    DFilterTextData text;
    text.m_bApplied = 1;
    text.SetText(QStringLiteral("ab"));
    text.SetCase(1);
    EXPECT_EQ(store(text), hex("0b010000000a01000000026162"));
    DFilterTreeData tree;
    tree.Set(7);
    EXPECT_EQ(store(tree), hex("0a0100000007000000"));
    DFilterDateData date;
    date.m_bApplied = 1;
    date.m_bNull = 0;
    date.m_time = DTime(86400);
    EXPECT_EQ(store(date), hex("0a01000000000000008051010000000000"));
    DFilterDateRangeData dateRange;
    dateRange.m_bApplied = 1;
    dateRange.m_nType = 2;
    dateRange.m_dateFrom = CDate(1900, 1, 1);
    QByteArray expected = hex("0a0100000002");
    expected += store(CDate(1900, 1, 1)) + store(CDate());
    EXPECT_EQ(store(dateRange), expected);
    DFilterDBRadioData radio;
    radio.m_lId = 42;
    EXPECT_EQ(store(radio), hex("0a2a000000"));

    // Read back, the older text form included.
    DFilterTextData old;
    load(hex("0a0100000001000000026162"), old);
    EXPECT_EQ(old.GetText(), QStringLiteral("ab"));
    EXPECT_EQ(old.GetCase(), 1);
    DFilterTextData back;
    load(store(text), back);
    EXPECT_EQ(back.m_search.GetTerms(), text.m_search.GetTerms());
    DFilterNumberLongRangeData rangeBack;
    load(store(range), rangeBack);
    EXPECT_EQ(rangeBack.m_nFrom, 2);
    EXPECT_EQ(rangeBack.m_bToNull, 1);
    DFilterDateRangeData dateBack;
    load(store(dateRange), dateBack);
    EXPECT_EQ(dateBack.m_dateFrom, CDate(1900, 1, 1));
    EXPECT_TRUE(dateBack.m_dateTo.IsNull());
    DFilterDBRadioData radioBack;
    load(hex("632a000000"), radioBack);
    EXPECT_EQ(radioBack.m_lId, 42);
}

TEST(FilterData, DamagedStoredFormsGiveTheResetState)
{
    DFilterNumberData number;
    number.m_bApplied = 1;
    EXPECT_THROW(load(hex("0a010000000000"), number), DException);
    EXPECT_EQ(number.m_bApplied, 0);
    DFilterTreeData tree;
    tree.Set(3);
    EXPECT_THROW(load(hex("0aFFFFFF7f01000000"), tree), DException);
    EXPECT_TRUE(tree.IsEmpty());
}

TEST(FilterData, VisibilityStreamsOfBothVersions)
{
    // Version 100: no keys, the captions stand in.
    QByteArray v100 = hex("64000000") + hex("01000000") + hex("05000000")
        + store(QStringLiteral("Fasi")) + hex("0100") + hex("00000000");
    DFilterShownStateInfo info;
    {
        QBuffer buffer(&v100);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        EXPECT_EQ(info.LoadFiltersVisibilityInfo(ar), 1);
    }
    ASSERT_EQ(info.GetShown().size(), 1);
    EXPECT_EQ(info.GetShown()[0].strKey, QStringLiteral("Fasi"));
    EXPECT_FALSE(info.GetShown()[0].bVisible);
    // Defaults: the same id under a new caption keeps its visibility; a new
    // filter takes its default; one that may not be hidden is shown.
    DFilterText fasi;
    DFilterText nuovo;
    DFilterText fisso;
    QList<DFilterStatusInfo> defaults;
    DFilterView::AddStatusInfoToArray(&fasi, QStringLiteral("Fasi di lavoro"), defaults);
    defaults.last().nId = 5;
    DFilterView::AddStatusInfoToArray(&nuovo, QStringLiteral("Nuovo"), defaults, -1, true, false);
    DFilterView::AddStatusInfoToArray(&fisso, QStringLiteral("Fasi"), defaults, -1, false, true);
    info.SetDefaultLoadFiltersVisibilityInfo(defaults);
    EXPECT_EQ(info.ValidateLoadedOnDefault(), 1);
    EXPECT_FALSE(info.IsFilterVisible(&fasi));
    EXPECT_FALSE(info.IsFilterVisible(&nuovo));
    EXPECT_TRUE(info.IsFilterVisible(&fisso));
    // Written back as version 101 with keys.
    QByteArray saved;
    {
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        EXPECT_EQ(info.SaveFiltersVisibilityInfo(ar), 1);
        ar.Flush();
    }
    EXPECT_TRUE(saved.startsWith(hex("6500000001000000")));
    // Damage, an unknown version or a bad marker give the empty list.
    for (const QByteArray& bad :
        {hex("66000000"), hex("6500000002000000"), saved.left(saved.size() - 2)}) {
        QByteArray copy = bad;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        EXPECT_EQ(info.LoadFiltersVisibilityInfo(ar), 0);
        EXPECT_TRUE(info.GetShown().isEmpty());
    }
    LattixStateInfo columns;
    columns.SetColumnName(3, QStringLiteral("Prezzo"));
    columns.SetColumnName(3, QStringLiteral("Costo"));
    EXPECT_EQ(columns.GetColumns().size(), 1);
    EXPECT_TRUE(columns.GetColumnName(4).isEmpty());
    QByteArray titles;
    {
        QBuffer buffer(&titles);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        columns.Save(ar);
        ar.Flush();
    }
    EXPECT_EQ(
        titles, hex("650000000100000003000000") + store(QStringLiteral("Costo")) + hex("00000000"));
}
