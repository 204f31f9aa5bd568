#include "FolionTestReport.h"

#include <folion/DPColumnRtf.h>
#include <folion/DPFixedTextGrid.h>
#include <folion/DPFixedTextImport.h>
#include <folion/DPPFont.h>
#include <folion/DPPStruct.h>
#include <folion/DPSpreadsheetBridge.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A document whose text columns carry carried-total labels in languages: the
// fixed texts of the grid.
class Labels : public Folion
{
public:
    Labels(long id, const QString& name, const QString& label)
        : Folion(id, name)
        , m_strLabel(label)
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10, QStringLiteral("Corpo"));
        m_section.RowAdd(m_row, 100, QStringLiteral("Voce"));
        m_row.RemoveAll();
        m_row.ColumnAdd(m_text, 1, QStringLiteral("Descrizione"), DPSize(-1));
        m_text.GetCarry().SetTexts(m_strLabel, QStringLiteral("A riportare"));
    }
    DPSection m_section;
    DPRow m_row;
    DPColumnText m_text;
    QString m_strLabel;
};

struct TwoDocuments
{
    Labels first {1, QStringLiteral("Computo"), QStringLiteral("Riporto")};
    Labels second {2, QStringLiteral("Stima"), QStringLiteral("riporto")};
    DAvedeer printer;
    TwoDocuments()
    {
        printer.PrintAdd(&first);
        printer.PrintAdd(&second);
        first.Define();
        second.Define();
    }
};

void AnswerNextBox(QMessageBox::StandardButton button = QMessageBox::Ok)
{
    QTimer::singleShot(0, [button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(button);
    });
}

const QStringList english = {QStringLiteral("Inglese")};

} // namespace

