// Rich texts in XML elements: the element forms, reading what other programs
// write, and the language forms.

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaXML.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <gtest/gtest.h>

namespace {

DByteBuffer richOf(const QString& text)
{
    ScribaDocument document;
    document.Load(text, -1);
    DByteBuffer buffer;
    document.Save(buffer);
    return buffer;
}

QString plainOf(const DByteBuffer& buffer)
{
    return ScribaRtfToText(buffer, 0xFFFFFFFF, 1);
}

struct Xml
{
    Xml()
        : document(DXMLCreate())
        , root(DXMLCreate(document, "Radice"))
    {
    }
    QString Text() const
    {
        QString text;
        DXMLSave(document, text);
        return text;
    }
    DXMLDocumentPtr document;
    DXMLNodePtr root;
};

TEST(Xml, TextFormHoldsTheRtfAndThePlainTextAttribute)
{
    Xml xml;
    DXMLSetRTFValue(xml.root, "Descrizione", richOf(QStringLiteral("Scavo a sezione")),
        QStringLiteral("Scavo a sezione"), 0);
    const QString text = xml.Text();
    EXPECT_TRUE(text.contains(QLatin1String("<Descrizione Testo=\"Scavo a sezione\">{\\rtf1")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Binario")));

    DByteBuffer rich;
    QString plain;
    ASSERT_EQ(DXMLGetRTFValue(xml.root, "Descrizione", rich, 0, plain, -1, 1), 1);
    EXPECT_FALSE(rich.IsCompressed());
    EXPECT_EQ(plainOf(rich), QStringLiteral("Scavo a sezione"));
    EXPECT_EQ(plain, QStringLiteral("Scavo a sezione"));
}

TEST(Xml, BinaryFormHoldsTheStoredBytesInHexadecimal)
{
    Xml xml;
    const DByteBuffer source = richOf(QStringLiteral("Voce"));
    DXMLSetRTFValue(xml.root, "D", source, 1);
    const DXMLNodePtr element = DXMLSelectSingle(xml.root, "D");
    bool binary = false;
    ASSERT_EQ(DXMLGetAttrib(element, "Binario", binary), 1);
    EXPECT_TRUE(binary);
    QString hex;
    ASSERT_EQ(DXMLGetValue(element, hex), 1);
    // "{\rtf" in hexadecimal, as the stored form of a short text is plain RTF.
    EXPECT_TRUE(hex.startsWith(QLatin1String("7b5c727466"))) << hex.toStdString();

    DByteBuffer rich;
    ASSERT_EQ(DXMLGetRTFValue(xml.root, "D", rich, 0), 1);
    EXPECT_EQ(plainOf(rich), QStringLiteral("Voce"));
}

TEST(Xml, ReadsPlainTextsAndRefusesEmptyElements)
{
    const DXMLDocumentPtr document
        = DXMLOpenText(QStringLiteral("<R><A>Riga uno\nRiga due</A><B Testo=\"Solo "
                                      "testo\"/><C/><E>{\\rtf1 {\\b Forte}\\par}</E></R>"));
    const DXMLNodePtr root = DXMLSelectSingle(document, "R");
    struct Case
    {
        const char* name;
        long max;
        int whole;
        int result;
        QString plain;
    } cases[] = {
        {"A", -1, 1, 1, QStringLiteral("Riga uno\r\nRiga due")},
        {"A", 6, 1, 1, QStringLiteral("Riga u")},
        {"A", -1, 0, 1, QStringLiteral("Riga uno")},
        {"B", -1, 1, 1, QStringLiteral("Solo testo")},
        {"E", -1, 1, 1, QStringLiteral("Forte")},
        {"C", -1, 1, 0, QStringLiteral("invariato")},
        {"Manca", -1, 1, 0, QStringLiteral("invariato")},
    };
    for (const Case& c : cases) {
        DByteBuffer rich = richOf(QStringLiteral("invariato"));
        QString plain = QStringLiteral("invariato");
        EXPECT_EQ(DXMLGetRTFValue(root, c.name, rich, 0, plain, c.max, c.whole), c.result)
            << c.name;
        EXPECT_EQ(plain, c.plain) << c.name;
        if (c.result) {
            EXPECT_TRUE(ScribaGetCheckRtf(rich)) << c.name;
        }
    }
}

TEST(Xml, CompressedOnRequest)
{
    Xml xml;
    const QString longText = QString(QStringLiteral("Calcestruzzo per fondazioni. ")).repeated(40);
    DXMLSetRTFValue(xml.root, "D", richOf(longText), 0);
    DByteBuffer rich;
    ASSERT_EQ(DXMLGetRTFValue(xml.root, "D", rich, 1), 1);
    EXPECT_TRUE(rich.IsCompressed());
    EXPECT_EQ(plainOf(rich), longText);
}

TEST(Xml, LanguageFormsKeepEachLanguageInItsElement)
{
    const QString text = QStringLiteral("Muratura in mattoni\n{lingua: Inglese}\nBrick masonry\n"
                                        "{fine lingua}\n{lingua: Tedesco}\nZiegelmauerwerk\n"
                                        "{fine lingua}");
    Xml xml;
    DXMLSetRTFLanguageValue(xml.root, "Descrizione", richOf(text), 0, QStringLiteral("Standard"));

    const DXMLNodePtr element = DXMLSelectSingle(xml.root, "Descrizione");
    QString common;
    ASSERT_EQ(DXMLGetAttrib(element, "Lingua", common), 1);
    EXPECT_EQ(common, QStringLiteral("Standard"));
    const QList<DXMLNodePtr> languages = DXMLSelect(element, "Lingua");
    ASSERT_EQ(languages.size(), 3);
    const QString expected[][2]
        = {{QStringLiteral("Standard"), QStringLiteral("Muratura in mattoni")},
            {QStringLiteral("Inglese"), QStringLiteral("Brick masonry")},
            {QStringLiteral("Tedesco"), QStringLiteral("Ziegelmauerwerk")}};
    for (int i = 0; i < 3; ++i) {
        QString name;
        DXMLGetAttrib(languages[i], "Nome", name);
        EXPECT_EQ(name, expected[i][0]);
        DByteBuffer part;
        ASSERT_EQ(DXMLGetRTFValue(languages[i], part, 0), 1);
        EXPECT_EQ(plainOf(part), expected[i][1]);
    }

    DByteBuffer rich;
    QString plain;
    ASSERT_EQ(DXMLGetRTFLanguageValue(xml.root, "Descrizione", rich, 0, plain, -1, 1), 1);
    EXPECT_EQ(plain, QStringLiteral("Muratura in mattoni"));
    QString whole = plainOf(rich);
    EXPECT_EQ(whole, QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));

    // An element of the plain form reads as well.
    Xml plainForm;
    DXMLSetRTFValue(plainForm.root, "D", richOf(QStringLiteral("Solo italiano")), 0);
    ASSERT_EQ(DXMLGetRTFLanguageValue(plainForm.root, "D", rich, 0), 1);
    EXPECT_EQ(plainOf(rich), QStringLiteral("Solo italiano"));
}

TEST(Xml, CountOfLanguages)
{
    ScribaDocument document;
    document.Load(
        QStringLiteral("Testo\n{lingua: Inglese}\nText\n{fine lingua}\n"
                       "{Lingua:inglese}\nMore\n{fine lingua}\n{lingua: Francese}\nTexte\n"
                       "{fine lingua}"),
        -1);
    QStringList languages;
    EXPECT_EQ(RtfCountLingue(document, languages), 2);
    EXPECT_EQ(languages,
        (QStringList {QStringLiteral("Inglese"), QStringLiteral("Francese"), QString()}));

    document.Load(QStringLiteral("Nessuna lingua"), -1);
    EXPECT_EQ(RtfCountLingue(document, languages), 0);
    EXPECT_EQ(languages, QStringList {QString()});
}

// Tables inside a language section, next to its markers, and as its whole content
// go with their text into the language elements, and back.
TEST(Xml, LanguageFormsKeepTables)
{
    const QString ab = QStringLiteral(R"(\trowd\cellx1000\cellx2000 a\cell b\cell\row\pard )");
    const QString c = QStringLiteral(R"(\trowd\cellx1000 c\cell\row\pard )");
    const QString open = QStringLiteral(R"(\{lingua: Inglese\}\par )");
    const QString close = QStringLiteral(R"(\{fine lingua\})");
    const struct
    {
        QString body;
        const char* common;
        const char* english;
        const char* whole;
    } cases[] = {
        {"Comune\\par " + open + ab + "Text\\par " + close + "\\par fine", "Comune\r\nfine",
            "a\tb\r\nText", "Comune\r\nfine\r\n{lingua: Inglese}\r\na\tb\r\nText\r\n{fine lingua}"},
        {"Comune\\par " + open + "Text\\par " + close + "\\par" + c + "fine", "Comune\r\nc\r\nfine",
            "Text", "Comune\r\nc\r\nfine\r\n{lingua: Inglese}\r\nText\r\n{fine lingua}"},
        {open + ab + close + "\\par Comune", "Comune", "a\tb",
            "Comune\r\n{lingua: Inglese}\r\na\tb\r\n{fine lingua}"},
        {c + open + "Text\\par " + ab + close, "c", "Text\r\na\tb",
            "c\r\n{lingua: Inglese}\r\nText\r\na\tb\r\n{fine lingua}"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.body.toStdString());
        ScribaDocument document;
        ASSERT_TRUE(document.SetRtf(("{\\rtf1 " + k.body + "}").toLatin1()));
        DByteBuffer buffer;
        document.Save(buffer);
        Xml xml;
        DXMLSetRTFLanguageValue(xml.root, "D", buffer, 0, QStringLiteral("Standard"));
        const QList<DXMLNodePtr> languages = DXMLSelect(DXMLSelectSingle(xml.root, "D"), "Lingua");
        ASSERT_EQ(languages.size(), 2);
        DByteBuffer part;
        ASSERT_EQ(DXMLGetRTFValue(languages[0], part, 0), 1);
        EXPECT_EQ(plainOf(part), QString::fromUtf8(k.common));
        ASSERT_EQ(DXMLGetRTFValue(languages[1], part, 0), 1);
        EXPECT_EQ(plainOf(part), QString::fromUtf8(k.english));
        DByteBuffer back;
        ASSERT_EQ(DXMLGetRTFLanguageValue(xml.root, "D", back, 0), 1);
        EXPECT_EQ(plainOf(back), QString::fromUtf8(k.whole));
    }
}

} // namespace
