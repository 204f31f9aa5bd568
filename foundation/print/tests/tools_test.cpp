#include "FolionTestReport.h"

#include <folion/DPPFont.h>
#include <folion/DPPLayoutPages.h>
#include <folion/DPPTools.h>

#include <kernix/DUnit.h>
#include <kernix/DUnitControls.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A section with two tables: the first one printed, the second one not.
class TwoTables : public Folion
{
public:
    TwoTables()
        : Folion(7, QStringLiteral("Due tabelle"))
    {
    }
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10, QStringLiteral("Corpo"));
        for (DPRow* row : {&m_voce, &m_nota}) {
            const long id = row == &m_voce ? 100 : 200;
            m_section.RowAdd(
                *row, id, row == &m_voce ? QStringLiteral("Voce") : QStringLiteral("Nota"));
            row->RemoveAll();
        }
        m_voce.ColumnAdd(m_text, 1, QStringLiteral("Descrizione"), DPSize(-1));
        m_voce.ColumnAdd(m_amount, 2, QStringLiteral("Importo"), DPSize(1800));
        m_title.SetText(QStringLiteral("Descrizione"));
        m_title.SetColumn(1);
        m_voce.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
        m_voce.HeadAdd(m_title, 1, DPSize(-1));
        m_nota.ColumnAdd(m_note, 1, QStringLiteral("Nota"), DPSize(-1));
    }
    void OnProcess() override
    {
        SectionUse(&m_section);
        RowUse(&m_voce, 1);
        for (int i = 0; i < 5; ++i) {
            m_text.SetData(QStringLiteral("Voce %1").arg(i));
            m_amount.SetData(i, QStringLiteral("0.00"));
            RowPrint();
        }
    }
    DPSection m_section;
    DPRow m_voce, m_nota;
    DPColumnText m_text, m_note;
    DPColumnDouble m_amount;
    DPHeadFootText m_title;
};

struct Printed
{
    TwoTables report;
    DAvedeer printer;
    Printed()
    {
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.SetPreview(1);
        printer.PreparePrinting();
        printer.WaitEnd();
    }
};

// Runs the action on the modal window that the call opens.
template <typename T>
int WithModal(const std::function<void(T*)>& action, const std::function<int()>& call)
{
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        action(window);
    });
    return call();
}

// Answers the next message box with its default button.
void AnswerNextBox()
{
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
}

class UnitScope
{
public:
    explicit UnitScope(int unit)
        : m_nOld(DUnit::GetUnits())
    {
        DUnit::SetUnits(unit);
    }
    ~UnitScope() { DUnit::SetUnits(m_nOld); }

private:
    int m_nOld;
};

} // namespace

// The elements page of the page setup shows documents and sections only; a
// ticked section selects its tables and all their parts, an unticked one
// clears them.
TEST(ToolsSelection, SectionsOnlyTreeSelectsWhatLiesBelow)
{
    Printed printed;
    TwoTables& r = printed.report;
    DPPToolsSheet sheet(6015, nullptr);
    sheet.LimitToSections();
    sheet.AddElementsPage(&printed.printer);
    DPPSelObject& page = sheet.GetSelectPage();
    page.Initialise();
    QTreeWidget* tree = page.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Modulo: Due tabelle"));
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->childCount(), 0);
    EXPECT_FALSE(tree->isEnabled());
    page.SetApplyTo(2);
    EXPECT_TRUE(tree->isEnabled());
    QTreeWidgetItem* section = page.FindItem(&r.m_section);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->checkState(0), Qt::Checked);
    section->setCheckState(0, Qt::Unchecked);
    for (const DPObject* object : {static_cast<const DPObject*>(&r.m_section),
             static_cast<const DPObject*>(&r.m_voce), static_cast<const DPObject*>(&r.m_nota),
             static_cast<const DPObject*>(&r.m_text), static_cast<const DPObject*>(&r.m_title)})
        EXPECT_EQ(DAvedeer::ToolIsApply(DAvedeer::toolApplySelected, object), 0);
    section->setCheckState(0, Qt::Checked);
    for (const DPObject* object : {static_cast<const DPObject*>(&r.m_nota),
             static_cast<const DPObject*>(&r.m_note), static_cast<const DPObject*>(&r.m_title)})
        EXPECT_EQ(DAvedeer::ToolIsApply(DAvedeer::toolApplySelected, object), 1);
    // With details the tree shows heads and columns under the tables.
    page.SetDetailsAllowed(true);
    page.SetDetails(true);
    ASSERT_NE(page.FindItem(&r.m_title), nullptr);
    EXPECT_NE(page.FindItem(&r.m_amount), nullptr);
    // Wizard buttons by place.
    sheet.SetActivePage(0);
    EXPECT_EQ(sheet.GetWizardButtons(), int(DPPropertySheet::wizardFinish));
}

