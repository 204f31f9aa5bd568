#include "PraediaTestFixture.h"

#include <praedia/DPraedia.h>

#include <archivi/DArchiviDialogs.h>

#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

class XmlTest : public PraediaBackendTest
{
protected:
    void SetUp() override
    {
        PraediaBackendTest::SetUp();
        if (IsSkipped())
            return;
        m_id = AddRow(0, 1, QStringLiteral("Stima"));
        m_archive = OpenArchive(m_id);
        ASSERT_TRUE(m_archive);
        m_praedia = DPraediaGetInstance(m_archive.get());
        ASSERT_TRUE(m_praedia);
    }
    void TearDown() override
    {
        m_archive.reset();
        PraediaBackendTest::TearDown();
    }
    QString Export()
    {
        DXMLDocumentPtr doc = DXMLCreate();
        DXMLNodePtr root = DXMLCreate(doc, "Archivio");
        EXPECT_EQ(m_praedia->ExportXML(root, nullptr, 0), 1);
        QString text;
        DXMLSave(doc, text);
        return text;
    }

    long m_id = 0;
    std::unique_ptr<DArchivi> m_archive;
    DPraedia* m_praedia = nullptr;
};

TEST_P(XmlTest, ShapesAndRoundTrip)
{
    EXPECT_FALSE(Export().contains(QStringLiteral("Praedia")));
    DDatiTable& t = *m_praedia->GetTable();
    const long opera = AddItem(t, 0, QStringLiteral("Opera"), DDatiTable::typeText);
    const long prezzo = AddItem(t, opera, QStringLiteral("Prezzo"), DDatiTable::typeNum);
    t.Move(prezzo);
    t.Edit();
    t.WriteValue(DDatiTable::DataEditNum {12.5, QStringLiteral("#,##0.00")});
    t.Update();
    const long data = AddItem(t, opera, QStringLiteral("Inizio"), DDatiTable::typeDate);
    t.Move(data);
    t.Edit();
    t.WriteValue(DDatiTable::DataEditDate {QDateTime(), QStringLiteral("gg/MM/aaaa")});
    t.Update();
    const long tab = AddItem(t, 0, QStringLiteral("Tabella"), DDatiTable::typeTable);
    DDatiTable::ColumnList_t list;
    list.columns << DDatiTable::Column_t {QStringLiteral("Prezzo"), 2, QString(), 100}
                 << DDatiTable::Column_t {QStringLiteral("Voce \"a\""), 1, QString(), 101};
    t.Move(tab);
    t.Edit();
    DDatiTable::DataEditTable value;
    DDatiTable::WriteColumns(value.columns, list);
    t.WriteValue(value);
    t.Update();
    const long r1 = AddItem(t, tab, QStringLiteral("1"), DDatiTable::typeRow);
    AddItem(t, tab, QStringLiteral("2"), DDatiTable::typeRow);
    const long r3 = AddItem(t, tab, QStringLiteral("3"), DDatiTable::typeRow);
    for (long row : {r1, r3}) {
        const long c1 = AddItem(t, row, QStringLiteral("Prezzo"), DDatiTable::typeNum);
        t.Move(c1);
        t.Edit();
        t.WriteValue(DDatiTable::DataEditNum {double(row), QString()});
        t.Update();
        const long c2 = AddItem(t, row, QStringLiteral("Voce \"a\""), DDatiTable::typeText);
        t.Move(c2);
        t.Edit();
        t.WriteValue(QStringLiteral("testo"));
        t.Update();
    }
    AddItem(t, tab, QStringLiteral("Figlio"), DDatiTable::typeText);

    const QString xml = Export();
    EXPECT_EQ(xml.count(QStringLiteral("<Colonna ")), 2);
    EXPECT_EQ(xml.count(QStringLiteral("<Riga>")), 2);
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<Numero><Numero>12.5</Numero><Formato>#,##0.00</Formato></Numero>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Data><Formato>gg/MM/aaaa</Formato></Data>")));
    // Cells from the last column to the first; a number cell is flat.
    const qsizetype voce = xml.indexOf(QStringLiteral("<NomeColonna>Voce"));
    const qsizetype numero = xml.indexOf(QStringLiteral("<NomeColonna>Prezzo"));
    EXPECT_TRUE(voce >= 0 && numero > voce);
    EXPECT_TRUE(xml.contains(
        QRegularExpression(QStringLiteral("<Tipo>Numero</Tipo>\\s*<Numero>\\d+</Numero>"))))
        << xml.toStdString();
    EXPECT_LT(
        xml.indexOf(QStringLiteral("</Tabella>")), xml.indexOf(QStringLiteral("<Nome>Figlio")));

    // Into an empty tree the same tree comes back, rows renumbered 1 and 2.
    m_db->Execute(QStringLiteral("DELETE FROM [Praedia]"));
    m_praedia->OnUpdate();
    DXMLDocumentPtr doc = DXMLOpenText(xml);
    DArchiviCopyMap map;
    EXPECT_EQ(m_praedia->ImportXML(DXMLSelectSingle(doc, "Archivio"), map, nullptr, 0), 1);
    DDatiTable& u = *m_praedia->GetTable();
    int table = 0;
    for (const char* key :
        {"opera.prezzo", "opera.inizio", "tabella.1.prezzo", "tabella.2.prezzo", "tabella.figlio"})
        EXPECT_TRUE(u.FindKey(QString::fromLatin1(key), nullptr, &table)) << key;
    auto* cell = u.FindKey(QStringLiteral("tabella.2.voce\"a\""));
    ASSERT_TRUE(cell);
    u.MoveItem(cell);
    EXPECT_EQ(u.ValueToString(), QStringLiteral("testo"));
    u.MoveItem(u.FindKey(QStringLiteral("opera.prezzo")));
    DDatiTable::DataEditNum n;
    ASSERT_TRUE(u.ReadValue(n));
    EXPECT_EQ(n.dValue, 12.5);
    EXPECT_EQ(n.strFormat, QStringLiteral("#,##0.00"));
    EXPECT_FALSE(u.FindKey(QStringLiteral("tabella.3")));
    // Importing again appends after what is there.
    EXPECT_EQ(m_praedia->ImportXML(DXMLSelectSingle(doc, "Archivio"), map, nullptr, 0), 1);
    int tops = 0;
    for (auto* i = u.GetFirst(); i; i = i->GetNext())
        ++tops;
    EXPECT_EQ(tops, 4);
}

