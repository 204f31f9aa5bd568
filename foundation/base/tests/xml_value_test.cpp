#include <kernix/DByteBuffer.h>
#include <kernix/DDate.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <typeinfo>

namespace {

// A fresh element, and its text as the document holds it.
struct Element
{
    Element()
        : document(DXMLCreate())
        , node(DXMLCreate(document, "E"))
    {
    }

    QString Raw() const { return DXMLSelectSingle(node, "text()").GetNodeText(); }
    QString Attribute(const char* name) const
    {
        QVariant value;
        DXMLGetAttrib(node, name, value);
        return value.toString();
    }
    QString Saved() const
    {
        QString text;
        DXMLSave(document, text);
        return text;
    }

    DXMLDocumentPtr document;
    DXMLNodePtr node;
};

template <typename T> T ReadText(const QString& raw)
{
    Element e;
    DXMLSetValue(e.node, QVariant(raw));
    T value {};
    EXPECT_EQ(DXMLGetValue(e.node, value), 1) << qPrintable(raw);
    return value;
}

} // namespace

TEST(XmlValue, TextEscaping)
{
    struct Case
    {
        QString text;
        const char* element;
        const char* attribute;
    };
    const Case cases[] = {
        {QStringLiteral("A&B<C"), "A&amp;B&lt;C", "A&amp;B&lt;C"},
        {QStringLiteral("x>\"y\""), "x&gt;\"y\"", "x&gt;&quot;y&quot;"},
        {QStringLiteral("Muro & solaio è"), "Muro &amp; solaio &#232;", "Muro &amp; solaio &#232;"},
        {QStringLiteral("a\x01"
                        "b\r\n\t~\x7f"),
            "a&#1;b\r\n\t~\x7f", "a&#1;b\r\n\t~\x7f"},
        {QStringLiteral("€ ÿ"), "&#128; &#255;", "&#128; &#255;"},
        {QStringLiteral("ω"), "ω", "ω"},
        {QString(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DXMLEscape(c.text, false), QString::fromUtf8(c.element)) << qPrintable(c.text);
        EXPECT_EQ(DXMLEscape(c.text, true), QString::fromUtf8(c.attribute)) << qPrintable(c.text);
        EXPECT_EQ(DXMLUnescape(DXMLEscape(c.text, true)), c.text);

        Element e;
        DXMLSetValue(e.node, c.text);
        DXMLSetAttrib(e.node, "a", c.text);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(e.Raw(), QString::fromUtf8(c.element));
        }
        EXPECT_EQ(e.Attribute("a"), QString::fromUtf8(c.attribute));
        QString back;
        EXPECT_EQ(DXMLGetValue(e.node, back), 1);
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(DXMLGetAttrib(e.node, "a", back), 1);
        EXPECT_EQ(back, c.text);
    }
    // A text ends at its first zero, as a narrow text does.
    EXPECT_EQ(DXMLEscape(QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), false),
        QStringLiteral("ab"));
}

