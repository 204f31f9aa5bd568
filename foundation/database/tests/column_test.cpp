#include "SampleSchema.h"
#include "TabexTestDatabase.h"

#include <tabex/TabexColumn.h>
#include <tabex/TabexColumnXML.h>
#include <tabex/TabexCommand.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DXMLValue.h>

#include <scriba/ScribaDocument.h>

#include <QBuffer>

namespace {

class ColumnTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(sample::CheckV2(m_db), 1);
        for (int i = 1; i <= 3; ++i)
            m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], [Prezzo], "
                                        "[Attiva], [Quantita]) VALUES (?, ?, ?, ?, 1)"),
                {1, QStringLiteral("V%1").arg(i), i == 2 ? QVariant() : QVariant(1.5 * i), i != 3});
        m_db.Execute(QStringLiteral("INSERT INTO [Capitoli] ([IdArchivio], [InsOrder], [Nome], "
                                    "[Creato], [Dati], [Tipo]) VALUES (1, 1, 'Scavi', ?, ?, 4)"),
            {QDateTime(QDate(2023, 5, 17), QTime(8, 30, 15)), QByteArray("\x01\x02\x03", 3)});
    }
};

TEST_P(ColumnTest, BoundColumnsLoadTheCurrentRow)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Voci"));
    rs.SetOpenOrder(QStringLiteral("[Codice]"));
    rs.Open();
    TabexLongColumn id;
    TabexTextColumn codice;
    TabexDoubleColumn prezzo;
    TabexBoolColumn attiva;
    rs.Bind(&id, QStringLiteral("Id"));
    rs.Bind(&codice, QStringLiteral("Codice"));
    rs.Bind(&prezzo, QStringLiteral("[Prezzo]"));
    rs.Bind(&attiva, QStringLiteral("Attiva"));
    EXPECT_EQ(rs.CountColumn(), 4);
    EXPECT_EQ(codice.GetType(), 202);
    EXPECT_EQ(codice.GetMaxTextSize(), 40);
    EXPECT_FALSE(id.IsUpdatable());
    EXPECT_TRUE(codice.IsUpdatable());
    EXPECT_FALSE(codice.IsNullable());
    EXPECT_TRUE(prezzo.IsNullable());
    rs.MoveFirst();
    EXPECT_EQ(codice.GetValue(), QStringLiteral("V1"));
    EXPECT_EQ(prezzo.GetValue(), 1.5);
    EXPECT_TRUE(attiva.GetValue());
    rs.MoveNext();
    EXPECT_EQ(codice.GetValue(), QStringLiteral("V2"));
    EXPECT_TRUE(prezzo.IsNull());
    EXPECT_EQ(prezzo.GetValue(), 0.0);
    rs.MoveNext();
    EXPECT_FALSE(attiva.GetValue());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(codice.IsNullable());
    EXPECT_FALSE(codice.IsNull());
    EXPECT_EQ(rs.GetIdValue(), 0);
}

TEST_P(ColumnTest, BindingChecksNamesAndTypes)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Voci"));
    rs.Open();
    TabexLongColumn wrong;
    try {
        rs.Bind(&wrong, QStringLiteral("Codice"));
        FAIL();
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("DATABASE - Colonna '[Codice]' di tipo diverso da quella definita"));
    }
    rs.RemoveColumn(&wrong);
    try {
        rs.Bind(nullptr, QStringLiteral("Manca"));
        FAIL();
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("DATABASE - Colonna 'Manca' non definita nella query"));
    }
    EXPECT_EQ(rs.Bind(QString()), -1);
    TabexTextColumn codice;
    rs.Bind(&codice, QStringLiteral("Codice"));
    TabexTextColumn other;
    EXPECT_THROW(rs.Bind(&other, QStringLiteral("Codice")), TabexException);
    EXPECT_EQ(rs.Bind(nullptr, QStringLiteral("Codice")), &codice);
}

