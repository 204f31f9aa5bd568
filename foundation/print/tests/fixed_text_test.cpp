#include <folion/DPFixedText.h>

#include <kernix/DArchive.h>
#include <kernix/DXMLDocument.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include <stdexcept>

namespace {

QString Plain(const ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

DPFixedText::DataFixedTextParam Value(long id, const QString& text)
{
    DPFixedText::DataFixedTextParam value;
    value.id = id;
    value.text = text;
    return value;
}

} // namespace

TEST(FixedTexts, ParametersOfARow)
{
    DPFixedText texts;
    texts.DefineFixedText(100, QStringLiteral("Nome"), QStringLiteral("Nome {Totale}"));
    texts.DefineFixedText(101, QStringLiteral("Durata giorni con date nascoste"),
        QStringLiteral("Durata {Totale} g"));
    texts.DefineFixedTextParam(1015, QStringLiteral("Totale"), QStringLiteral("Totale durata"));
    texts.DefineFixedTextParam(
        1016, QStringLiteral("Inizio Lavori"), QStringLiteral("Data di inizio"));
    texts.DefineFixedText(101, QStringLiteral("Doppio"), QStringLiteral("mai usato"));
    struct Case
    {
        long id;
        QString text;
        QList<DPFixedText::DataFixedTextParam> values;
        QString expected;
    };
    const Case cases[] = {
        {101, QString(), {Value(1015, QStringLiteral("12"))}, QStringLiteral("Durata 12 g")},
        {101, QStringLiteral("Da { inizio  LAVORI } per {TOTALE}"),
            {Value(1015, QStringLiteral("3")), Value(1016, QStringLiteral("1/2"))},
            QStringLiteral("Da 1/2 per 3")},
        {101, QStringLiteral("{Altro} e {Totale}"), {}, QStringLiteral("{Altro} e ")},
        {100, QString(), {Value(1015, QStringLiteral("x"))}, QStringLiteral("Nome {Totale}")},
        {999, QString(), {}, QString()},
    };
    for (const Case& c : cases) {
        if (!c.text.isEmpty()) {
            ScribaDocument document;
            document.Load(c.text);
            texts.SetFixedTextDocument(1, document, nullptr);
        }
        ScribaDocument out;
        texts.GetFixedText(c.id, out, c.values, nullptr);
        EXPECT_EQ(Plain(out), c.expected) << c.text.toStdString();
    }
    EXPECT_THROW(DPFixedText().DefineFixedTextParam(1, QStringLiteral("a"), QString()),
        std::invalid_argument);
    EXPECT_THROW(texts.GetFixedTextId(3), std::invalid_argument);
}

TEST(FixedTexts, LanguagesAndStoredProperties)
{
    DPFixedText texts;
    texts.DefineFixedText(7, QStringLiteral("Titolo"), QStringLiteral("Titolo"));
    const QStringList itEn {QStringLiteral("IT"), QStringLiteral("EN")};
    const QStringList enIt {QStringLiteral("EN"), QStringLiteral("IT")};
    const QStringList empty;
    ScribaDocument both;
    both.Load(QStringLiteral("Titolo / Title"));
    texts.SetFixedTextDocument(0, both, &itEn);
    ScribaDocument out;
    EXPECT_EQ(texts.GetFixedTextDocument(0, out, &itEn), 1);
    EXPECT_EQ(Plain(out), QStringLiteral("Titolo / Title"));
    EXPECT_EQ(texts.GetFixedTextDocument(0, out, &enIt), 0);
    EXPECT_EQ(Plain(out), QStringLiteral("Titolo"));
    EXPECT_EQ(texts.GetFixedTextDocument(0, out, &empty), 0);
    EXPECT_EQ(texts.GetFixedTextDocument(0, out, nullptr), 1);
    EXPECT_EQ(texts.GetFixedTextDocument(0, nullptr), QStringLiteral("Titolo"));

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        texts.OnSerializeProperty(ar);
    }
    EXPECT_EQ(bytes.left(9), QByteArray("\x02\x01\x00\x00\x00\x07\x00\x00\x00", 9));
    DPFixedText copy;
    copy.DefineFixedText(7, QStringLiteral("Titolo"), QStringLiteral("Vecchio"));
    copy.DefineFixedText(8, QStringLiteral("Resta"), QStringLiteral("Resta"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    copy.OnSerializeProperty(ar);
    EXPECT_EQ(copy.GetFixedTextDocument(0, out, &itEn), 1);
    EXPECT_EQ(Plain(out), QStringLiteral("Titolo / Title"));
    EXPECT_EQ(copy.GetFixedTextDocument(0, nullptr), QStringLiteral("Titolo"));
    EXPECT_EQ(copy.GetFixedTextDocument(1, nullptr), QStringLiteral("Resta"));
}

TEST(FixedTexts, XmlModel)
{
    DPFixedText texts;
    texts.DefineFixedText(101, QStringLiteral("Durata"), QStringLiteral("Durata {Totale} g"));
    texts.DefineFixedTextParam(1015, QStringLiteral("Totale"), QStringLiteral("Totale durata"));
    const DXMLDocumentPtr document = DXMLOpenText(QStringLiteral(
        "<Column><FixedText id=\"101\" name=\"Giorni\" text=\"Giorni: {Totale}\"><Parameter "
        "id=\"1015\" name=\"Somma\"/>"
        "<Parameter id=\"9\" name=\"x\"/></FixedText><FixedText id=\"5\" text=\"no\"/></Column>"));
    texts.LoadFromXML(DXMLSelectSingle(document, "Column"));
    EXPECT_EQ(texts.GetFixedTextDescription(0), QStringLiteral("Giorni"));
    EXPECT_EQ(texts.GetFixedTextParam(0)[0].description, QStringLiteral("Somma"));
    ScribaDocument out;
    texts.GetFixedText(101, out, {Value(1015, QStringLiteral("4"))}, nullptr);
    EXPECT_EQ(Plain(out), QStringLiteral("Giorni: 4"));
    const DXMLDocumentPtr written = DXMLCreate();
    const DXMLNodePtr root = DXMLCreate(written, "Column");
    texts.SaveToXML(root);
    QString text;
    DXMLSave(written, text);
    EXPECT_TRUE(text.contains(
        QLatin1String("<FixedText id=\"101\" name=\"Giorni\" text=\"Giorni: {Totale}\"><Parameter "
                      "id=\"1015\" name=\"Somma\"/></FixedText>")))
        << text.toStdString();
}
