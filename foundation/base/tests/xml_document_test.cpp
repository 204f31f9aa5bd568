#include <kernix/DByteBuffer.h>
#include <kernix/DState.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString SavedText(const DXMLDocumentPtr& document)
{
    QString text;
    DXMLSave(document, text);
    return text;
}

class XmlFiles : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

} // namespace

TEST_F(XmlFiles, SavedFileHasDeclarationRootAndLineEnds)
{
    DXMLDocumentPtr document = DXMLCreate();
    DXMLCreateEncodingHeader(document);
    DXMLNodePtr print = DXMLCreate(document, "Print");
    DXMLSetAttrib(print, "id", 5L);
    DXMLSave(document, Path("print.xml"), QString());
    EXPECT_EQ(ReadAll(Path("print.xml")), QByteArray(kDeclaration) + "<Print id=\"5\"/>\r\n");
}

TEST_F(XmlFiles, SavedFileEscapesTextsTwice)
{
    DXMLDocumentPtr document = DXMLCreate();
    DXMLCreateEncodingHeader(document);
    DXMLNodePtr root = DXMLCreate(document, "Voce");
    DXMLSetAttrib(root, "Titolo", QStringLiteral("Piè pagina \"A\""));
    DXMLSetValue(root, "Descrizione", QStringLiteral("Muro & solaio è"));
    DXMLSetValue(root, "Prezzo", 1234.75);
    DXMLSetValue(root, "Colore", QStringLiteral("<1>"));
    DXMLNodePtr empty = DXMLCreate(root, "Vuoto");
    DXMLSetAttrib(empty, "a", 1);
    DXMLSetAttrib(empty, "b", QStringLiteral("x"));
    DXMLSave(document, Path("voce.xml"), QString());
    EXPECT_EQ(ReadAll(Path("voce.xml")),
        QByteArray(kDeclaration)
            + "<Voce Titolo=\"Pi&amp;#232; pagina &amp;quot;A&amp;quot;\">"
              "<Descrizione>Muro &amp;amp; solaio &amp;#232;</Descrizione>"
              "<Prezzo>1234.75</Prezzo><Colore>&amp;lt;1&amp;gt;</Colore>"
              "<Vuoto a=\"1\" b=\"x\"/></Voce>\r\n");

    // Read back through both levels.
    DXMLDocumentPtr again = DXMLOpen(Path("voce.xml"));
    QString text;
    EXPECT_EQ(DXMLGetValue(again, "Voce/Descrizione", text), 1);
    EXPECT_EQ(text, QStringLiteral("Muro & solaio è"));
    EXPECT_EQ(DXMLGetAttrib(DXMLSelectSingle(again, "Voce"), "Titolo", text), 1);
    EXPECT_EQ(text, QStringLiteral("Piè pagina \"A\""));
    EXPECT_EQ(SavedText(again), QString::fromLatin1(ReadAll(Path("voce.xml"))));
}

TEST_F(XmlFiles, DocumentWithoutDeclarationAndOpenedDeclaration)
{
    DXMLDocumentPtr document = DXMLCreate();
    DXMLCreate(document, "A");
    EXPECT_EQ(SavedText(document), QStringLiteral("<A/>\r\n"));

    // A declaration read from a file is written back in the saved form.
    WriteAll(Path("latin.xml"),
        "<?xml version='1.0' encoding='ISO-8859-1'?>\n<!-- nota -->\n<A t=\"\xe8\"/>");
    DXMLDocumentPtr opened = DXMLOpen(Path("latin.xml"));
    EXPECT_EQ(SavedText(opened),
        QString::fromUtf8(kDeclaration) + QStringLiteral("<!-- nota -->\r\n<A t=\"è\"/>\r\n"));
}