TEST_P(ColumnTest, ColumnsMadeForTheFieldTypes)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Capitoli"));
    rs.Open();
    const struct
    {
        const char* name;
        int type;
    } fields[] = {
        {"Id", 3},
        {"Nome", 202},
        {"Creato", 7},
        {"Chiave", 72},
        {"Dati", 205},
        {"Tipo", 2},
    };
    for (const auto& f : fields) {
        TabexColumn* column = rs.Bind(nullptr, QString::fromUtf8(f.name));
        EXPECT_EQ(column->GetType(), f.type) << f.name;
        EXPECT_TRUE(column->IsAutoDestroy());
    }
    EXPECT_EQ(rs.CountColumn(), 6);
    rs.MoveFirst();
    auto* creato = static_cast<TabexDateColumn*>(rs.Bind(nullptr, QStringLiteral("Creato")));
    creato->Load(1);
    EXPECT_EQ(creato->GetValue(), DDateTimeMake(QDate(2023, 5, 17)));
    creato->SetUseHour(1);
    creato->Load(1);
    EXPECT_EQ(creato->GetValue(), DDateTimeMake(QDate(2023, 5, 17), QTime(8, 30, 15)));
    auto* dati = static_cast<TabexLongBinaryColumn*>(rs.Bind(nullptr, QStringLiteral("Dati")));
    EXPECT_EQ(dati->GetValue().GetSize(), 3u);
    delete rs.GetColumn(0);
    EXPECT_EQ(rs.CountColumn(), 5);
}

TEST_P(ColumnTest, AddNewAndEditWriteThroughTheColumns)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Voci"));
    rs.SetArchiveName(QStringLiteral("IdArchivio"));
    rs.SetArchiveDefault(2);
    rs.Open();
    EXPECT_EQ(rs.GetCount(), 0);
    TabexLongColumn id;
    TabexLongColumn archivio;
    TabexTextColumn codice;
    TabexTextColumn descrizione;
    TabexBoolColumn attiva;
    TabexDoubleColumn quantita;
    TabexByteColumn livello;
    rs.Bind(&id, QStringLiteral("Id"));
    rs.Bind(&archivio, QStringLiteral("IdArchivio"));
    rs.Bind(&codice, QStringLiteral("Codice"));
    rs.Bind(&descrizione, QStringLiteral("Descrizione"));
    rs.Bind(&attiva, QStringLiteral("Attiva"));
    rs.Bind(&quantita, QStringLiteral("Quantita"));
    rs.Bind(&livello, QStringLiteral("Livello"));
    attiva.SetDefaultValue(1);
    rs.AddNew();
    EXPECT_EQ(archivio.GetValue(), 2);
    EXPECT_TRUE(descrizione.IsNull());
    EXPECT_FALSE(descrizione.IsDirty());
    codice = QStringLiteral("N'1 50%");
    quantita = 2.5;
    livello = quint8(200);
    rs.Update();
    EXPECT_GT(id.GetValue(), 3);
    EXPECT_EQ(rs.GetIdValue(), id.GetValue());
    // The row as the database holds it: the trigger filled the description on
    // the server.
    EXPECT_EQ(descrizione.GetValue(), IsPostgres() ? QStringLiteral("nuova") : QString());
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[Codice]=? AND [Attiva]=?"),
                  {QStringLiteral("N'1 50%"), true}),
        1);
    codice = QStringLiteral("N2");
    descrizione.SetNull();
    rs.Update();
    QString stored;
    m_db.Lookup(stored, QStringLiteral("Codice"), QStringLiteral("Voci"), QStringLiteral("[Id]=?"),
        {qlonglong(id.GetValue())});
    EXPECT_EQ(stored, QStringLiteral("N2"));
    long level = 0;
    m_db.Lookup(level, QStringLiteral("Livello"), QStringLiteral("Voci"), QStringLiteral("[Id]=?"),
        {qlonglong(id.GetValue())});
    EXPECT_EQ(level, 200);
    rs.Delete();
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[IdArchivio]=2")), 0);
}