// The table format applied to one chosen table changes only that one and
// marks it changed; the settings saved as a model and applied again to
// another print give the same layout.
TEST(ToolsTableFormat, ChosenTableAndModelRoundTrip)
{
    UnitScope unit(dunitPoint);
    QDir(DPPUserModelsPath()).removeRecursively();
    Printed first;
    TwoTables& r = first.report;
    const int result = WithModal<DPPToolsSheet>(
        [&](DPPToolsSheet* sheet) {
            DPPSelObject& select = sheet->GetSelectPage();
            select.SetApplyTo(2);
            QTreeWidgetItem* voce = select.FindItem(&r.m_voce);
            ASSERT_NE(voce, nullptr);
            // Only the first table stays chosen.
            select.FindItem(&r.m_section)->setCheckState(0, Qt::Unchecked);
            voce->setCheckState(0, Qt::Checked);
            ASSERT_TRUE(sheet->Next()); // model
            ASSERT_TRUE(sheet->Next()); // page head
            ASSERT_TRUE(sheet->Next()); // table head
            ASSERT_TRUE(sheet->Next()); // table body
            auto* body = qobject_cast<DPPBorder*>(sheet->GetActivePage());
            ASSERT_NE(body, nullptr);
            body->SelectLines(DPPBorder::lineVCenter | DPPBorder::lineLeft);
            body->SetCurrentStyle(DPBorder::solid);
            body->SetCurrentSize(30);
            ASSERT_TRUE(sheet->Next()); // table foot
            ASSERT_TRUE(sheet->Next()); // page foot
            ASSERT_TRUE(sheet->Next()); // line spacing
            auto* spacing = qobject_cast<DPPInterlinea*>(sheet->GetActivePage());
            ASSERT_NE(spacing, nullptr);
            DUnitSetTwips(spacing->GetEdit(), 200);
            ASSERT_TRUE(sheet->Next()); // save
            auto* save = qobject_cast<DPPSave*>(sheet->GetActivePage());
            ASSERT_NE(save, nullptr);
            save->SetTarget(2);
            save->SetModel(QStringLiteral("Tabella"));
            ASSERT_TRUE(sheet->Finish());
        },
        [&] { return first.printer.ToolTableFormat(nullptr); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(r.m_voce.GetLineSpacing(), 200);
    EXPECT_EQ(r.m_voce.GetPropertyByte() & 3, 3);
    EXPECT_EQ(r.m_text.GetPropertyByte() & 3, 3);
    EXPECT_EQ(r.m_text.GetRightBorder(), DPBorder(30, DPBorder::solid));
    EXPECT_EQ(r.m_voce.GetLeftBorder(), DPBorder(30, DPBorder::solid));
    EXPECT_EQ(r.m_nota.GetLineSpacing(), 80);
    EXPECT_EQ(r.m_nota.GetPropertyByte() & 3, 0);
    EXPECT_EQ(r.m_note.GetPropertyByte() & 3, 0);

    const QString model = DPPUserModelsPath() + QStringLiteral("Tabella.flm");
    ASSERT_TRUE(QFile::exists(model));
    EXPECT_TRUE(DPPModelNames().contains(QStringLiteral("Tabella")));
    EXPECT_EQ(DPPModelFile(QStringLiteral("Tabella")), model);
    const DXMLDocumentPtr document = DXMLOpen(model);
    const DXMLNodePtr root = DXMLSelectSingle(document, "FolionFormatModel");
    ASSERT_TRUE(root);
    for (const char* part : {"Head", "TableHead", "Table", "TableFoot", "Foot", "Interlinea"})
        EXPECT_TRUE(DXMLSelectSingle(root, part)) << part;
    EXPECT_FALSE(DXMLSelectSingle(root, "Table/TopBorder"));

    Printed second;
    EXPECT_EQ(second.printer.ToolTableFormat(nullptr, model), 1);
    for (DPRow* row : {&second.report.m_voce, &second.report.m_nota}) {
        EXPECT_EQ(row->GetLineSpacing(), 200);
        EXPECT_EQ(row->GetLeftBorder(), r.m_voce.GetLeftBorder());
        EXPECT_EQ(row->GetBorder(), r.m_voce.GetBorder());
        EXPECT_EQ(row->ColumnGet(0)->GetMargin(), r.m_text.GetMargin());
        EXPECT_EQ(row->ColumnGet(0)->GetRightBorder(), r.m_text.GetRightBorder());
    }
    QDir(DPPUserModelsPath()).removeRecursively();
}

// Model names are plain file names of the user's models folder.
TEST(ToolsModels, NamesCannotLeaveTheFolder)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    const Case cases[] = {{"Tabella", true}, {"Tabella 2.1", true}, {"", false}, {"   ", false},
        {"..", false}, {"../fuori", false}, {"a/b", false}, {"a\\b", false}, {"/etc/passwd", false},
        {"c:modello", false}};
    for (const Case& c : cases)
        EXPECT_EQ(DPPIsValidModelName(QString::fromUtf8(c.name)), c.valid) << c.name;
    DPPLoad load;
    DPPSave save(&load);
    save.SetTarget(2);
    save.SetModel(QStringLiteral("../fuori"));
    AnswerNextBox();
    EXPECT_FALSE(save.SaveModelFile());
    EXPECT_FALSE(QFile::exists(DPPUserModelsPath() + QStringLiteral("../fuori.flm")));
    EXPECT_TRUE(DPPModelFile(QStringLiteral("../fuori")).isEmpty());
}

// The fonts of a model: the font tool writes both fonts and the rich-text
// flag; the fixed-text tool reads its column font and, saving into the same
// file, replaces only that one, dropping the flag with it. A ".dpm" model is
// listed and read like a ".flm" one.
TEST(ToolsModels, FontModelsShareTheColumnFont)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("caratteri.flm"));
    DPPMultiFont fonts;
    fonts.AddElement(QStringLiteral("Colonne"), DPFont(DPFont::sizeDefault), nullptr,
        QStringLiteral("ColumnFont"));
    fonts.AddElement(QStringLiteral("Intestazioni/Piè pagina"), DPFont(DPFont::sizeHead), nullptr,
        QStringLiteral("HeadFootFont"));
    fonts.ChooseFont(0, DPFont(120, QStringLiteral("DejaVu Serif"), DPFont::styleItalic));
    DPPFontRtf rtf;
    rtf.m_nFlag = 1;
    DPPLoadFont loadFont(&fonts, &rtf);
    DPPSaveFont saveFont(&loadFont);
    saveFont.SetTarget(1);
    saveFont.SetFile(path);
    ASSERT_TRUE(saveFont.SaveModelFile());

    DPPFont font;
    font.SetFont(nullptr, DPFont(DPFont::sizeDefault), nullptr);
    DPPLoadFixedTextObject loadText(&font);
    ASSERT_EQ(loadText.LoadModelFile(path), 1);
    DPFont read(DPFont::sizeDefault);
    font.GetFont(read, nullptr);
    EXPECT_EQ(read, DPFont(120, QStringLiteral("DejaVu Serif"), DPFont::styleItalic));

    font.SetFont(nullptr, DPFont(DPFont::sizeHead), nullptr);
    DPPSaveFixedTextObject saveText(&loadText);
    saveText.SetTarget(1);
    saveText.SetFile(path);
    ASSERT_TRUE(saveText.SaveModelFile());
    DPPMultiFont again;
    again.AddElement(QStringLiteral("Colonne"), DPFont(120, QStringLiteral("x")), nullptr,
        QStringLiteral("ColumnFont"));
    again.AddElement(QStringLiteral("Intestazioni"), DPFont(DPFont::sizeDefault), nullptr,
        QStringLiteral("HeadFootFont"));
    DPPFontRtf rtfAgain;
    rtfAgain.m_nFlag = 1;
    DPPLoadFont loadAgain(&again, &rtfAgain);
    // A ".dpm" copy in the user's folder is offered and read by name.
    QDir().mkpath(DPPUserModelsPath());
    const QString dpm = DPPUserModelsPath() + QStringLiteral("Vecchio.dpm");
    QFile::remove(dpm);
    ASSERT_TRUE(QFile::copy(path, dpm));
    EXPECT_TRUE(DPPModelNames().contains(QStringLiteral("Vecchio")));
    loadAgain.SetSource(2);
    loadAgain.SetModel(QStringLiteral("Vecchio"));
    ASSERT_TRUE(loadAgain.CheckSource());
    DPFont column(DPFont::sizeDefault), headFoot(DPFont::sizeDefault);
    again.GetElement(0, column, nullptr);
    again.GetElement(1, headFoot, nullptr);
    EXPECT_TRUE(column.IsHead());
    EXPECT_TRUE(headFoot.IsHead());
    EXPECT_EQ(rtfAgain.m_nFlag, 0);
    QFile::remove(dpm);

    // A file without the model's root is refused.
    const QString other = dir.filePath(QStringLiteral("altro.flm"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Altro/>");
    file.close();
    AnswerNextBox();
    EXPECT_EQ(loadText.LoadModelFile(other), 0);
}

// The page setup's pages in a model: margins, orientation (portrait where the
// printer cannot turn the paper) and the page's lines.
TEST(ToolsModels, PageSetupModelTableOfCases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pagina.flm"));
    DPPBorder border;
    border.SetLeft(DPBorder());
    border.SetTop(DPBorder());
    border.SetBackColor(0xFFFFFFFFul);
    border.SetLine(DPPBorder::lineLeft, DPBorder(40, DPBorder::dash));
    border.SetLineModified(DPPBorder::lineLeft, 1);
    DPPMargin margin;
    margin.SetMargin(QRect(QPoint(100, 200), QPoint(300, 400)));
    DPPSize size;
    size.SetOrientationAllowed(true);
    size.SetOrientation(2);
    DPPLoadPage load(&border, &margin, &size);
    DPPSavePage save(&load);
    save.SetTarget(1);
    save.SetFile(path);
    ASSERT_TRUE(save.SaveModelFile());

    struct Case
    {
        bool allowed;
        int orientation;
    };
    for (const Case c : {Case {true, 2}, Case {false, 1}}) {
        DPPBorder border2;
        border2.SetLeft(DPBorder());
        border2.SetTop(DPBorder(5, DPBorder::solid));
        border2.SetBackColor(0xFFFFFFFFul);
        DPPMargin margin2;
        DPPSize size2;
        size2.SetOrientationAllowed(c.allowed);
        DPPLoadPage load2(&border2, &margin2, &size2);
        ASSERT_EQ(load2.LoadModelFile(path), 1);
        EXPECT_EQ(size2.GetOrientation(), c.orientation);
        QRect margins;
        margin2.GetMargin(margins);
        EXPECT_EQ(margins, QRect(QPoint(100, 200), QPoint(300, 400)));
        DPBorder left, top(5, DPBorder::solid);
        border2.GetLeft(left);
        border2.GetTop(top);
        EXPECT_EQ(left, DPBorder(40, DPBorder::dash));
        EXPECT_TRUE(top.IsNull());
    }
}

// Without a document the tools have nothing to work on: they show nothing and
// change nothing.
TEST(ToolsSelection, FontToolsWithoutDocumentsDoNothing)
{
    DAvedeer printer;
    EXPECT_EQ(printer.ToolFont(nullptr), 0);
    EXPECT_EQ(printer.ToolFontFixedText(nullptr), 0);
    EXPECT_EQ(printer.ToolFont(nullptr, QStringLiteral("/non/esiste.flm")), 0);
}