// Dropping the settings of a section unticks it and everything below it,
// clears their own settings and marks them changed; "Annulla" then still
// confirms. A click on an unticked box changes nothing.
TEST(PrintStruct, StructureDropsOwnSettings)
{
    TwoDocuments docs;
    Labels& doc = docs.first;
    for (DPObject* object : {static_cast<DPObject*>(&doc.m_section),
             static_cast<DPObject*>(&doc.m_row), static_cast<DPObject*>(&doc.m_text)})
        object->SetProperty(DPObject::propertyCustom);
    DPPStruct dialog;
    dialog.SetPrinter(&docs.printer);
    dialog.SetMode(DPPStruct::modeStructure);
    QTreeWidgetItem* section = dialog.FindItem(&doc.m_section);
    QTreeWidgetItem* column = dialog.FindItem(&doc.m_text);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(section->checkState(0), Qt::Checked);
    EXPECT_EQ(column->checkState(0), Qt::Checked);
    QTreeWidgetItem* other = dialog.FindItem(&docs.second.m_section);
    other->setCheckState(0, Qt::Checked);
    EXPECT_EQ(other->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(dialog.IsModified());

    section->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(column->checkState(0), Qt::Unchecked);
    for (DPObject* object : {static_cast<DPObject*>(&doc.m_section),
             static_cast<DPObject*>(&doc.m_row), static_cast<DPObject*>(&doc.m_text)})
        EXPECT_EQ(object->GetPropertyByte() & 3, 2);
    EXPECT_TRUE(dialog.IsModified());
    QTimer::singleShot(0, [&] { dialog.reject(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// The tools are listed by group; a group is not a tool. The fonts mode
// changes the printer's style font.
TEST(PrintStruct, ToolsAndFonts)
{
    TwoDocuments docs;
    DPPStruct dialog;
    dialog.SetPrinter(&docs.printer);
    dialog.SetMode(DPPStruct::modeTools);
    QTreeWidget* tree = dialog.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(0), QStringLiteral("Cambia carattere"));
    EXPECT_EQ(dialog.GetPropertyButton()->text(), QStringLiteral("Esegui..."));
    AnswerNextBox();
    dialog.RunAction(tree->topLevelItem(1));
    EXPECT_FALSE(dialog.IsModified());

    dialog.SetMode(DPPStruct::modeFonts);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const auto keep = DPPFont::FontDialog();
    DPPFont::FontDialog() = [](DPFont& font, Folion*) {
        font = DPFont(140, QStringLiteral("DejaVu Serif"));
        return true;
    };
    dialog.RunAction(tree->topLevelItem(1));
    DPPFont::FontDialog() = keep;
    EXPECT_EQ(docs.printer.GetDefaultHeadFont(), DPFont(140, QStringLiteral("DejaVu Serif")));
    EXPECT_EQ(docs.printer.GetPropertyByte() & 3, 3);
    EXPECT_TRUE(dialog.IsModified());
}

// One row per distinct text: the same text in two documents (other capitals)
// is one row in common mode, two when grouped. A language cell is red with no
// text, green where the objects disagree; an edit reaches every object, and a
// cancelled one writes nothing.
TEST(PrintStruct, FixedTextGridRowsStatesAndEdits)
{
    TwoDocuments docs;
    docs.first.m_text.FTSet(0, QStringLiteral("Carried"), &english);
    DPPStruct dialog;
    docs.printer.SetLanguage(english);
    dialog.SetPrinter(&docs.printer);
    dialog.SetMode(DPPStruct::modeFixedTexts);
    DPFixedTextGrid* grid = dialog.GetGrid();
    ASSERT_EQ(grid->m_languages.size(), 1);
    ASSERT_EQ(grid->m_texts.size(), 1);
    ASSERT_EQ(grid->m_texts[0].size(), 2);
    const int row = grid->FindRow(0, 1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->GetRowInfo(row)->label.toLower(), QStringLiteral("riporto"));
    auto* record = static_cast<DPFixedTextGrid::RecordData_t*>(grid->RecordLoad(row));
    const int column = grid->m_languages.firstKey();
    EXPECT_EQ(record->value(column).state, 2);
    EXPECT_EQ(record->value(column).text, QStringLiteral("Carried"));
    grid->RecordDestroy(row, record);
    record = static_cast<DPFixedTextGrid::RecordData_t*>(grid->RecordLoad(grid->FindRow(0, 0)));
    EXPECT_EQ(record->value(column).state, 0);
    grid->RecordDestroy(0, record);

    // Editing the language cell writes both objects.
    const auto keep = DPFixedTextGrid::TextEditor();
    DPFixedTextGrid::TextEditor() = [](QString& text, const QString&, bool, QWidget*) {
        text = QStringLiteral("Brought forward");
        return 1;
    };
    ASSERT_TRUE(grid->MoveFocus(row, grid->ColFindId(column), 1, 1, 0));
    grid->OnEditEvent(2, 0, 0);
    QString text;
    EXPECT_EQ(docs.second.m_text.FTGet(0, text, &english), 1);
    EXPECT_EQ(text, QStringLiteral("Brought forward"));
    EXPECT_EQ(docs.second.m_text.GetPropertyByte() & 3, 3);
    EXPECT_EQ(grid->m_bModified, 1);
    // A cancelled edit leaves everything.
    DPFixedTextGrid::TextEditor() = [](QString& text, const QString&, bool, QWidget*) {
        text = QStringLiteral("non scritto");
        return 0;
    };
    grid->OnEditEvent(2, 0, 0);
    DPFixedTextGrid::TextEditor() = keep;
    EXPECT_EQ(docs.first.m_text.FTGet(0, text, &english), 1);
    EXPECT_EQ(text, QStringLiteral("Brought forward"));

    dialog.SetGrouped(true);
    ASSERT_EQ(grid->m_texts.size(), 2);
    EXPECT_GE(grid->FindRow(-1, 1), 0);
    EXPECT_EQ(grid->m_texts[0].size(), 2);
    EXPECT_EQ(grid->m_texts[1].size(), 2);
    dialog.accept();
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_TRUE(grid->m_texts.isEmpty());
}

// Fixed texts exported to a workbook and imported back are unchanged; with
// grouping the language columns follow the module and standard columns, so
// the 24th is Z and the 25th AA.
TEST(PrintStruct, WorkbookRoundTripAndColumnLetters)
{
    EXPECT_EQ(DPColumnLetters(0), QStringLiteral("A"));
    EXPECT_EQ(DPColumnLetters(25), QStringLiteral("Z"));
    EXPECT_EQ(DPColumnLetters(26), QStringLiteral("AA"));
    EXPECT_EQ(DPColumnLetters(255), QStringLiteral("IV"));
    if (!DPSpreadsheetBridge::Process().Bind())
        GTEST_SKIP() << "no spreadsheet bridge beside the library";
    QTemporaryDir dir;
    TwoDocuments docs;
    DPPStruct dialog;
    dialog.SetPrinter(&docs.printer);
    dialog.SetMode(DPPStruct::modeFixedTexts);
    DPFixedTextGrid* grid = dialog.GetGrid();
    QList<QStringList> languages;
    for (int i = 1; i <= 25; ++i) {
        languages << QStringList {QStringLiteral("Lingua %1").arg(i)};
        grid->LanguageAdd(languages.last());
    }
    docs.first.m_text.FTSet(1, QStringLiteral("To carry"), &languages[0]);
    docs.second.m_text.FTSet(0, QStringLiteral("Report"), &languages[24]);
    dialog.SetGrouped(true);
    const QString path = dir.filePath(QStringLiteral("testi.xlsx"));
    ASSERT_EQ(dialog.ExportWorkbook(path), 1);

    DPSpreadsheetBridge& bridge = DPSpreadsheetBridge::Process();
    ASSERT_EQ(bridge.XLSOpen(path), 1);
    QString cell;
    ASSERT_EQ(bridge.XLSGetValue2Text(0, 0, 0, cell, true), 1);
    EXPECT_EQ(cell, QStringLiteral("Modulo"));
    bridge.XLSGetValue2Text(0, 0, 25, cell, true);
    EXPECT_EQ(cell, QStringLiteral("Lingua 24"));
    bridge.XLSGetValue2Text(0, 0, 26, cell, true);
    EXPECT_EQ(cell, QStringLiteral("Lingua 25"));

    // The texts change, and the workbook brings them back.
    docs.first.m_text.FTSet(1, QStringLiteral("cambiato"), &languages[0]);
    docs.second.m_text.FTSet(0, QStringLiteral("cambiato"), &languages[24]);
    const auto keep = DPFixedTextImport::Ask();
    DPFixedTextImport::Ask() = [](DPFixedTextImportDlg& d) {
        // The module column and the standard column of a grouped export.
        d.GetModuleList()->setCurrentIndex(1);
        d.GetStandardList()->setCurrentIndex(1);
        d.accept();
        for (size_t i = 0; i < d.m_items.size(); ++i)
            d.m_items[i].column = int(i) + 3;
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(dialog.ImportWorkbook(path), 1);
    DPFixedTextImport::Ask() = keep;
    QString text;
    EXPECT_EQ(docs.first.m_text.FTGet(1, text, &languages[0]), 1);
    EXPECT_EQ(text, QStringLiteral("To carry"));
    EXPECT_EQ(docs.second.m_text.FTGet(0, text, &languages[24]), 1);
    EXPECT_EQ(text, QStringLiteral("Report"));
    EXPECT_EQ(grid->m_bModified, 1);

    // A file that is no workbook is refused with a message.
    const QString broken = dir.filePath(QStringLiteral("rotto.xlsx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 non un archivio");
    file.close();
    AnswerNextBox();
    EXPECT_EQ(dialog.ImportWorkbook(broken), 0);
}

// The languages dialog: names trimmed, capitals ignored, duplicates dropped,
// another order is another column, an empty entry gives no column.
TEST(PrintStruct, LanguageListsTableOfCases)
{
    const auto columns = DPFixedTextGridColumnsDlg::Parse(
        {QStringLiteral("Inglese ; Tedesco"), QStringLiteral("inglese;tedesco"),
            QStringLiteral("Tedesco;Inglese"), QStringLiteral(" ; ;"), QStringLiteral("Francese")});
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(
        columns[0].languages, (QStringList {QStringLiteral("Inglese"), QStringLiteral("Tedesco")}));
    EXPECT_EQ(
        columns[1].languages, (QStringList {QStringLiteral("Tedesco"), QStringLiteral("Inglese")}));
    EXPECT_TRUE(columns[2].languages.isEmpty());
    DPFixedTextGrid grid;
    EXPECT_EQ(grid.LanguageAdd(columns[2].languages), 0);
    EXPECT_EQ(grid.LanguageAdd(columns[3].languages), 101);
}

// A rich fixed text edited in a language column: a cancelled edit makes no
// entry for the language (the editor opened on the standard text), a
// confirmed one does.
TEST(PrintStruct, CancelledRichTextEditWritesNothing)
{
    class Declaration : public Folion
    {
    public:
        Declaration()
            : Folion(3, QStringLiteral("Dichiarazioni"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 10, QStringLiteral("Corpo"));
            m_section.RowAdd(m_row, 100, QStringLiteral("Testo"));
            m_row.RemoveAll();
            m_row.ColumnAdd(m_rtf, 1, QStringLiteral("Testo"), DPSize(-1));
            m_rtf.DefineFixedText(1, QStringLiteral("Firma"), QStringLiteral("Il sottoscritto"));
        }
        DPSection m_section;
        DPRow m_row;
        DPColumnRtf m_rtf;
    } declaration;
    declaration.Define();
    DAvedeer printer;
    printer.PrintAdd(&declaration);
    printer.SetLanguage(english);
    DPPStruct dialog;
    dialog.SetPrinter(&printer);
    dialog.SetMode(DPPStruct::modeFixedTexts);
    DPFixedTextGrid* grid = dialog.GetGrid();
    int row = -1;
    for (int r = grid->RowFirst(); r <= grid->RowLast(); ++r)
        if (grid->GetRowInfo(r)->image == 11)
            row = r;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(grid->MoveFocus(row, grid->ColFindId(grid->m_languages.firstKey()), 1, 1, 0));
    const auto keep = DPFixedTextGrid::RichTextEditor();
    DPFixedTextGrid::RichTextEditor() = [](ScribaDocument& document, const QString&, QWidget*) {
        document.Load(QStringLiteral("The undersigned"));
        return 0;
    };
    grid->OnEditEvent(2, 0, 0);
    ScribaDocument document;
    EXPECT_EQ(declaration.m_rtf.GetFixedTextDocument(0, document, &english), 0);
    EXPECT_EQ(declaration.m_rtf.GetPropertyByte() & 3, 0);
    EXPECT_EQ(grid->m_bModified, 0);
    DPFixedTextGrid::RichTextEditor() = [](ScribaDocument& document, const QString&, QWidget*) {
        document.Load(QStringLiteral("The undersigned"));
        return 1;
    };
    grid->OnEditEvent(2, 0, 0);
    DPFixedTextGrid::RichTextEditor() = keep;
    EXPECT_EQ(declaration.m_rtf.GetFixedTextDocument(0, document, &english), 1);
    EXPECT_EQ(
        declaration.m_rtf.GetFixedTextDocument(0, nullptr), QStringLiteral("Il sottoscritto"));
    EXPECT_EQ(declaration.m_rtf.GetPropertyByte() & 3, 3);
}
