#include "PraediaTestFixture.h"

#include <praedia/Praedia.h>

#include <kernix/DArchive.h>

#include <tabex/TabexRecycled.h>

#include <QBuffer>

namespace {

QByteArray text1252(const char* text)
{
    const QByteArray bytes(text);
    return char(bytes.size()) + bytes;
}

QByteArray i32(qint32 v)
{
    QByteArray b(4, 0);
    memcpy(b.data(), &v, 4);
    return b;
}

QByteArray blob(const QByteArray& bytes)
{
    return i32(qint32(bytes.size())) + bytes;
}

// A tree: Opera (text item with child Nome), Tabella (table with columns
// Prezzo and Nota, rows 1 with a price cell, 2 empty), Dati > Nome.
struct Sample
{
    long opera = 0, nome = 0, tabella = 0, row1 = 0, row2 = 0, prezzo = 0, dati = 0, datiNome = 0;
};

} // namespace

class TreeTest : public PraediaBackendTest
{
protected:
    void SetUp() override
    {
        PraediaBackendTest::SetUp();
        if (IsSkipped())
            return;
        m_archive = AddRow(0, 1, QStringLiteral("Stima"));
        m_tree = std::make_unique<DDatiTable>(m_db);
        ASSERT_TRUE(m_tree->Open(m_archive));
    }
    void TearDown() override
    {
        if (m_tree)
            m_tree->Close();
        m_tree.reset();
        PraediaBackendTest::TearDown();
    }
    Sample Build()
    {
        DDatiTable& t = *m_tree;
        Sample s;
        s.opera = AddItem(t, 0, QStringLiteral("Opera"), DDatiTable::typeText);
        s.nome = AddItem(t, s.opera, QStringLiteral("Nome"), DDatiTable::typeText);
        s.tabella = AddItem(t, 0, QStringLiteral("Tabella"), DDatiTable::typeTable);
        DDatiTable::ColumnList_t list;
        list.columns << DDatiTable::Column_t {QStringLiteral("Prezzo"), 2, QString(), 100}
                     << DDatiTable::Column_t {QStringLiteral("Nota"), 1, QString(), 101};
        list.nNextId = 102;
        t.Move(s.tabella);
        t.Edit();
        DDatiTable::DataEditTable table;
        DDatiTable::WriteColumns(table.columns, list);
        EXPECT_TRUE(t.WriteValue(table));
        t.Update();
        s.row1 = AddItem(t, s.tabella, QStringLiteral("1"), DDatiTable::typeRow);
        s.row2 = AddItem(t, s.tabella, QStringLiteral("2"), DDatiTable::typeRow);
        s.prezzo = AddItem(t, s.row1, QStringLiteral("Prezzo"), DDatiTable::typeNum);
        s.dati = AddItem(t, 0, QStringLiteral("Dati"), DDatiTable::typeText);
        s.datiNome = AddItem(t, s.dati, QStringLiteral("Nome"), DDatiTable::typeText);
        return s;
    }
    void StoreRaw(long id, const QByteArray& bytes, int kind)
    {
        m_db->Execute(QStringLiteral("UPDATE [Praedia] SET [Value]=?, [ValueType]=? WHERE [Id]=?"),
            {bytes, kind, qlonglong(id)});
        m_tree->Requery();
        m_tree->Move(id);
    }
    QByteArray Raw(long id)
    {
        QByteArray bytes;
        m_db->Lookup(bytes, QStringLiteral("[Value]"), QStringLiteral("Praedia"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        return bytes;
    }

    long m_archive = 0;
    std::unique_ptr<DDatiTable> m_tree;
};

TEST_P(TreeTest, FindKeyPathsAndTableFlag)
{
    const Sample s = Build();
    struct Case
    {
        const char* key;
        long start;
        long found;
        int table;
    };
    const Case cases[] = {
        {"opera.nome", 0, s.nome, 0}, {"dati.nome", 0, s.datiNome, 0},
        {".nome", s.dati, s.datiNome, 0},
        {".nome", 0, 0, 0}, // without a start a leading dot finds nothing
        {"tabella", 0, s.tabella, 1}, {"tabella.1.prezzo", 0, s.prezzo, 1},
        {"tabella.2.prezzo", 0, 0, 1}, // empty cell of an existing column
        {"tabella.7", 0, 0, 1}, // no seventh row
        {"tabella.manca", 0, 0, 1}, // ran from a table into names that are no items
        {"tabella.1.manca", 0, 0, 0}, // no column of that name
        {"opera..nome", 0, s.opera, 0}, // stops at the empty segment
        {"opera.manca", 0, 0, 0}, {"Opera.Nome", 0, 0, 0}, // keys are compared in their key form
    };
    for (const Case& c : cases) {
        int table = -1;
        DDatiTable::Item_t* item = m_tree->FindKey(
            QString::fromLatin1(c.key), c.start ? m_tree->Get(c.start) : nullptr, &table);
        EXPECT_EQ(item ? item->GetId() : 0, c.found) << c.key;
        EXPECT_EQ(table, c.table) << c.key;
    }
    EXPECT_EQ(m_tree->FindKey(QString()), nullptr);
    EXPECT_EQ(m_tree->NameString(s.datiNome), QStringLiteral("Dati.Nome"));
    EXPECT_EQ(m_tree->NameString(s.prezzo), QStringLiteral("Tabella.1.Prezzo"));
    EXPECT_EQ(m_tree->NameString(999999), QString());
    EXPECT_FALSE(m_tree->HasViewChildren(m_tree->Get(s.tabella)));
    EXPECT_TRUE(m_tree->HasViewChildren(m_tree->Get(s.opera)));
}

TEST_P(TreeTest, EachKindAgainstHandBuiltBytes)
{
    const long id = AddItem(*m_tree, 0, QStringLiteral("Voce"), DDatiTable::typeText);
    struct Case
    {
        int kind;
        QByteArray bytes;
        const char* text;
    };
    const qint64 day = QDateTime(QDate(2019, 3, 11), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    QByteArray date(8, 0);
    memcpy(date.data(), &day, 8);
    double number = 1234.5;
    QByteArray num(8, 0);
    memcpy(num.data(), &number, 8);
    const Case cases[] = {
        {DDatiTable::typeText, text1252("Roma"), "Roma"},
        {DDatiTable::typeNum, num + text1252("#.##0,00"), "1.234,50"},
        {DDatiTable::typeDate, date + text1252("gg/MM/aaaa"), "11/03/2019"},
        {DDatiTable::typeCheck, i32(0), "No"},
        {DDatiTable::typeCheck, i32(7), "Si"},
        {DDatiTable::typeRtf, text1252("ciao") + blob("{\\rtf1 ciao}"), "ciao"},
        {DDatiTable::typeRtf, QByteArray("{\\rtf1 solo}"), ""},
    };
    for (const Case& c : cases) {
        StoreRaw(id, c.bytes, c.kind);
        EXPECT_EQ(m_tree->ValueToString(), QString::fromLatin1(c.text)) << c.kind;
    }
    // Writing back gives the same bytes, uncompressed while short.
    StoreRaw(id, text1252("Roma"), DDatiTable::typeText);
    m_tree->Edit();
    EXPECT_TRUE(m_tree->WriteValue(QStringLiteral("Roma")));
    m_tree->Update();
    EXPECT_EQ(Raw(id), text1252("Roma"));
    // A long value is compressed, and reads back.
    const QString longText(300, u'x');
    m_tree->Move(id);
    m_tree->Edit();
    EXPECT_TRUE(m_tree->WriteValue(longText));
    m_tree->Update();
    EXPECT_TRUE(Raw(id).startsWith(QByteArray("\x01"
                                              "COMPRESS",
        9)));
    m_tree->Move(id);
    QString read;
    EXPECT_TRUE(m_tree->ReadValue(read));
    EXPECT_EQ(read, longText);
    // A kind that is not the row's writes and reads nothing.
    DDatiTable::DataEditNum n;
    EXPECT_FALSE(m_tree->ReadValue(n));
    m_tree->Edit();
    EXPECT_FALSE(m_tree->WriteValue(n));
    m_tree->CancelUpdate();
    EXPECT_TRUE(Raw(id).startsWith(QByteArray("\x01"
                                              "COMPRESS",
        9)));
}

TEST_P(TreeTest, OlderTableLayoutReadsAsTheCurrentOne)
{
    const long id = AddItem(*m_tree, 0, QStringLiteral("Tabella"), DDatiTable::typeTable);
    const QByteArray old = i32(100) + i32(101) + i32(1) + i32(100) + text1252("Prezzo") + i32(2)
        + text1252("") + blob("griglia");
    StoreRaw(id, old, DDatiTable::typeTable);
    DDatiTable::DataEditTable value;
    ASSERT_TRUE(m_tree->ReadValue(value));
    EXPECT_TRUE(value.rows.IsEmpty());
    EXPECT_EQ(value.grid.data(), QByteArray("griglia"));
    const DDatiTable::ColumnList_t list = DDatiTable::ReadColumns(value.columns);
    EXPECT_EQ(list.nVersion, 101);
    EXPECT_EQ(list.nNextId, 101);
    ASSERT_EQ(list.columns.size(), 1);
    EXPECT_EQ(list.columns[0].Name, QStringLiteral("Prezzo"));
    EXPECT_EQ(list.columns[0].Type, 2);
    // Block 1 travels unchanged through a rewrite.
    value.rows.SetData("stampa", 6);
    m_tree->Edit();
    ASSERT_TRUE(m_tree->WriteValue(value));
    m_tree->Update();
    m_tree->Move(id);
    DDatiTable::DataEditTable again;
    ASSERT_TRUE(m_tree->ReadValue(again));
    EXPECT_EQ(again.rows.data(), QByteArray("stampa"));
    // An empty stored value reads as nothing.
    StoreRaw(id, QByteArray(), DDatiTable::typeTable);
    EXPECT_FALSE(m_tree->ReadValue(again));
    EXPECT_TRUE(again.columns.IsEmpty());
}

TEST_P(TreeTest, DamagedValuesReadAsFailuresAndAreNeverOverwritten)
{
    const long table = AddItem(*m_tree, 0, QStringLiteral("Tabella"), DDatiTable::typeTable);
    const long rtf = AddItem(*m_tree, 0, QStringLiteral("Testo"), DDatiTable::typeRtf);
    const QByteArray brokenTable = i32(101) + i32(50) + "ab";
    const QByteArray brokenRtf = text1252("testo lungo") + i32(1000) + "{\\rtf";
    for (const auto& [id, bytes, kind] :
        {std::tuple {table, brokenTable, 4}, std::tuple {rtf, brokenRtf, 0}}) {
        StoreRaw(id, bytes, kind);
        EXPECT_TRUE(m_tree->IsValueDamaged());
        DDatiTable::DataEditTable t;
        DDatiTable::DataEditRtf r;
        EXPECT_FALSE(kind == 4 ? m_tree->ReadValue(t) : m_tree->ReadValue(r));
        m_tree->Edit();
        EXPECT_FALSE(kind == 4 ? m_tree->WriteValue(t) : m_tree->WriteValue(r));
        m_tree->CancelUpdate();
        EXPECT_EQ(Raw(id), bytes);
    }
}

TEST_P(TreeTest, RecycleKeepsASubtreeAndRestoresItInPlace)
{
    const long first = AddItem(*m_tree, 0, QStringLiteral("Primo"), DDatiTable::typeText);
    const long item = AddItem(*m_tree, 0, QStringLiteral("Padre"), DDatiTable::typeNum);
    AddItem(*m_tree, item, QStringLiteral("Figlio1"), DDatiTable::typeText);
    const long child2 = AddItem(*m_tree, item, QStringLiteral("Figlio2"), DDatiTable::typeCheck);
    m_tree->Move(child2);
    m_tree->Edit();
    m_tree->WriteValue(DDatiTable::DataEditCheck {1});
    m_tree->m_Description = DByteBuffer("nota");
    m_tree->SetDescription();
    m_tree->Update();
    m_tree->Delete(item, 0);
    EXPECT_EQ(m_tree->GetCount(), 1);
    ASSERT_EQ(Count(QStringLiteral("RecycledPraedia")), 1);
    TabexRecycled* bin = m_tree->GetRecycled();
    bin->ForceOpen();
    ASSERT_EQ(bin->GetIds().size(), 1);
    bin->MoveTo(bin->GetIds().first());
    EXPECT_EQ(bin->m_Name.GetValue(), QStringLiteral("Padre"));
    DDatiTable::Item_t* restored = m_tree->RecycledLoad(first, 0);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->m_strName, QStringLiteral("Padre"));
    EXPECT_EQ(restored->m_nValueType, DDatiTable::typeNum);
    EXPECT_EQ(restored->GetPrev()->GetId(), first);
    DDatiTable::Item_t* c1 = restored->GetFirstChild();
    ASSERT_TRUE(c1 && c1->GetNext());
    EXPECT_EQ(c1->m_strName, QStringLiteral("Figlio1"));
    EXPECT_EQ(c1->GetNext()->m_strName, QStringLiteral("Figlio2"));
    m_tree->MoveItem(c1->GetNext());
    EXPECT_EQ(m_tree->ValueToString(), QStringLiteral("Si"));
    EXPECT_EQ(m_tree->GetDescription().ToByteArray(), QByteArray("nota", 5));
    // Rows and cells of tables are never recycled alone.
    const long tab = AddItem(*m_tree, 0, QStringLiteral("T"), DDatiTable::typeTable);
    const long row = AddItem(*m_tree, tab, QStringLiteral("1"), DDatiTable::typeRow);
    const long cell = AddItem(*m_tree, row, QStringLiteral("C"), DDatiTable::typeText);
    const long before = Count(QStringLiteral("RecycledPraedia"));
    m_tree->Delete(cell, 0);
    m_tree->Delete(row, 0);
    EXPECT_EQ(Count(QStringLiteral("RecycledPraedia")), before);
}

PRAEDIA_BACKENDS(TreeTest);