TEST(XmlDocument, EmptySourcesGiveEmptyHandles)
{
    EXPECT_TRUE(DXMLOpenText(QString()).IsEmpty());
    EXPECT_TRUE(DXMLOpenText(QStringLiteral("")).IsEmpty());
    EXPECT_TRUE(DXMLOpen(DByteBuffer()).IsEmpty());
    DState state;
    EXPECT_TRUE(DXMLOpen(state).IsEmpty());

    // Functions given empty handles do nothing.
    DXMLDocumentPtr none;
    EXPECT_TRUE(DXMLCreate(none, "A").IsEmpty());
    EXPECT_EQ(DXMLCount(none, "*"), 0);
    EXPECT_TRUE(DXMLSelectSingle(none, "*").IsEmpty());
    DXMLRemove(none, "*");
    DXMLValidate(none, QStringLiteral("nothing.xsd"));
    DXMLConvert(none, QStringLiteral("nothing.xsl"));
    EXPECT_TRUE(none.IsEmpty());
    QString text = QStringLiteral("unchanged");
    DXMLSave(none, text);
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_THROW(DXMLRemove(DXMLNodePtr()), DXMLDomException);
    EXPECT_THROW(DXMLCreateEncodingHeader(none), DXMLDomException);
}

TEST(XmlDocument, OpenFailuresCarryTheirMessages)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("quarvel-missing/lavori.xml"));
    try {
        DXMLOpen(missing);
        FAIL() << "no exception";
    } catch (const DXMLException& e) {
        EXPECT_EQ(
            e.GetErrorMessage(), QStringLiteral("XML: errore nell'apertura del file ") + missing);
    }
    for (const char* text : {"<a>", "testo", "<a></b>", "<a/><b/>", "<?xml version='1.0'?>"}) {
        try {
            DXMLOpenText(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const DXMLException& e) {
            EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("XML: errore nell'apertura del testo"));
        }
    }
}

TEST(XmlDocument, ByteBufferAndStateRoundTrips)
{
    DXMLDocumentPtr document = DXMLCreate();
    DXMLCreateEncodingHeader(document);
    DXMLNodePtr root = DXMLCreate(document, "Stato");
    DXMLSetValue(root, "Nome", QStringLiteral("Colonna è"));
    // Raw texts go through unchanged, also outside code page 1252.
    DXMLSetValue(root, "Raw", QVariant(QStringLiteral("€ è ω")));
    const QString text = SavedText(document);

    DByteBuffer buffer;
    DXMLSave(document, buffer);
    const QByteArray expected = QByteArray(kDeclaration)
        + "<Stato><Nome>Colonna &amp;#232;</Nome><Raw>\x80 \xe8 &#969;</Raw></Stato>\r\n";
    EXPECT_EQ(buffer.GetSize(), unsigned(expected.size() + 1));
    EXPECT_EQ(buffer.ToByteArray(), expected + '\0');
    EXPECT_EQ(SavedText(DXMLOpen(buffer)), text);

    DState state;
    state.SetText(QStringLiteral("vecchio contenuto molto più lungo del nuovo .............."));
    DXMLSave(document, state);
    EXPECT_EQ(state.data(), expected + '\0');
    DXMLDocumentPtr again = DXMLOpen(state);
    QVariant raw;
    EXPECT_EQ(DXMLGetValue(again, "Stato/Raw", raw), 1);
    EXPECT_EQ(raw.toString(), QStringLiteral("€ è ω"));
    EXPECT_EQ(SavedText(again), text);
}

TEST(XmlDocument, CreateElements)
{
    DXMLDocumentPtr document = DXMLCreate();
    // A document passed as a plain node makes no element: the root has its own call.
    EXPECT_TRUE(DXMLCreate(DXMLNodePtr(document), "A").IsEmpty());
    DXMLNodePtr root = DXMLCreate(document, "A");
    ASSERT_FALSE(root.IsEmpty());
    EXPECT_EQ(root.GetNodeName(), QStringLiteral("A"));
    EXPECT_EQ(root.GetParentNode(), DXMLNodePtr(document));
    EXPECT_EQ(root.GetOwnerDocument(), DXMLNodePtr(document));
    EXPECT_THROW(DXMLCreate(document, "B"), DXMLDomException);
    EXPECT_THROW(DXMLCreate(root, "1abc"), DXMLDomException);
    EXPECT_THROW(DXMLCreate(root, "a b"), DXMLDomException);
    DXMLCreate(root, "B");
    DXMLCreate(root, "B");
    EXPECT_EQ(DXMLCount(root, "B"), 2);
    EXPECT_EQ(SavedText(document), QStringLiteral("<A><B/><B/></A>\r\n"));
}

