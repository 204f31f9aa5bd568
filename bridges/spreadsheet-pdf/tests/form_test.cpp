// PDF forms through the exports: fields written to the field-data file, a template
// filled from it into a new PDF, and the XFA description read from the document.

#include "QuarNetTestSupport.h"

#include <quarnet/QuarNet.h>

#include <gtest/gtest.h>

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QFile>
#include <QTemporaryDir>

using namespace QuarNetTest;

namespace {

// A one-page form: a text field, a combo box with NO and SI, and a check box, all
// under the parent field form1[0]; with xfa, the form carries an XFA description
// in two packets, the second compressed.
QByteArray FormPdf(bool xfa)
{
    const QByteArray widget
        = " /Type /Annot /Subtype /Widget /Parent 4 0 R /P 3 0 R /DA (/Helv 10 Tf 0 g)";
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv 9 0 R >> >>"
            + QByteArray(xfa ? " /XFA [(template) 10 0 R (datasets) 11 0 R]" : "") + " >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [5 0 R 6 0 R 7 0 R] >>",
        "<< /T (form1[0]) /Kids [5 0 R 6 0 R 7 0 R] >>",
        "<< /FT /Tx /T (CODICE[0]) /V (A-01) /Rect [10 150 200 170]" + widget + " >>",
        "<< /FT /Ch /Ff 131072 /T (ESITO[0]) /Opt [(NO) (SI)] /V (NO) /Rect [10 110 100 130]"
            + widget + " >>",
        "<< /FT /Btn /T (FLAG[0]) /V /Off /AS /Off /Rect [10 70 30 90] /AP << /N << /Yes 8 0 R "
        "/Off 8 0 R >> >>"
            + widget + " >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    if (xfa) {
        objects.append(StreamObject("<template><subform name=\"form1\"/></template>", false));
        objects.append(
            StreamObject("<datasets><data><CODICE>A-01</CODICE></data></datasets>", true));
    }
    return BuildPdf(objects);
}

QByteArray WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QFile::encodeName(file.fileName());
}

QByteArray ReadFile(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(QuarNetForm, FieldsAreWrittenToTheDataFile)
{
    QTemporaryDir dir;
    const QByteArray pdf = WriteFile(dir, "modello.pdf", FormPdf(false));
    const QByteArray data = QFile::encodeName(dir.filePath(QStringLiteral("VPDF1.tmp")));
    ASSERT_EQ(ReadPDFFormFields(pdf.constData(), data.constData()), 1);

    QList<RecordField> fields;
    ASSERT_TRUE(ReadRecord(ReadFile(data), fields));
    EXPECT_EQ(fields,
        QList<RecordField>({
            {QuarNetCodes::fieldText, "form1[0].CODICE[0]", "A-01", {}},
            {QuarNetCodes::fieldComboBox, "form1[0].ESITO[0]", "NO", {"NO", "SI"}},
            {QuarNetCodes::fieldCheckBox, "form1[0].FLAG[0]", "0", {}},
        }));
}

TEST(QuarNetForm, TemplateIsFilledFromTheDataFileIntoANewPdf)
{
    QTemporaryDir dir;
    const QByteArray model = WriteFile(dir, "modello.pdf", FormPdf(false));
    const QByteArray before = ReadFile(model);
    // Properties and text before the fields are read past.
    const QByteArray data = WriteFile(dir, "VPDF2.tmp",
        WriteRecord(7,
            {{107, "form1[0].CODICE[0]", "B-02 citt\xe0", {}},
                {101, "form1[0].ESITO[0]", "SI", {"NO", "SI"}}, {103, "form1[0].FLAG[0]", "1", {}},
                {107, "form1[0].ALTRO[0]", "ignorato", {}}},
            true));
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("verifica.pdf")));
    ASSERT_EQ(CreatePDFFromTemplate(target.constData(), model.constData(), data.constData()), 1);
    EXPECT_EQ(ReadFile(model), before);

    std::unique_ptr<Poppler::Document> document
        = Poppler::Document::load(QFile::decodeName(target));
    ASSERT_TRUE(document);
    std::unique_ptr<Poppler::Page> page = document->page(0);
    ASSERT_TRUE(page);
    QStringList values;
    for (const auto& field : page->formFields()) {
        if (field->type() == Poppler::FormField::FormText)
            values.append(static_cast<Poppler::FormFieldText&>(*field).text());
        else if (field->type() == Poppler::FormField::FormChoice)
            values.append(QString::number(
                static_cast<Poppler::FormFieldChoice&>(*field).currentChoices().value(0, -1)));
        else if (field->type() == Poppler::FormField::FormButton)
            values.append(static_cast<Poppler::FormFieldButton&>(*field).state() ? "on" : "off");
    }
    EXPECT_EQ(values, QStringList({QString::fromUtf8("B-02 città"), "1", "on"}));

    // The filled PDF read back through the bridge.
    const QByteArray again = QFile::encodeName(dir.filePath(QStringLiteral("VPDF3.tmp")));
    ASSERT_EQ(ReadPDFFormFields(target.constData(), again.constData()), 1);
    QList<RecordField> fields;
    ASSERT_TRUE(ReadRecord(ReadFile(again), fields));
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields.at(0).value, "B-02 citt\xe0");
    EXPECT_EQ(fields.at(1).value, "SI");
    EXPECT_EQ(fields.at(2).value, "1");
}