TEST(XmlValue, TextUnescaping)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&AMP;&Quot;&lT;&gt;", "&\"<>"},
        {"&#1;&#0001;&#232;", "\x01\x01è"},
        {"&#0;&#256;&#;&#12", "&#0;&#256;&#;&#12"},
        {"&#x41;&apos;&amp", "&#x41;&apos;&amp"},
        {"a & b &", "a & b &"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DXMLUnescape(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(XmlValue, TwoValuesOnOneElement)
{
    Element e;
    DXMLSetValue(e.node, "uno");
    DXMLSetValue(e.node, "due");
    QString value;
    EXPECT_EQ(DXMLGetValue(e.node, value), 1);
    EXPECT_EQ(value, QStringLiteral("uno"));
    EXPECT_EQ(e.Saved(), QStringLiteral("<E>unodue</E>\r\n"));
    EXPECT_EQ(DXMLGetValue(DXMLOpenText(e.Saved()), "E", value), 1);
    EXPECT_EQ(value, QStringLiteral("unodue"));

    // Each named setter makes a new child.
    DXMLSetValue(e.node, "N", 1L);
    DXMLSetValue(e.node, "N", 2L);
    EXPECT_EQ(DXMLCount(e.node, "N"), 2);
    long number = 0;
    EXPECT_EQ(DXMLGetValue(e.node, "N[2]", number), 1);
    EXPECT_EQ(number, 2);
}

TEST(XmlValue, MissingValues)
{
    DXMLDocumentPtr document = DXMLOpenText(QStringLiteral("<R><E><F/></E><W> <F/></W></R>"));
    DXMLNodePtr element = DXMLSelectSingle(document, "R/E");
    long number = 7;
    QString text = QStringLiteral("x");
    QRect rect(1, 1, 1, 1);
    QDateTime date = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_EQ(DXMLGetValue(element, number), 0);
    EXPECT_EQ(DXMLGetValue(element, text), 0);
    EXPECT_EQ(DXMLGetValue(element, rect), 0);
    EXPECT_EQ(DXMLGetValue(element, date), 0);
    EXPECT_EQ(DXMLGetValue(document, "R/Z", number), 0);
    EXPECT_EQ(DXMLGetAttrib(element, "z", text), 0);
    EXPECT_EQ(DXMLGetValue(DXMLNodePtr(), text), 0);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(text, QStringLiteral("x"));
    EXPECT_EQ(rect, QRect(1, 1, 1, 1));
    EXPECT_EQ(date, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

    QVariant variant(5);
    EXPECT_EQ(DXMLGetValue(element, variant), 0);
    EXPECT_FALSE(variant.isValid());
    long id = 9;
    EXPECT_EQ(DXMLGetIDValue(element, id, "art"), 0);
    EXPECT_EQ(id, 0);

    // White space kept by the parser is a value.
    EXPECT_EQ(DXMLGetValue(document, "R/W", text), 1);
    EXPECT_EQ(text, QStringLiteral(" "));

    // Setters on a document or an empty handle write nothing.
    DXMLSetValue(document, "x");
    DXMLSetAttrib(document, "a", 1);
    DXMLSetValue(DXMLNodePtr(), "x");
    DXMLSetValue(DXMLNodePtr(document), "Nome", 1);
    QString saved;
    DXMLSave(document, saved);
    EXPECT_EQ(saved, QStringLiteral("<R><E><F/></E><W> <F/></W></R>\r\n"));
    EXPECT_THROW(DXMLSetAttrib(element, "1a", 1), DXMLDomException);
}

TEST(XmlValue, Numbers)
{
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},
        {0.5, "0.5"},
        {1234.75, "1234.75"},
        {1e15, "1E+15"},
        {1e-5, "1E-05"},
        {-2.25, "-2.25"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {100000000000000.0, "100000000000000"},
        {0, "0"},
    };
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    for (const auto& [value, text] : doubles) {
        Element e;
        DXMLSetValue(e.node, value);
        EXPECT_EQ(e.Raw(), QString::fromLatin1(text));
        double back = 0;
        EXPECT_EQ(DXMLGetValue(e.node, back), 1);
        EXPECT_EQ(back, QString::fromLatin1(text).toDouble());
    }
    EXPECT_EQ(ReadText<double>(QStringLiteral(" 1.5 ")), 1.5);
    EXPECT_EQ(ReadText<double>(QStringLiteral("-1e3")), -1000);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    Element e;
    DXMLSetValue(e.node, "L", -42L);
    DXMLSetValue(e.node, "U", 4000000000UL);
    DXMLSetValue(e.node, "I", 7);
    DXMLSetValue(e.node, "S", short(-3));
    DXMLSetValue(e.node, "C", static_cast<unsigned char>(200));
    DXMLSetValue(e.node, "B", true);
    DXMLSetValue(e.node, "F", false);
    EXPECT_EQ(e.Saved(),
        QStringLiteral("<E><L>-42</L><U>4000000000</U><I>7</I><S>-3</S><C>200</C>"
                       "<B>true</B><F>false</F></E>\r\n"));
    unsigned long u = 0;
    unsigned char c = 0;
    bool b = false;
    EXPECT_EQ(DXMLGetValue(e.node, "U", u), 1);
    EXPECT_EQ(u, 4000000000UL);
    EXPECT_EQ(DXMLGetValue(e.node, "C", c), 1);
    EXPECT_EQ(c, 200);
    EXPECT_EQ(DXMLGetValue(e.node, "B", b), 1);
    EXPECT_TRUE(b);

    EXPECT_EQ(ReadText<int>(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(ReadText<int>(QStringLiteral("2.5")), 2);
    EXPECT_EQ(ReadText<int>(QStringLiteral("3.5")), 4);
    EXPECT_EQ(ReadText<short>(QStringLiteral("-32768")), -32768);
    for (const char* text : {"True", "TRUE", "-1", "2", "vero"})
        EXPECT_TRUE(ReadText<bool>(QString::fromLatin1(text))) << text;
    for (const char* text : {"false", "False", "0", "Falso"})
        EXPECT_FALSE(ReadText<bool>(QString::fromLatin1(text))) << text;

    struct Failure
    {
        const char* text;
        unsigned long code;
    };
    const Failure failures[] = {
        {"abc", DXMLDomException::codeTypeMismatch},
        {"", DXMLDomException::codeTypeMismatch},
        {"1,5", DXMLDomException::codeTypeMismatch},
        {"inf", DXMLDomException::codeTypeMismatch},
        {"256", DXMLDomException::codeOverflow},
        {"-1", DXMLDomException::codeOverflow},
    };
    for (const Failure& f : failures) {
        Element bad;
        DXMLSetValue(bad.node, QVariant(QString::fromLatin1(f.text)));
        unsigned char value = 9;
        try {
            DXMLGetValue(bad.node, value);
            ADD_FAILURE() << f.text;
        } catch (const DXMLDomException& error) {
            EXPECT_EQ(error.GetCode(), f.code) << f.text;
        }
        EXPECT_EQ(value, 9);
    }
    Element big;
    DXMLSetValue(big.node, QVariant(QStringLiteral("1e999")));
    double d = 0;
    EXPECT_THROW(DXMLGetValue(big.node, d), DXMLDomException);
}

TEST(XmlValue, GuidsRectanglesSizesAndColours)
{
    Element e;
    const QUuid guid = QUuid::createUuid();
    DXMLSetValue(e.node, "G", guid);
    QString text;
    DXMLGetValue(e.node, "G", text);
    EXPECT_EQ(text.size(), 38);
    EXPECT_EQ(text, guid.toString(QUuid::WithBraces).toUpper());
    QUuid back;
    EXPECT_EQ(DXMLGetValue(e.node, "G", back), 1);
    EXPECT_EQ(back, guid);
    DXMLSetValue(e.node, "BadG", "{1234-}");
    EXPECT_EQ(DXMLGetValue(e.node, "BadG", back), 0);
    EXPECT_TRUE(back.isNull());

    DXMLSetValue(e.node, "R", QRect(1, 2, 29, 38));
    DXMLSetValue(e.node, "N", QRect(-5, -6, 10, 10));
    DXMLSetValue(e.node, "S", QSize(210, 297));
    DXMLSetColorValue(e.node, "C1", 0xFFFFFFFFUL);
    DXMLSetColorValue(e.node, "C2", 0x00FF8000UL);
    DXMLSetColorValue(e.node, "C3", 0x12FF8000UL);
    EXPECT_EQ(e.Saved(),
        QStringLiteral("<E><G>") + guid.toString(QUuid::WithBraces).toUpper()
            + QStringLiteral("</G><BadG>{1234-}</BadG><R>1;2;30;40</R><N>-5;-6;5;4</N>"
                             "<S>210;297</S><C1>Default</C1><C2>0;128;255</C2>"
                             "<C3>0;128;255</C3></E>\r\n"));

    struct Case
    {
        const char* text;
        int ok;
        QRect rect;
    };
    const Case rects[] = {
        {"1;2;30;40", 1, QRect(1, 2, 29, 38)},
        {"  1 ;\t2 ; 30 ;40  ", 1, QRect(1, 2, 29, 38)},
        {"-5;-6;5;4", 1, QRect(-5, -6, 10, 10)},
        {"1;2;30", 0, QRect()},
        {"1;2;30;40;5", 0, QRect()},
        {"1;2;;40", 0, QRect()},
        {"1,2,30,40", 0, QRect()},
        {"+1;2;30;40", 0, QRect()},
        {"", 0, QRect()},
    };
    for (const Case& c : rects) {
        Element r;
        DXMLSetValue(r.node, QString::fromLatin1(c.text));
        QRect rect(7, 7, 7, 7);
        EXPECT_EQ(DXMLGetValue(r.node, rect), c.ok) << c.text;
        EXPECT_EQ(rect, c.ok ? c.rect : QRect(7, 7, 7, 7)) << c.text;
    }
    QSize size;
    EXPECT_EQ(DXMLGetValue(e.node, "S", size), 1);
    EXPECT_EQ(size, QSize(210, 297));

    const std::pair<const char*, unsigned long> colours[] = {
        {"Default", 0xFFFFFFFFUL},
        {"DEFAULT", 0xFFFFFFFFUL},
        {"default", 0xFFFFFFFFUL},
        {"300;0;0", 0x000000FFUL},
        {"0;128;255", 0x00FF8000UL},
        {" 1 ; 2 ; 3 ", 0x00030201UL},
        {"-4;0;0", 0UL},
    };
    for (const auto& [text, colour] : colours) {
        Element c;
        DXMLSetValue(c.node, QString::fromLatin1(text));
        DXMLSetAttrib(c.node, "c", QString::fromLatin1(text));
        unsigned long value = 1;
        EXPECT_EQ(DXMLGetColorValue(c.node, value), 1) << text;
        EXPECT_EQ(value, colour) << text;
        value = 1;
        EXPECT_EQ(DXMLGetColorAttrib(c.node, "c", value), 1) << text;
        EXPECT_EQ(value, colour) << text;
    }
    unsigned long colour = 1;
    EXPECT_EQ(DXMLGetColorValue(e.node, "R", colour), 0);
    EXPECT_EQ(colour, 1UL);
}

TEST(XmlValue, Dates)
{
    const std::pair<QDateTime, const char*> dates[] = {
        {QDateTime(QDate(2008, 5, 12), QTime(0, 0)), "2008-05-12"},
        {QDateTime(QDate(1899, 12, 30), QTime(10, 30)), "10:30:00"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "1899-12-30"},
        {QDateTime(QDate(2008, 5, 12), QTime(10, 30)), "2008-05-12T10:30:00"},
        {QDateTime(QDate(2008, 5, 12), QTime(23, 59, 59, 600)), "2008-05-13"},
        {QDateTime(QDate(99, 1, 1), QTime(0, 0)), ""},
    };
    for (const auto& [date, text] : dates) {
        Element e;
        DXMLSetValue(e.node, date);
        DXMLSetAttrib(e.node, "d", date);
        EXPECT_EQ(DXMLSelectSingle(e.node, "text()").GetNodeText(), QString::fromLatin1(text));
        EXPECT_EQ(e.Attribute("d"), QString::fromLatin1(text));
    }

    const std::pair<const char*, QDateTime> texts[] = {
        {"2008-05-12", DDateTimeMake(QDate(2008, 5, 12), QTime(0, 0))},
        {"10:30:00", DDateTimeMake(QDate(1899, 12, 30), QTime(10, 30))},
        {"2008-05-12T10:30:00", DDateTimeMake(QDate(2008, 5, 12), QTime(10, 30))},
        {" 2008-05-12 10:30 ", DDateTimeMake(QDate(2008, 5, 12), QTime(10, 30))},
        {"5/12/2008 10:30 PM", DDateTimeMake(QDate(2008, 5, 12), QTime(22, 30))},
        {"   ", QDateTime()},
    };
    for (const auto& [text, date] : texts)
        EXPECT_EQ(ReadText<QDateTime>(QString::fromLatin1(text)), date) << text;
    for (const char* text : {"ieri", "2008-13-01", "2008-05-12X", "25:00", "2008-05-12 10:30 XM"}) {
        Element e;
        DXMLSetValue(e.node, QString::fromLatin1(text));
        QDateTime date;
        EXPECT_THROW(DXMLGetValue(e.node, date), DXMLDomException) << text;
    }

    // A null date reads back as null in the same document, and as nothing after a
    // round trip through the text.
    Element e;
    DXMLSetValue(e.node, "D", QDateTime());
    QDateTime date = QDateTime::currentDateTime();
    EXPECT_EQ(DXMLGetValue(e.node, "D", date), 1);
    EXPECT_TRUE(date.isNull());
    date = QDateTime::currentDateTime();
    EXPECT_EQ(DXMLGetValue(DXMLOpenText(e.Saved()), "E/D", date), 0);
    EXPECT_FALSE(date.isNull());
}

TEST(XmlValue, IdentifiersAndHashes)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        int ok;
        long id;
    };
    const Case cases[] = {
        {"art0042", "art", 1, 42},
        {"42", nullptr, 1, 42},
        {"art42", nullptr, 0, 0},
        {"cat12", "cat", 1, 12},
        {"Cat12", "cat", 1, 12},
        {"cat12a", "cat", 0, 0},
        {"cat", "cat", 1, 0},
        {"ca", "cat", 0, 0},
        {"", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        Element e;
        DXMLSetValue(e.node, QString::fromLatin1(c.text));
        DXMLSetAttrib(e.node, "id", QString::fromLatin1(c.text));
        long id = 99;
        EXPECT_EQ(DXMLGetIDValue(e.node, id, c.prefix), c.ok) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
        id = 99;
        EXPECT_EQ(DXMLGetIDAttrib(e.node, "id", id, c.prefix), c.ok) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
    }

    Element e;
    DXMLSetIDValue(e.node, "A", 42, "art");
    DXMLSetIDValue(e.node, "B", -7, nullptr);
    DXMLSetIDAttrib(e.node, "id", 5, "v&");
    EXPECT_EQ(e.Saved(), QStringLiteral("<E id=\"v&amp;amp;5\"><A>art42</A><B>-7</B></E>\r\n"));

    const std::pair<const char*, long> hashes[] = {
        {"a", 177670},
        {"è", 5381L * 33 + 232},
        {"Muro portante in laterizio", 0},
    };
    for (const auto& [text, expected] : hashes) {
        Element h;
        DXMLSetValue(h.node, QString::fromUtf8(text));
        long hash = 0;
        EXPECT_EQ(DXMLGetIDValueHash(h.node, hash), 1);
        if (expected) {
            EXPECT_EQ(hash, expected);
        }
        // The hash wraps in 32 bits and is kept signed.
        EXPECT_GE(hash, long(INT32_MIN));
        EXPECT_LE(hash, long(INT32_MAX));
    }
    Element empty;
    DXMLSetValue(empty.node, QString());
    long hash = 5;
    EXPECT_EQ(DXMLGetIDValueHash(empty.node, hash), 0);
    EXPECT_EQ(hash, 0);
}

TEST(XmlValue, ByteBuffersVariantsAndFormats)
{
    Element e;
    DByteBuffer bytes;
    bytes.SetData("\x0a\xff", 2);
    DXMLSetValue(e.node, "H", bytes);
    DXMLSetAttrib(e.node, "h", bytes);
    DXMLSetValue(e.node, "V", QVariant(QStringLiteral("a&b")));
    DXMLSetValue(e.node, "W", QVariant(2.5));
    DXMLSetValueFormat(e.node, "F", "%s-%03d-%.2f", "è&", 7, 1.5);
    EXPECT_EQ(e.Saved(),
        QStringLiteral("<E h=\"0aff\"><H>0aff</H><V>a&amp;b</V><W>2.5</W>"
                       "<F>&amp;#232;&amp;amp;-007-1.50</F></E>\r\n"));

    Element upper;
    DXMLSetValue(upper.node, "0AFF");
    DByteBuffer back;
    EXPECT_EQ(DXMLGetValue(upper.node, back), 1);
    EXPECT_EQ(back.ToByteArray(), QByteArray("\x0a\xff", 2));
    EXPECT_EQ(DXMLGetAttrib(e.node, "h", back), 1);
    EXPECT_EQ(back.ToByteArray(), QByteArray("\x0a\xff", 2));

    QVariant raw;
    EXPECT_EQ(DXMLGetValue(e.node, "V", raw), 1);
    EXPECT_EQ(raw, QVariant(QStringLiteral("a&b")));
    EXPECT_EQ(DXMLIsNullValue(QVariant()), 1);
    EXPECT_EQ(DXMLIsNullValue(QVariant(QMetaType(QMetaType::QString))), 1);
    EXPECT_EQ(DXMLIsNullValue(raw), 0);

    // Attributes are replaced, and read through a path as well.
    DXMLSetAttrib(e.node, "h", 1L);
    DXMLSetAttrib(e.node, "h", 2L);
    long number = 0;
    EXPECT_EQ(DXMLGetAttrib(e.node, "h", number), 1);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(DXMLGetValue(e.node, "@h", number), 1);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(DXMLCount(e.node, "@*"), 1);
}

TEST(XmlException, MessageInABuffer)
{
    try {
        DXMLThrowException(QStringLiteral("abc"));
    } catch (const DException& e) {
        const auto* xml = dynamic_cast<const DXMLException*>(&e);
        ASSERT_NE(xml, nullptr);
        EXPECT_STREQ(typeid(e).name() + std::strlen(typeid(e).name()) - 13, "DXMLException");
        char buffer[100];
        std::memset(buffer, 'x', sizeof buffer);
        unsigned help = 77;
        EXPECT_EQ(xml->GetErrorMessage(buffer, sizeof buffer, &help), 1);
        EXPECT_STREQ(buffer, "XML: abc");
        EXPECT_EQ(help, 77u);
        char small[6];
        std::memset(small, 'x', sizeof small);
        EXPECT_EQ(xml->GetErrorMessage(small, sizeof small), 1);
        EXPECT_STREQ(small, "XML:");
        EXPECT_EQ(small[5], '\0');
        char one[1] = {'x'};
        EXPECT_EQ(xml->GetErrorMessage(one, 1), 1);
        EXPECT_EQ(one[0], '\0');
        EXPECT_STREQ(e.what(), "XML: abc");
        return;
    }
    FAIL() << "not caught";
}

TEST(XmlException, DomFailuresNameTheirCode)
{
    const DXMLDomException e(DXMLDomException::codeTypeMismatch, QStringLiteral("dettaglio"));
    EXPECT_EQ(e.GetErrorMessage(),
        QStringLiteral("Errore nel documento XML (codice 0x80020005): dettaglio"));
}