TEST_P(XmlTest, ItemKindsExactColumnKindsWithoutCase)
{
    const char* text
        = "<Archivio><Praedia><Praedium><Nome>A</Nome><Tipo>numero</Tipo>"
          "<numero>3</numero></Praedium>"
          "<Praedium><Nome>T</Nome><Tipo>Tabella</Tipo><Tabella>"
          "<Colonna Nome=\"Q\" Tipo=\"numero\"/><Colonna Nome=\"Z\" Tipo=\"boh\"/>"
          "<Riga><Cella><NomeColonna>Q</NomeColonna><Tipo>Numero</Tipo><Numero>4"
          "</Numero></Cella><Cella><NomeColonna>X</NomeColonna><Tipo>Testo</Tipo>"
          "<Testo>via</Testo></Cella></Riga></Tabella></Praedium></Praedia></Archivio>";
    DXMLDocumentPtr doc = DXMLOpenText(QString::fromLatin1(text));
    DArchiviCopyMap map;
    ASSERT_EQ(m_praedia->ImportXML(DXMLSelectSingle(doc, "Archivio"), map, nullptr, 0), 1);
    DDatiTable& u = *m_praedia->GetTable();
    auto* a = u.FindKey(QStringLiteral("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_nValueType, DDatiTable::typeTable);
    auto* t = u.FindKey(QStringLiteral("t"));
    ASSERT_TRUE(t);
    u.MoveItem(t);
    DDatiTable::DataEditTable value;
    ASSERT_TRUE(u.ReadValue(value));
    const DDatiTable::ColumnList_t list = DDatiTable::ReadColumns(value.columns);
    ASSERT_EQ(list.columns.size(), 2);
    EXPECT_EQ(list.columns[0].Type, 2);
    EXPECT_EQ(list.columns[0].Id, 100);
    EXPECT_EQ(list.columns[1].Type, 0);
    auto* row = u.FindKey(QStringLiteral("t.1"));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->GetFirstChild());
    EXPECT_EQ(row->GetFirstChild()->m_strName, QStringLiteral("Q"));
    EXPECT_FALSE(row->GetFirstChild()->GetNext()); // the unmatched cell is dropped
}

PRAEDIA_BACKENDS(XmlTest);
