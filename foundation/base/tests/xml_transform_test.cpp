#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const char* const kSchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="Archivio">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="Voce" maxOccurs="unbounded">
          <xs:complexType>
            <xs:attribute name="Codice" type="xs:string" use="required"/>
            <xs:attribute name="Prezzo" type="xs:double"/>
            <xs:attribute name="Attiva" type="xs:boolean"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

class XmlTransform : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { DXMLSetSchemaFolder(QString()); }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QString Write(const char* name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }

    QByteArray Read(const char* name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static DXMLDocumentPtr Archive(bool valid)
    {
        DXMLDocumentPtr document = DXMLCreate();
        DXMLCreateEncodingHeader(document);
        DXMLNodePtr root = DXMLCreate(document, "Archivio");
        DXMLNodePtr item = DXMLCreate(root, "Voce");
        DXMLSetAttrib(item, "Codice", QStringLiteral("A.01 è"));
        DXMLSetAttrib(item, "Prezzo", 12.5);
        DXMLSetAttrib(item, "Attiva", true);
        if (!valid)
            DXMLSetAttrib(item, "Prezzo", QStringLiteral("dodici"));
        return document;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(XmlTransform, ValidatesAgainstASchema)
{
    const QString schema = Write("prova.xsd", kSchema);
    DXMLDocumentPtr document = Archive(true);
    DXMLValidate(document, schema);

    // The schema stays with the document for later checks without a path.
    DXMLSetAttrib(DXMLSelectSingle(document, "Archivio/Voce"), "Prezzo", QStringLiteral("dodici"));
    try {
        DXMLValidate(document, QString());
        FAIL() << "no exception";
    } catch (const DXMLException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("XML: Element 'Voce', attribute 'Prezzo': 'dodici' is not a valid value "
                           "of the atomic type 'xs:double'."));
    }

    // Only the first error is reported.
    DXMLDocumentPtr wrong = DXMLOpenText(QStringLiteral("<Archivio><Altro/><Voce/></Archivio>"));
    try {
        DXMLValidate(wrong, schema);
        FAIL() << "no exception";
    } catch (const DXMLException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral(
                "XML: Element 'Altro': This element is not expected. Expected is ( Voce )."));
    }

    // A document without a schema of its own is not checked.
    DXMLValidate(Archive(false), QString());
}

TEST_F(XmlTransform, SchemaThatCannotBeLoadedIsADomFailure)
{
    DXMLDocumentPtr document = Archive(true);
    EXPECT_THROW(DXMLValidate(document, Path("manca.xsd")), DXMLDomException);
    EXPECT_THROW(DXMLValidate(document, Write("rotto.xsd", "<xs:schema")), DXMLDomException);
    // The namespace asked for must be the schema's.
    EXPECT_THROW(DXMLValidate(document, Write("prova.xsd", kSchema), QStringLiteral("urn:altro")),
        DXMLDomException);
}

TEST_F(XmlTransform, ProductSchemaBesideTheProgram)
{
    EXPECT_EQ(DXMLGetProductSchemaPath(),
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("Schema/Quarvel.xsd")));
    DXMLSetSchemaFolder(m_dir.path());
    EXPECT_EQ(DXMLGetProductSchemaPath(), Path("Quarvel.xsd"));
    EXPECT_THROW(DXMLValidateQuarvel(Archive(true)), DXMLDomException);
    Write("Quarvel.xsd", kSchema);
    DXMLValidateQuarvel(Archive(true));
    EXPECT_THROW(DXMLValidateQuarvel(Archive(false)), DXMLException);
}

namespace {

QByteArray Sheet(const char* method, const char* body, bool declaration = false)
{
    QByteArray text = declaration ? "<?xml version=\"1.0\"?>\n" : "";
    text += "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
    if (method)
        text += QByteArray("<xsl:output method=\"") + method + "\"/>";
    text += body;
    text += "</xsl:stylesheet>";
    return text;
}

const char* const kToText = "<xsl:template match=\"/\"><xsl:for-each select=\"//Voce\">"
                            "<xsl:value-of select=\"@Codice\"/>;</xsl:for-each></xsl:template>";
const char* const kToXml = "<xsl:template match=\"/\"><Elenco><xsl:for-each select=\"//Voce\">"
                           "<Codice><xsl:value-of select=\"@Codice\"/></Codice>"
                           "</xsl:for-each></Elenco></xsl:template>";

} // namespace

TEST_F(XmlTransform, SaveWithStylesheetChoosesByOutputMethod)
{
    DXMLDocumentPtr document = Archive(true);
    // Text output: the characters in code page 1252, no mark, no terminator.
    DXMLSave(document, Path("out.txt"), Write("text.xsl", Sheet("text", kToText)));
    EXPECT_EQ(Read("out.txt"), QByteArray("A.01 &#232;;"));

    DXMLSave(document, Path("out.xml"), Write("xml.xsl", Sheet("XML", kToXml)));
    EXPECT_EQ(Read("out.xml"),
        QByteArray("<?xml version=\"1.0\"?>\n<Elenco><Codice>A.01 &amp;#232;</Codice></Elenco>\n"));

    // A stylesheet that opens with a declaration has no method to find: text, whose
    // own declaration names the code page it is written in.
    DXMLSave(document, Path("decl.txt"), Write("decl.xsl", Sheet("xml", kToXml, true)));
    EXPECT_EQ(Read("decl.txt"),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                   "<Elenco><Codice>A.01 &amp;#232;</Codice></Elenco>\n"));

    // Raw characters of the result are written in code page 1252.
    DXMLSave(document, Path("raw.txt"),
        Write("raw.xsl", Sheet("text", "<xsl:template match=\"/\">Piè €</xsl:template>")));
    EXPECT_EQ(Read("raw.txt"), QByteArray("Pi\xe8 \x80"));
}