TEST(QuarNetForm, EdgeCasesOfTheFormFunctions)
{
    QTemporaryDir dir;
    const QByteArray model = WriteFile(dir, "modello.pdf", FormPdf(false));
    const QByteArray data
        = WriteFile(dir, "VPDF4.tmp", WriteRecord(4, {{107, "form1[0].CODICE[0]", "C-03", {}}}));
    const QByteArray newer
        = WriteFile(dir, "VPDF5.tmp", QByteArray("\x02\0\0\0\x04\0\0\0\0\0\0\0", 12));
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("nuovo.pdf")));
    const QByteArray missingFolder
        = QFile::encodeName(dir.filePath(QStringLiteral("manca/nuovo.pdf")));
    const QByteArray notPdf = WriteFile(dir, "testo.pdf", "non un PDF");

    EXPECT_EQ(CreatePDFFromTemplate(target.constData(), nullptr, data.constData()), 0);
    EXPECT_EQ(CreatePDFFromTemplate(nullptr, model.constData(), data.constData()), 0);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(target)));
    EXPECT_EQ(
        CreatePDFFromTemplate(missingFolder.constData(), model.constData(), data.constData()), 0);
    EXPECT_EQ(CreatePDFFromTemplate(target.constData(), notPdf.constData(), data.constData()), 0);
    EXPECT_EQ(CreatePDFFromTemplate(target.constData(), model.constData(), newer.constData()), 0);
    EXPECT_EQ(CreatePDFFromTemplate(
                  target.constData(), model.constData(), QFile::encodeName(dir.path()).constData()),
        0);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(target)));
    // Without a data file the template is copied as it is.
    EXPECT_EQ(CreatePDFFromTemplate(target.constData(), model.constData(), nullptr), 1);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(target)));

    EXPECT_EQ(ReadPDFFormFields(nullptr, data.constData()), 0);
    EXPECT_EQ(ReadPDFFormFields(model.constData(), nullptr), 0);
    EXPECT_EQ(ReadPDFFormFields(notPdf.constData(), data.constData()), 0);
    EXPECT_EQ(ReadPDFFormFields(model.constData(), missingFolder.constData()), 0);
}

TEST(QuarNetForm, XfaDescriptionIsReadFromTheDocument)
{
    QTemporaryDir dir;
    const QByteArray withXfa = WriteFile(dir, "xfa.pdf", FormPdf(true));
    const QByteArray without = WriteFile(dir, "acro.pdf", FormPdf(false));
    QByteArray xfa = "prima";
    EXPECT_EQ(ReadPDFXFA(withXfa.constData(), &xfa), 1);
    EXPECT_EQ(xfa,
        "<template><subform name=\"form1\"/></template>"
        "<datasets><data><CODICE>A-01</CODICE></data></datasets>");
    xfa = "prima";
    EXPECT_EQ(ReadPDFXFA(without.constData(), &xfa), 1);
    EXPECT_TRUE(xfa.isEmpty());
    xfa = "prima";
    EXPECT_EQ(ReadPDFXFA(nullptr, &xfa), 0);
    EXPECT_TRUE(xfa.isEmpty());
    xfa = "prima";
    EXPECT_EQ(
        ReadPDFXFA(QFile::encodeName(dir.filePath(QStringLiteral("manca.pdf"))).constData(), &xfa),
        0);
    EXPECT_TRUE(xfa.isEmpty());
}

} // namespace
