// The walk of template keys: who answers them, what errors they give, how the
// answers change the template, blocks, print parts and the value records.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/FolionOption.h>

#include <kernix/DByteBuffer.h>

#include <scriba/ScribaDocument.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString textOf(ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    return text;
}

struct KeyCase
{
    const char* templateText;
    bool withArchive;
    const char* after;
    QStringList errors;
};

class PrintKeys : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

TEST_P(PrintKeys, AreAnsweredOrReportedOnce)
{
    const KeyCase& c = GetParam();
    ArchiviProvaComputo archive;
    ArchiviProvaProcess process;
    if (c.withArchive)
        process.m_pArchivio = &archive;
    process.SetDocument(QString::fromUtf8(c.templateText), QString(), 0);
    process.Parser();
    EXPECT_EQ(textOf(process.GetDocument()), QString::fromUtf8(c.after));
    EXPECT_EQ(*process.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintKeys,
    ::testing::Values(
        // Keys that no archive type answers stay, each reported once.
        KeyCase {"Testo {Sconosciuto.Campo} e {Altro}", true, "Testo {Sconosciuto.Campo} e {Altro}",
            {QStringLiteral("sconosciuto.campo: Comando sconosciuto"),
                QStringLiteral("altro: Comando sconosciuto")}},
        // A blank where the point belongs.
        KeyCase {"{Computo Stampa}", true, "{Computo Stampa}",
            {QStringLiteral("computostampa: Aspetto '.'")}},
        KeyCase {"{Computo}", true, "{Computo}", {QStringLiteral("computo: Aspetto '.'")}},
        // Other letter cases reach the same type.
        KeyCase {"Nome: {COMPUTO.nome}.", true, "Nome: .", {}},
        KeyCase {"{Computo.Boh}", true, "{Computo.Boh}",
            {QStringLiteral("computo.boh: Comando sconosciuto")}},
        // Without a current archive nothing is answered.
        KeyCase {"{Computo.Nome} {Altro}", false, "{Computo.Nome} {Altro}", {}},
        // A closing block key without an opening one.
        KeyCase {"a {Stampa.Fine Se} b", true, "a {Stampa.Fine Se} b",
            {QStringLiteral("stampa.finese: Comando inaspettato")}},
        KeyCase {"{Stampa.Se(1)}vero{Stampa.Fine Se}{Stampa.Se(0)}falso{Stampa.Fine Se}!", true,
            "vero!", {}}));

TEST(PrintProcess, KeysAreCutIntoTokens)
{
    ArchiviProvaProcess process;
    process.SetDocument(QStringLiteral("x {Stampa.Numero  Pagina} y"), QString(), 0);
    ASSERT_EQ(process.Scan(), 1);
    EXPECT_EQ(process.m_strWholeKey, QStringLiteral("stampa.numeropagina"));
    EXPECT_EQ(process.m_strCommand, QStringLiteral("stampa"));
    EXPECT_EQ(DPParseCommand(process.m_strKey), QStringLiteral("."));
    EXPECT_EQ(DPParseCommand(process.m_strKey), QStringLiteral("numeropagina"));
    EXPECT_TRUE(DPParseCommand(process.m_strKey).isEmpty());
    process.GetKeyInfo().Skip();
    EXPECT_EQ(process.Scan(), 0);
}

TEST(PrintProcess, ANegativeAmountTakesTheColourOfItsFormatOnce)
{
    ArchiviProvaComputo archive;
    ArchiviProvaProcess process;
    process.m_pArchivio = &archive;
    process.SetDocument(
        QStringLiteral("Totale {Computo.Importo} e {Computo.Importo} euro"), QString(), 0);
    process.Parser();
    ScribaDocument& document = process.GetDocument();
    EXPECT_EQ(textOf(document), QStringLiteral("Totale -1.234,57 e -1.234,57 euro"));
    EXPECT_EQ(process.GetDatoReplace().GetKind(), DArchiviPrintData::kindDouble);
    EXPECT_DOUBLE_EQ(process.GetDatoReplace().GetDouble(), -1234.57);
    int reds = 0;
    for (const QColor& c : document.GetColorTable())
        reds += c == QColor(Qt::red) ? 1 : 0;
    EXPECT_EQ(reds, 1);
    ScribaParagraph* paragraph = document.GetListParagraph().GetParagraph(0);
    ScribaCharAttrib attrib;
    EXPECT_EQ(paragraph->GetAttribText(0, attrib), QStringLiteral("Totale "));
    EXPECT_EQ(attrib.nColor, ScribaAttrib::m_nAutomatic);
    EXPECT_EQ(paragraph->GetAttribText(7, attrib), QStringLiteral("-1.234,57"));
    EXPECT_EQ(document.GetColorTable().value(attrib.nColor), QColor(Qt::red));
    EXPECT_EQ(paragraph->GetAttribText(16, attrib), QStringLiteral(" e "));
    EXPECT_EQ(attrib.nColor, ScribaAttrib::m_nAutomatic);
}

TEST(PrintProcess, WithReplaceModeOffTheTemplateStaysAndTheValueHoldsTheAnswer)
{
    ArchiviProvaComputo archive;
    ArchiviProvaProcess process;
    process.m_pArchivio = &archive;
    process.SetParserReplaceCommandDato(0);
    EXPECT_EQ(process.CanCommandDatoReplace(), 0);
    process.SetDocument(QStringLiteral("{Stampa.Nome Lavoro}"), QString(), 0);
    ASSERT_EQ(process.Scan(), 1);
    process.Evaluate();
    EXPECT_EQ(process.GetDatoReplace().GetKind(), DArchiviPrintData::kindText);
    EXPECT_EQ(process.GetDatoReplace().GetText(), QStringLiteral("Scuola media \"Dante\""));
    EXPECT_EQ(textOf(process.GetDocument()), QStringLiteral("{Stampa.Nome Lavoro}"));
}

TEST(PrintProcess, ACheckBoxReplacesItsKeyInTheTextsFont)
{
    ArchiviProvaComputo archive;
    ArchiviProvaProcess process;
    process.m_pArchivio = &archive;
    process.SetDocument(QStringLiteral("Fatto: {Computo.Spunta}"), QString(), 0);
    process.Parser();
    EXPECT_EQ(textOf(process.GetDocument()), QStringLiteral("Fatto: \u2612"));
    EXPECT_EQ(process.GetDatoReplace().GetKind(), DArchiviPrintData::kindDouble);
    EXPECT_DOUBLE_EQ(process.GetDatoReplace().GetDouble(), 1.0);
}

TEST(PrintProcess, BlocksFindTheirEndOrReportThatTheyHaveNone)
{
    // An opening key without a closing one: the block operation gives 0.
    ArchiviProvaProcess open;
    open.SetDocument(QStringLiteral("{Stampa.Se(1)} senza fine {Computo.Nome}"), QString(), 0);
    ASSERT_EQ(open.Scan(), 1);
    ScribaDocument body;
    EXPECT_EQ(open.ParserBlockIf(&body), 0);
    EXPECT_EQ(open.m_nBlockDepth, 1);

    // A repeat block whose closing key starts a line: the body does not end
    // with an extra empty paragraph.
    ArchiviProvaProcess repeat;
    repeat.SetDocument(
        QStringLiteral(
            "Prima\n{Stampa.Ripeti(2)}riga {Stampa.Valore(i)}\n{Stampa.Fine Ripeti}dopo"),
        QString(), 0);
    ASSERT_EQ(repeat.Scan(), 1);
    ScribaDocument lines;
    ASSERT_EQ(repeat.ParserBlockRepeat(&lines), 1);
    EXPECT_EQ(repeat.m_strWholeKey, QStringLiteral("stampa.fineripeti"));
    EXPECT_EQ(textOf(lines), QStringLiteral("riga {Stampa.Valore(i)}"));
    EXPECT_EQ(lines.GetListParagraph().GetCount(), 1);
    EXPECT_EQ(textOf(repeat.GetDocument()), QStringLiteral("Prima\r\n{Stampa.Ripeti(2)}dopo"));
    EXPECT_EQ(repeat.m_nBlockDepth, 0);
    // Nested blocks inside are passed over whole.
    ArchiviProvaProcess nested;
    nested.SetDocument(QStringLiteral("{Stampa.Se(1)}a{Stampa.Se(0)}b{Stampa.Fine Se}c{Stampa.Fine "
                                      "Se}d"),
        QString(), 0);
    ASSERT_EQ(nested.Scan(), 1);
    ScribaDocument inner;
    ASSERT_EQ(nested.ParserBlockIf(&inner), 1);
    EXPECT_EQ(textOf(inner), QStringLiteral("a{Stampa.Se(0)}b{Stampa.Fine Se}c"));
}

TEST(PrintProcess, APrintKeyInATableCellStartsNoReport)
{
    ArchiviProvaProcess process;
    ScribaDocument document;
    document.Load(QStringLiteral("Prima"), -1);
    ScribaListParagraph& list = document.GetListParagraph();
    const int index = list.AddParagraph();
    auto* row = static_cast<ScribaRow*>(list.GetParagraph(index)->AddObject(ScribaObject::Row));
    ASSERT_TRUE(row);
    row->AddCell();
    document.Add(QStringLiteral("\ndopo"));
    // The cell's text through the text document.
    QTextCursor cursor(&document.GetTextDocument());
    for (QTextBlock b = document.GetTextDocument().begin(); b.isValid(); b = b.next())
        if (QTextCursor(b).currentTable()) {
            cursor = QTextCursor(b);
            break;
        }
    ASSERT_TRUE(cursor.currentTable());
    cursor.insertText(QStringLiteral("{Computo.Stampa}"));
    process.SetDocument(document, QString(), 0, 1);
    ASSERT_EQ(process.Scan(), 1);
    EXPECT_GE(process.GetKeyInfo().m_nCell, 0);
    EXPECT_EQ(process.CommandAvedeNew(), 0);
}

TEST(PrintProcess, VariablesAreDeclaredOnceAndSetOnlyWhenDeclared)
{
    ArchiviProvaProcess process;
    EXPECT_EQ(process.SetVariableText(QStringLiteral("a"), QStringLiteral("x")), 0);
    EXPECT_EQ(process.IsVariable(QStringLiteral("a")), 0);
    EXPECT_EQ(process.AddVariable(QStringLiteral("a")), 1);
    EXPECT_EQ(process.AddVariable(QStringLiteral("a")), 0);
    DArchiviPrintData value;
    ASSERT_EQ(process.GetVariable(QStringLiteral("a"), value), 1);
    EXPECT_EQ(value.GetKind(), DArchiviPrintData::kindNone);
    EXPECT_EQ(process.SetVariableDouble(QStringLiteral("a"), 2.345, QStringLiteral("0,00")), 1);
    // Names keep their case.
    EXPECT_EQ(process.SetVariableLong(QStringLiteral("A"), 1), 0);

    // A process copied from this one shares the variables.
    ArchiviProvaProcess copy;
    copy.Copy(process, 0);
    ASSERT_EQ(copy.GetVariable(QStringLiteral("a"), value), 1);
    EXPECT_EQ(value.GetKind(), DArchiviPrintData::kindDouble);
    EXPECT_DOUBLE_EQ(value.GetDouble(), 2.35);
    EXPECT_EQ(value.GetText(), QStringLiteral("0,00"));
    copy.RemoveVariable(QStringLiteral("a"));
    EXPECT_EQ(process.IsVariable(QStringLiteral("a")), 0);
    EXPECT_EQ(copy.m_pVariables, process.m_pVariables);
    EXPECT_EQ(process.m_pVariables->m_nRef, 2);
}

TEST(PrintProcess, ValueRecordsCopyWhatTheirKindUses)
{
    DArchiviPrintData text;
    text.SetText(QStringLiteral("testo"));
    text.SetParam(7);
    DArchiviPrintData rich;
    rich.SetRtf(DByteBuffer("{\\rtf1 x}"), QString());
    EXPECT_EQ(rich.GetKind(), DArchiviPrintData::kindRtf);
    rich.SetRtf(DByteBuffer("{\\rtf1 x}"), QStringLiteral("x"));
    EXPECT_EQ(rich.GetKind(), DArchiviPrintData::kindRtfText);

    DArchiviPrintData copy = rich;
    copy = text;
    EXPECT_EQ(copy.GetKind(), DArchiviPrintData::kindText);
    EXPECT_EQ(copy.GetText(), QStringLiteral("testo"));
    EXPECT_EQ(copy.GetParam(), 7);
    // A long value copies the number only: the text of the earlier value stays.
    DArchiviPrintData number;
    number.SetLong(42);
    copy = number;
    EXPECT_EQ(copy.GetLong(), 42);
    EXPECT_EQ(copy.GetParam(), 0);
    EXPECT_EQ(copy.GetText(), QStringLiteral("testo"));
    copy.Init();
    EXPECT_EQ(copy.GetKind(), DArchiviPrintData::kindNone);
}

TEST(PrintProcess, PrintOptionsAreOwnedOrBorrowed)
{
    ArchiviProvaProcess owner;
    FolionOption* options = owner.GetPrintOption();
    ASSERT_TRUE(options);
    EXPECT_EQ(owner.m_bOwnPrintOption, 1);
    options->AddAvede(QStringLiteral("Computo"), QStringLiteral("ab"));
    ArchiviProvaProcess borrower;
    borrower.SetPrintOption(&owner);
    EXPECT_EQ(borrower.GetPrintOption(), options);
    EXPECT_EQ(borrower.m_bOwnPrintOption, 0);
    DByteBuffer saved;
    borrower.SavePrintOption(saved);
    ArchiviProvaProcess other;
    other.LoadAvedeOption(saved);
    ASSERT_EQ(other.GetPrintOption()->GetSize(), 1);
    EXPECT_EQ(other.GetPrintOption()->GetPrint(0)->GetName(), QStringLiteral("Computo"));
    other.EmptyPrintOption();
    EXPECT_EQ(other.GetPrintOption()->IsEmpty(), 1);
}

TEST(PrintProcess, AnArchiveRunsOneKeyThroughTheProcess)
{
    ArchiviProvaComputo archive;
    ArchiviProvaComputo other;
    ArchiviProvaProcess process;
    process.m_pArchivio = &other;
    process.SetDocument(QStringLiteral("Valore: {x}"), QString(), 0);
    process.SetParserReplaceCommandDato(0);
    TestControl().events.clear();
    archive.Print(QStringLiteral("Computo. Importo"), &process);
    EXPECT_EQ(TestControl().events, QStringList {QStringLiteral("PrintProcess 1.importo")});
    EXPECT_EQ(process.m_strWholeKey, QStringLiteral("computo.importo"));
    EXPECT_EQ(process.GetDatoReplace().GetKind(), DArchiviPrintData::kindDouble);
    EXPECT_EQ(process.m_pArchivio, &other) << "the previous current archive comes back";
}