TEST_P(ColumnTest, LoadOnUseAndDynamicColumns)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenQuery(QStringLiteral("SELECT [Id], [Nome] FROM [Capitoli]"));
    TabexTextColumn nome;
    nome.Init(&rs, QStringLiteral("Nome"));
    nome.SetLoadOnUse();
    TabexLongBinaryColumn dati;
    dati.Init(&rs, QStringLiteral("Dati"), QStringLiteral("Capitoli"));
    dati.SetDynamic();
    rs.AddColumn(&nome);
    rs.AddColumn(&dati);
    rs.Open();
    EXPECT_FALSE(nome.IsLoad());
    EXPECT_FALSE(nome.IsNull());
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Scavi"));
    EXPECT_TRUE(nome.IsLoad());
    EXPECT_FALSE(dati.IsLoad());
    EXPECT_EQ(dati.GetValue().GetSize(), 3u);
    DByteBuffer bytes;
    bytes.SetData("abcd", 4);
    dati = bytes;
    rs.Update();
    QByteArray stored;
    m_db.Lookup(stored, QStringLiteral("Dati"), QStringLiteral("Capitoli"));
    EXPECT_EQ(stored, QByteArray("abcd"));
    {
        TabexNoLoadColumn guard(&rs);
        EXPECT_TRUE(dati.IsLoadOnUse());
    }
    EXPECT_FALSE(dati.IsLoadOnUse());
    EXPECT_TRUE(nome.IsLoadOnUse());
}

TEST_P(ColumnTest, KindsOfRecordsetAndCommandRows)
{
    TabexRecordset list(&m_db);
    list.SetOpenTable(QStringLiteral("Voci"));
    list.SetWaitOpen();
    list.Open();
    EXPECT_FALSE(list.IsStateOpen());
    EXPECT_TRUE(list.IsList());
    EXPECT_TRUE(list.IsStateOpen());
    TabexRecordset tree(&m_db);
    tree.SetOpenTable(QStringLiteral("Capitoli"));
    tree.SetIdParentName(QStringLiteral("IdParent"));
    tree.SetArchiveName(QStringLiteral("IdArchivio"));
    tree.Open();
    EXPECT_TRUE(tree.IsTree());
    EXPECT_FALSE(tree.IsList());
    EXPECT_EQ(tree.GetIdParentIndex(), 2);
    EXPECT_EQ(tree.GetArchiveIndex(), 1);

    TabexCommand command;
    command.Open(&m_db, QStringLiteral("SELECT [Codice] FROM [Voci] WHERE [Prezzo] > ?"),
        TabexCommand::optionText);
    command.AddParameter(QStringLiteral("limite"), 2.0);
    TabexRecordset rows(&m_db);
    command.Execute(&rows);
    EXPECT_EQ(rows.GetCount(), 1);
    TabexTextColumn codice;
    rows.Bind(&codice, QStringLiteral("Codice"));
    rows.MoveFirst();
    EXPECT_EQ(codice.GetValue(), QStringLiteral("V3"));
}

// A module's table class holds its columns as members: they go before the
// recordset part of the object does.
class VociTable : public TabexRecordset
{
public:
    explicit VociTable(TabexDatabase* db)
        : TabexRecordset(db)
    {
        SetOpenTable(QStringLiteral("Voci"));
        m_codice.Init(this, QStringLiteral("Codice"));
        AddColumn(&m_codice);
    }
    TabexTextColumn m_codice;
};

TEST_P(ColumnTest, ATableClassOwnsItsColumns)
{
    auto table = std::make_unique<VociTable>(&m_db);
    table->Open();
    table->Bind(nullptr, QStringLiteral("Prezzo"));
    EXPECT_EQ(table->CountColumn(), 2);
    EXPECT_EQ(table->m_codice.GetValue(), QStringLiteral("V1"));
    table.reset();
}