TEST(XmlDocument, CountSelectAndRemove)
{
    DXMLDocumentPtr document
        = DXMLOpenText(QStringLiteral("<R><A n='1'><C/></A><B n='2'/>testo<A n='3'/><!--c--></R>"));
    DXMLNodePtr root = DXMLSelectSingle(document, "R");
    EXPECT_EQ(DXMLCount(document, "//A"), 2);
    EXPECT_EQ(DXMLCount(root, "Z"), 0);
    EXPECT_EQ(DXMLCount(root, "node()"), 5);
    EXPECT_THROW(DXMLCount(root, "A["), DXMLDomException);
    EXPECT_THROW(DXMLCount(root, "count(A)"), DXMLDomException);
    EXPECT_TRUE(DXMLSelectSingle(root, "Z").IsEmpty());
    EXPECT_EQ(DXMLSelectSingle(root, "@n"), DXMLNodePtr());
    EXPECT_EQ(DXMLSelectSingle(root, "A[2]/@n").GetNodeText(), QStringLiteral("3"));

    // A path that reaches a grandchild fails at it, after removing what came before.
    DXMLDocumentPtr other = DXMLOpenText(QStringLiteral("<R><A/><B><C/></B><D/></R>"));
    DXMLNodePtr otherRoot = DXMLSelectSingle(other, "R");
    EXPECT_THROW(DXMLRemove(otherRoot, "//*[not(self::R)]"), DXMLDomException);
    EXPECT_EQ(SavedText(other), QStringLiteral("<R><D/></R>\r\n"));

    // Removed nodes stay usable through their handles.
    DXMLNodePtr first = DXMLSelectSingle(root, "A");
    DXMLRemove(root, "*");
    EXPECT_EQ(DXMLCount(root, "*"), 0);
    EXPECT_EQ(SavedText(document), QStringLiteral("<R>testo<!--c--></R>\r\n"));
    EXPECT_EQ(DXMLCount(first, "C"), 1);
    EXPECT_TRUE(first.GetParentNode().IsEmpty());
    DXMLRemove(first); // no parent: nothing
    DXMLCreate(first, "D");
    EXPECT_EQ(DXMLCount(first, "*"), 2);

    DXMLRemove(root);
    EXPECT_EQ(SavedText(document), QString());
}

TEST(XmlDocument, PathValuesAreBoundNotPasted)
{
    DXMLDocumentPtr document = DXMLCreate();
    DXMLNodePtr root = DXMLCreate(document, "Elenco");
    const QString tricky = QStringLiteral("a' or '1'='1\" ]");
    for (const QString& code : {QStringLiteral("uno"), tricky}) {
        DXMLNodePtr item = DXMLCreate(root, "Voce");
        DXMLSetAttrib(item, "Codice", code);
        DXMLSetValue(item, "Prezzo", 2.5);
    }
    // Attribute texts are held escaped, so the value bound is the escaped text.
    const QString stored = DXMLEscape(tricky, true);
    DXMLNodePtr found
        = DXMLSelectSingle(root, "Voce[@Codice = $codice]", {{QStringLiteral("codice"), stored}});
    ASSERT_FALSE(found.IsEmpty());
    EXPECT_EQ(DXMLCount(root, "Voce[@Codice = $codice]", {{QStringLiteral("codice"), stored}}), 1);
    EXPECT_EQ(DXMLCount(root, "Voce[@Codice = $codice]", {{QStringLiteral("codice"), tricky}}), 0);
    EXPECT_EQ(DXMLCount(root, "Voce[Prezzo > $limite]", {{QStringLiteral("limite"), 2}}), 2);
    EXPECT_EQ(DXMLCount(root, "Voce[$tutte]", {{QStringLiteral("tutte"), false}}), 0);
    EXPECT_THROW(DXMLCount(root, "Voce[@Codice = $ignota]"), DXMLDomException);
    DXMLVariables variables;
    variables.Set(QStringLiteral("c"), QStringLiteral("uno")).Set(QStringLiteral("c"), stored);
    const QList<DXMLNodePtr> list = DXMLSelect(root, "Voce[@Codice = $c]", variables);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0], found);
}