// HTML pages are written in code page 1252 and say so, whatever encoding the
// stylesheet names: a page read by its declaration shows its accented letters.
TEST_F(XmlTransform, HtmlPagesNameTheCodePageTheyAreWrittenIn)
{
    DXMLDocumentPtr document = Archive(true);
    for (const char* encoding : {"", " encoding=\"UTF-8\"", " encoding=\"ISO-8859-1\""}) {
        SCOPED_TRACE(encoding);
        const QByteArray output = QByteArray("<xsl:output method=\"html\"") + encoding + "/>";
        const QByteArray sheet = output
            + "<xsl:template match=\"/\"><html><head><title>Perché</title></head>"
              "<body><p title=\"Più\">Città € Ω</p></body></html></xsl:template>";
        DXMLSave(
            document, Path("pagina.html"), Write("pagina.xsl", Sheet(nullptr, sheet.constData())));
        const QByteArray page = Read("pagina.html");
        EXPECT_TRUE(page.contains("charset=windows-1252\"")) << page.constData();
        EXPECT_TRUE(page.contains("<title>Perch\xe9</title>")) << page.constData();
        EXPECT_TRUE(page.contains("title=\"Pi\xf9\">Citt\xe0 \x80 &#937;</p>")) << page.constData();
    }
}

TEST_F(XmlTransform, StylesheetThatCannotBeLoaded)
{
    const QString missing = Path("manca.xsl");
    try {
        DXMLSave(Archive(true), Path("out.txt"), missing);
        FAIL() << "no exception";
    } catch (const DXMLException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("XML: errore nell'apertura dello stylesheet ") + missing);
    }
    EXPECT_FALSE(QFile::exists(Path("out.txt")));

    // XML that is no stylesheet is a failure of the transformation.
    DXMLDocumentPtr document = Archive(true);
    EXPECT_THROW(DXMLConvert(document, Write("no.xsl", "<a/>")), DXMLDomException);
}

TEST_F(XmlTransform, ConvertReplacesTheHandleOnly)
{
    DXMLDocumentPtr document = Archive(true);
    DXMLDocumentPtr kept = document;
    DXMLConvert(document, Write("xml.xsl", Sheet("xml", kToXml)));
    QString code;
    EXPECT_EQ(DXMLGetValue(document, "Elenco/Codice", code), 1);
    EXPECT_EQ(code, QStringLiteral("A.01 è"));
    EXPECT_EQ(DXMLCount(kept, "Archivio/Voce"), 1);
    QString text;
    DXMLSave(document, text);
    EXPECT_EQ(text,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<Elenco><Codice>A.01 &amp;#232;</Codice></Elenco>\r\n"));

    // A failed transformation leaves the handle as it was.
    DXMLDocumentPtr before = document;
    EXPECT_THROW(DXMLConvert(document,
                     Write("bad.xsl",
                         Sheet(nullptr,
                             "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">"
                             "no</xsl:message></xsl:template>"))),
        DXMLDomException);
    EXPECT_EQ(document, before);
}

TEST_F(XmlTransform, StylesheetsWriteNoFilesAndReachNoNetwork)
{
    DXMLDocumentPtr document = Archive(true);
    const QByteArray writer = "<xsl:stylesheet version=\"1.1\" "
                              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                              "<xsl:template match=\"/\"><xsl:document href=\""
        + QFile::encodeName(Path("scritto.txt"))
        + "\" method=\"text\">x</xsl:document></xsl:template></xsl:stylesheet>";
    EXPECT_THROW(
        DXMLSave(document, Path("out.txt"), Write("writer.xsl", writer)), DXMLDomException);
    EXPECT_FALSE(QFile::exists(Path("scritto.txt")));

    const char* const remote
        = "<xsl:template match=\"/\">"
          "<xsl:value-of select=\"count(document('http://127.0.0.1:9/x.xml'))\"/>"
          "</xsl:template>";
    try {
        DXMLSave(document, Path("remote.txt"), Write("remote.xsl", Sheet("text", remote)));
        EXPECT_EQ(Read("remote.txt"), QByteArray("0"));
    } catch (const DXMLDomException&) {
    }

    // Files are read: a stylesheet may import another one beside it.
    Write("base.xsl", Sheet("text", kToText));
    DXMLSave(document, Path("import.txt"),
        Write("import.xsl",
            "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
            "<xsl:import href=\"base.xsl\"/></xsl:stylesheet>"));
    EXPECT_EQ(Read("import.txt"), QByteArray("A.01 &#232;;"));
}