TEST_P(ColumnTest, BookmarksFindRowsAgain)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Voci"));
    rs.SetOpenOrder(QStringLiteral("[Codice]"));
    rs.Open();
    TabexTextColumn codice;
    rs.Bind(&codice, QStringLiteral("Codice"));
    rs.MoveNext();
    const TabexBookmark second = rs.GetBookmark();
    const TabexBookmark copy = second;
    EXPECT_FALSE(second.IsNull());
    EXPECT_TRUE(rs.IsSameBookmark(second, copy));
    rs.MoveLast();
    EXPECT_FALSE(rs.IsSameBookmark(rs.GetBookmark(), second));
    rs.MoveBookmark(copy);
    EXPECT_EQ(codice.GetValue(), QStringLiteral("V2"));
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.GetBookmark().IsNull());
}

TABEX_BACKENDS(ColumnTest);

QByteArray stored(const std::function<void(DArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        write(ar);
        ar.Flush();
    }
    return bytes;
}

template <typename Column> void readBack(const QByteArray& bytes, Column& column)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    ar >> column;
}

TEST(ColumnStream, StoredFormsByteForByte)
{
    TabexLongColumn nullLong;
    EXPECT_EQ(stored([&](DArchive& ar) { ar << nullLong; }), QByteArray("\x01\x00\x00\x00", 4));
    TabexLongColumn seven;
    seven = 7L;
    EXPECT_EQ(stored([&](DArchive& ar) { ar << seven; }),
        QByteArray("\x00\x00\x00\x00\x07\x00\x00\x00", 8));
    TabexShortColumn s;
    s = short(-2);
    EXPECT_EQ(stored([&](DArchive& ar) { ar << s; }), QByteArray("\x00\x00\x00\x00\xFE\xFF", 6));
    TabexByteColumn b;
    b = quint8(0x41);
    EXPECT_EQ(stored([&](DArchive& ar) { ar << b; }), QByteArray("\x00\x00\x00\x00\x41", 5));
    TabexDoubleColumn d;
    d = 1.0;
    EXPECT_EQ(stored([&](DArchive& ar) { ar << d; }),
        QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xF0\x3F", 12));
    TabexTextColumn t;
    t = QStringLiteral("abc");
    EXPECT_EQ(stored([&](DArchive& ar) { ar << t; }),
        QByteArray("\x03"
                   "abc",
            4));
    TabexDateColumn date;
    date = QDateTime::fromSecsSinceEpoch(0x01020304);
    date.SetUseHour(1);
    date = QDateTime::fromSecsSinceEpoch(0x01020304);
    EXPECT_EQ(stored([&](DArchive& ar) { ar << date; }),
        QByteArray("\x04\x03\x02\x01\x00\x00\x00\x00", 8));

    TabexLongColumn back;
    readBack(stored([&](DArchive& ar) { ar << seven; }), back);
    EXPECT_EQ(back.GetValue(), 7);
    readBack(stored([&](DArchive& ar) { ar << nullLong; }), back);
    EXPECT_TRUE(back.IsNull());
    TabexOleDateTimeColumn ole;
    ole = QDateTime(QDate(1900, 1, 1), QTime(12, 0));
    const QByteArray oleBytes = stored([&](DArchive& ar) { ar << ole; });
    double days = 0;
    memcpy(&days, oleBytes.constData(), 8);
    EXPECT_EQ(days, 2.5);
    TabexOleDateTimeColumn oleBack;
    readBack(oleBytes, oleBack);
    EXPECT_EQ(oleBack.GetValue(), DDateTimeMake(QDate(1900, 1, 1), QTime(12, 0)));
    TabexGUIDColumn guid;
    guid.SetNewValue();
    TabexGUIDColumn guidBack;
    readBack(stored([&](DArchive& ar) { ar << guid; }), guidBack);
    EXPECT_EQ(guidBack.GetValue(), guid.GetValue());
}

TEST(ColumnValues, NullRulesOfTheKinds)
{
    TabexTextColumn text;
    text.SetValue(QStringLiteral(""));
    EXPECT_FALSE(text.IsNull());
    text.SetValue(QString());
    EXPECT_TRUE(text.IsNull());
    TabexDateColumn date;
    date.SetValue(QDateTime::fromSecsSinceEpoch(0));
    EXPECT_TRUE(date.IsNull());
    TabexLongBinaryColumn binary;
    binary.SetValue(DByteBuffer());
    EXPECT_TRUE(binary.IsNull());
    EXPECT_EQ(text.GetQueryName(), QStringLiteral("[]"));

    // A new column: null, loaded; nullable, updatable, default null.
    TabexLongColumn fresh;
    EXPECT_EQ(fresh.GetState(), TabexColumn::stateNull | TabexColumn::stateLoaded);
    EXPECT_EQ(fresh.GetAttributes(), 0x0B);
    fresh.New();
    EXPECT_EQ(fresh.GetState(), TabexColumn::stateNull);
    fresh.SetDefaultValue(5);
    fresh.New();
    EXPECT_EQ(fresh.GetValue(), 5);
    EXPECT_TRUE(fresh.IsDirty());
}

TEST_P(ColumnTest, ColumnsInXml)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Voci"));
    rs.SetOpenOrder(QStringLiteral("[Codice]"));
    rs.Open();
    TabexTextColumn codice;
    TabexDoubleColumn prezzo;
    TabexBoolColumn attiva;
    rs.Bind(&codice, QStringLiteral("Codice"));
    rs.Bind(&prezzo, QStringLiteral("Prezzo"));
    rs.Bind(&attiva, QStringLiteral("Attiva"));
    rs.MoveNext(); // V2: no price

    const DXMLDocumentPtr doc = DXMLCreate();
    const DXMLNodePtr root = DXMLCreate(doc, "Voce");
    DXMLSetValue(root, "Codice", codice, 0);
    DXMLSetValue(root, "Prezzo", prezzo, 0); // null, not written
    DXMLSetValue(root, "Zero", prezzo, 1); // null written as its null value
    DXMLSetAttrib(root, "Attiva", attiva, 0);
    QString text;
    DXMLSave(doc, text);
    EXPECT_TRUE(text.contains(QStringLiteral("<Voce Attiva=\"true\"><Codice>V2</Codice>"
                                             "<Zero>0</Zero></Voce>")))
        << text.toStdString();

    // Reading cuts a text to the field's size; a missing element leaves the
    // column as it was.
    const DXMLNodePtr in = DXMLCreate(root, "In");
    DXMLSetValue(in, "Codice", QString(45, u'x'));
    DXMLSetValue(in, "Prezzo", 2.25);
    EXPECT_EQ(DXMLGetValue(in, "Codice", codice), 1);
    EXPECT_EQ(codice.GetValue().size(), 40);
    EXPECT_EQ(DXMLGetValue(in, "Prezzo", prezzo), 1);
    EXPECT_EQ(prezzo.GetValue(), 2.25);
    EXPECT_EQ(DXMLGetAttrib(in, "Attiva", attiva), 0);
    EXPECT_TRUE(attiva.GetValue());
}