TEST(XmlDocument, OutsideDocumentsExpandNoEntities)
{
    const QString laughs = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
        "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
        "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
        "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
        "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
        "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
        "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">"
        "]><lolz>&lol9;</lolz>");
    try {
        DXMLDocumentPtr document = DXMLOpenText(laughs);
        QString value;
        EXPECT_EQ(DXMLGetValue(document, "lolz", value), 0);
        EXPECT_LT(SavedText(document).size(), laughs.size() * 2);
    } catch (const DXMLException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("XML: errore nell'apertura del testo"));
    }

    // An outside entity is neither read from a file nor fetched.
    QTemporaryDir dir;
    WriteAll(dir.filePath(QStringLiteral("secret.txt")), "segreto");
    const QString external = QStringLiteral("<!DOCTYPE a [<!ENTITY s SYSTEM \"")
        + QUrl::fromLocalFile(dir.filePath(QStringLiteral("secret.txt"))).toString()
        + QStringLiteral("\"><!ENTITY n SYSTEM \"http://127.0.0.1:9/x\">]><a>&s;&n;</a>");
    DXMLDocumentPtr document = DXMLOpenText(external);
    EXPECT_FALSE(SavedText(document).contains(QStringLiteral("segreto")));
    QString value;
    EXPECT_EQ(DXMLGetValue(document, "a", value), 0);
}

namespace {

// A listening socket on the loopback that records whether anyone connected.
class Listener
{
public:
    Listener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_socket, 16) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~Listener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int Port() const { return m_port; }
    QString Url(const char* file) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(QString::fromUtf8(file));
    }
    bool Connected() const
    {
        pollfd wait {m_socket, POLLIN, 0};
        return ::poll(&wait, 1, 50) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace

TEST_F(XmlFiles, NothingReachesTheNetwork)
{
    Listener listener;
    ASSERT_NE(listener.Port(), 0);
    const QString document = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"")
        + listener.Url("r.dtd") + QStringLiteral("\" [<!ENTITY % p SYSTEM \"")
        + listener.Url("p.ent") + QStringLiteral("\"> %p; <!ENTITY n SYSTEM \"")
        + listener.Url("n.ent")
        + QStringLiteral("\">]><r xmlns:xi=\"http://www.w3.org/2001/XInclude\">&n;"
                         "<xi:include href=\"")
        + listener.Url("x.xml") + QStringLiteral("\"/></r>");
    try {
        DXMLOpenText(document);
    } catch (const DException&) {
    }
    WriteAll(Path("remote.xml"), document.toUtf8());
    try {
        DXMLOpen(Path("remote.xml"));
    } catch (const DException&) {
    }
    try {
        DXMLOpen(listener.Url("diretto.xml"));
    } catch (const DException&) {
    }

    const QString schema
        = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                         "<xs:include schemaLocation=\"")
        + listener.Url("altro.xsd") + QStringLiteral("\"/><xs:element name=\"r\"/></xs:schema>");
    WriteAll(Path("remote.xsd"), schema.toUtf8());
    DXMLDocumentPtr small = DXMLOpenText(QStringLiteral("<r/>"));
    try {
        DXMLValidate(small, Path("remote.xsd"));
    } catch (const DException&) {
    }

    const QString sheet
        = QStringLiteral(
              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
              "<xsl:import href=\"")
        + listener.Url("base.xsl")
        + QStringLiteral("\"/><xsl:template match=\"/\"><xsl:copy-of select=\"document('")
        + listener.Url("d.xml") + QStringLiteral("')\"/></xsl:template></xsl:stylesheet>");
    WriteAll(Path("remote.xsl"), sheet.toUtf8());
    try {
        DXMLSave(small, Path("out.txt"), Path("remote.xsl"));
    } catch (const DException&) {
    }
    EXPECT_FALSE(listener.Connected());
}