TEST_P(ColumnTest, RichTextColumnsInXml)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Capitoli"));
    rs.SetIdName(QStringLiteral("Id"));
    rs.Open();
    TabexLongBinaryColumn dati;
    TabexTextColumn nome;
    rs.Bind(&dati, QStringLiteral("Dati"));
    rs.Bind(&nome, QStringLiteral("Nome"));
    rs.MoveFirst();
    rs.Edit();

    const DXMLDocumentPtr doc = DXMLCreate();
    const DXMLNodePtr root = DXMLCreate(doc, "Capitolo");
    DXMLSetValue(root, "Nota", QStringLiteral("Muro in pietra\nfaccia vista ") + QString(60, u'x'));
    DXMLCreate(root, "Vuota");

    // An element without a rich text leaves both columns as they were.
    const DByteBuffer before = dati.GetValue();
    EXPECT_EQ(DXMLGetRTFValue(root, "Manca", dati, nome, 0, 1), 0);
    EXPECT_EQ(DXMLGetRTFValue(root, "Vuota", dati, 0), 0);
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Scavi"));
    EXPECT_EQ(dati.GetValue().GetSize(), before.GetSize());

    // A plain text becomes a rich text; its plain text is cut to the text
    // column's size, keeping the line break; "whole" 0 keeps the first line.
    ASSERT_EQ(DXMLGetRTFValue(root, "Nota", dati, nome, 0, 1), 1);
    const QByteArray rtf(
        reinterpret_cast<const char*>(dati.GetValue().GetData()), int(dati.GetValue().GetSize()));
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.toStdString();
    EXPECT_EQ(nome.GetValue().size(), 50);
    EXPECT_TRUE(nome.GetValue().startsWith(QStringLiteral("Muro in pietra")));
    EXPECT_TRUE(nome.GetValue().contains(QStringLiteral("faccia")))
        << nome.GetValue().toStdString();
    ASSERT_EQ(DXMLGetRTFValue(root, "Nota", dati, nome, 0, 0), 1);
    EXPECT_EQ(nome.GetValue(), QStringLiteral("Muro in pietra"));

    // The compressed form is the one stored: saved and read back, it is written
    // out as the same rich text.
    ASSERT_EQ(DXMLGetRTFValue(root, "Nota", dati, 1), 1);
    DByteBuffer expanded = dati.GetValue();
    expanded.Decompress();
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(expanded.GetData()), int(expanded.GetSize())),
        rtf);
    rs.Update();
    const long id = rs.GetIdValue();
    rs.Requery();
    rs.Move(id);
    ScribaDocument stored;
    ASSERT_EQ(stored.Load(dati.GetValue()), 1);
    EXPECT_TRUE(stored.GetRtf().contains("Muro in pietra"));
    const DXMLNodePtr out = DXMLCreate(root, "Out");
    DXMLSetRTFValue(out, "Binaria", dati, nome, 1);
    DXMLSetRTFValue(out, "Testo", dati, 0);
    QString text;
    DXMLSave(doc, text);
    EXPECT_TRUE(
        text.contains(QStringLiteral("<Binaria Testo=\"Muro in pietra\" Binario=\"true\">")))
        << text.toStdString();
    TabexLongBinaryColumn again;
    TabexTextColumn plain;
    ASSERT_EQ(DXMLGetRTFValue(out, "Binaria", again, plain, 0, 1), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(again.GetValue().GetData()),
                  int(again.GetValue().GetSize())),
        rtf);
    EXPECT_TRUE(plain.GetValue().startsWith(QStringLiteral("Muro in pietra")));

    // By language: the common text goes under the language given.
    DXMLSetRTFLanguageValue(out, "Lingue", dati, 0, QStringLiteral("Standard"));
    DXMLSave(doc, text);
    EXPECT_TRUE(text.contains(QStringLiteral("<Lingua Nome=\"Standard\">"))) << text.toStdString();
    TabexLongBinaryColumn lingue;
    TabexTextColumn lingueTesto;
    ASSERT_EQ(DXMLGetRTFLanguageValue(out, "Lingue", lingue, lingueTesto, 0, 0), 1);
    EXPECT_EQ(lingueTesto.GetValue(), QStringLiteral("Muro in pietra"));
}

TEST(ColumnValues, TypedVariants)
{
    TabexLongColumn l;
    l.SetValue(DVariant(QVariant(12)));
    DVariant v;
    l.GetValue(v);
    EXPECT_EQ(v.GetType(), DVariant::typeLong);
    EXPECT_EQ(QVariant(v).toInt(), 12);
    l.SetValue(DVariant());
    EXPECT_TRUE(l.IsNull());
    l.GetValue(v);
    EXPECT_TRUE(v.IsNull());
    TabexTextColumn t;
    EXPECT_THROW(TabexLongColumn().SetValue(DVariant(QVariant(QStringLiteral("a")))), DException);
    t.SetValue(DVariant(QVariant(QStringLiteral("abc"))));
    EXPECT_EQ(t.GetValue(), QStringLiteral("abc"));
}

} // namespace
