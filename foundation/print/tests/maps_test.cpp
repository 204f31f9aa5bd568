#include "FolionTestReport.h"

#include <folion/DPBookmarkData.h>
#include <folion/DPPreview.h>
#include <folion/DPPreviewMaps.h>

#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString documentMap = DPBookmarkData::NumeraKey(QStringLiteral("_mappadocumento"));

// Index entries with their places: (numbering key, text, level, page, position).
struct Entry
{
    QString key;
    QString text;
    int level;
    unsigned page;
    int position;
};

void AddEntries(DPBookmarkData& data, const QList<Entry>& entries)
{
    for (const Entry& e : entries) {
        const int k = data.AddIndex(e.key, e.text, e.level);
        DPNumeraIndiceElement_t element;
        data.GetIndex(k, element);
        data.SetBookmarkPage(element.bookmark, e.page, e.page, e.position);
    }
}

QString Shape(QTreeWidgetItem* item)
{
    QString text = item->text(0);
    if (item->childCount()) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << Shape(item->child(i));
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

QString Shape(QTreeWidget* tree)
{
    QStringList items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        items << Shape(tree->topLevelItem(i));
    return items.join(QLatin1Char(' '));
}

class TestFrame : public QMainWindow, public DPPaneManagerHost
{
public:
    TestFrame()
    {
        setCentralWidget(new QWidget(this));
        statusBar();
        resize(900, 700);
    }
    QMainWindow* GetPaneManager() override { return this; }
};

} // namespace

// The nesting of both maps, as the headings and entries come.
TEST(PreviewMaps, NestingTableOfCases)
{
    const QString a = DPBookmarkData::NumeraKey(QStringLiteral("a"));
    const QString b = DPBookmarkData::NumeraKey(QStringLiteral("b"));
    struct Case
    {
        const char* name;
        QList<Entry> entries;
        const char* document;
        const char* element;
    };
    const QList<Case> cases = {
        {"levels 0 1 1 0",
            {{documentMap, "A", 0, 1, 10}, {documentMap, "B", 1, 1, 20},
                {documentMap, "C", 1, 2, 10}, {documentMap, "D", 0, 3, 10}},
            "A(B,C) D", "Nessun indice disponibile"},
        {"level 2 after level 0", {{documentMap, "A", 0, 1, 10}, {documentMap, "B", 2, 1, 20}},
            "A(B)", "Nessun indice disponibile"},
        {"a heading of no level is left out",
            {{documentMap, "A", 0, 1, 10}, {documentMap, "fine", -1, 2, 10}}, "A",
            "Nessun indice disponibile"},
        {"numbering A closes the levels of B",
            {{a, "A1", 0, 1, 10}, {b, "B1", 0, 1, 20}, {b, "B2", 0, 2, 10}, {a, "A2", 0, 3, 10}},
            "", "A1(B1,B2) A2"},
        {"a deeper entry of the same numbering",
            {{a, "A1", 0, 1, 10}, {a, "A1.1", 1, 1, 20}, {a, "A2", 0, 2, 10}}, "", "A1(A1.1) A2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DPBookmarkData data;
        AddEntries(data, c.entries);
        DPPreviewMaps maps;
        maps.Fill(data, data.GetIndexSize() - 1);
        maps.End();
        EXPECT_EQ(Shape(maps.GetDocumentMap()), QString::fromUtf8(c.document));
        EXPECT_EQ(Shape(maps.GetElementMap()), QString::fromUtf8(c.element));
    }
}

// Entries come in pieces while pages are stored; the result is the same.
TEST(PreviewMaps, GrowsInPiecesAndStartsAgain)
{
    const QString a = DPBookmarkData::NumeraKey(QStringLiteral("a"));
    const QString b = DPBookmarkData::NumeraKey(QStringLiteral("b"));
    DPBookmarkData data;
    AddEntries(data,
        {{a, "A1", 0, 1, 10}, {b, "B1", 0, 1, 20}, {documentMap, "Capo", 0, 2, 0},
            {b, "B2", 0, 2, 10}, {a, "A2", 0, 3, 10}});
    DPPreviewMaps maps;
    for (int last = 0; last < data.GetIndexSize(); ++last)
        maps.Fill(data, last);
    EXPECT_EQ(Shape(maps.GetElementMap()), QStringLiteral("A1(B1,B2) A2"));
    EXPECT_EQ(Shape(maps.GetDocumentMap()), QStringLiteral("Capo"));
    maps.Reset();
    EXPECT_EQ(maps.GetElementMap()->topLevelItemCount(), 0);
    maps.Fill(data, 1);
    EXPECT_EQ(Shape(maps.GetElementMap()), QStringLiteral("A1(B1)"));
}

// A heading with nothing of its own before the next one (same page and
// position) is grey, whatever the levels; one with content stays black.
TEST(PreviewMaps, EmptyHeadingsAreGrey)
{
    DPBookmarkData data;
    AddEntries(data,
        {{documentMap, "Capitolo 1", 0, 1, 100}, {documentMap, "Sezione 1.1", 1, 1, 100},
            {documentMap, "Sezione 1.2", 1, 2, 300}, {documentMap, "Capitolo 2", 0, 3, 50},
            {documentMap, "Capitolo 3", 0, 3, 50}});
    DPPreviewMaps maps;
    maps.Fill(data, data.GetIndexSize() - 1);
    QTreeWidget* tree = maps.GetDocumentMap();
    EXPECT_TRUE(DPPreviewMaps::IsGrey(DPPreviewMaps::FindItem(tree, 0)));
    EXPECT_FALSE(DPPreviewMaps::IsGrey(DPPreviewMaps::FindItem(tree, 1)));
    EXPECT_FALSE(DPPreviewMaps::IsGrey(DPPreviewMaps::FindItem(tree, 2)));
    EXPECT_TRUE(DPPreviewMaps::IsGrey(DPPreviewMaps::FindItem(tree, 3)));
    EXPECT_FALSE(DPPreviewMaps::IsGrey(DPPreviewMaps::FindItem(tree, 4)));
}

// Each map selects the entry that starts on the page, else the last one
// before it; before the first entry nothing is selected.
TEST(PreviewMaps, SyncToPagesTableOfCases)
{
    const QString a = DPBookmarkData::NumeraKey(QStringLiteral("a"));
    DPBookmarkData data;
    AddEntries(data,
        {{documentMap, "Capo 1", 0, 2, 0}, {a, "Voce 1", 0, 2, 10}, {a, "Voce 2", 0, 4, 10},
            {documentMap, "Capo 2", 0, 6, 0}, {a, "Voce 3", 0, 6, 20}});
    DPPreviewMaps maps;
    maps.Fill(data, data.GetIndexSize() - 1);
    struct Case
    {
        unsigned page;
        int element;
        int document;
    };
    const QList<Case> cases
        = {{1, -1, -1}, {2, 1, 0}, {3, 1, 0}, {4, 2, 0}, {5, 2, 0}, {6, 4, 3}, {9, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        maps.Sync(data, c.page, true, true);
        EXPECT_EQ(DPPreviewMaps::ItemEntry(maps.GetElementMap()->currentItem()), c.element);
        EXPECT_EQ(DPPreviewMaps::ItemEntry(maps.GetDocumentMap()->currentItem()), c.document);
    }
    // Picking an entry asks for its page, syncing only the other map.
    QList<QList<int>> asked;
    QObject::connect(
        &maps, &DPPreviewMaps::pageRequested, [&](unsigned page, int element, int document) {
            asked.append({int(page), element, document});
        });
    maps.GetElementMap()->setCurrentItem(DPPreviewMaps::FindItem(maps.GetElementMap(), 2));
    maps.GetDocumentMap()->setCurrentItem(DPPreviewMaps::FindItem(maps.GetDocumentMap(), 0));
    EXPECT_EQ(asked, (QList<QList<int>> {{4, 0, 1}, {2, 1, 0}}));
}

// A previewed report with a document map: the panes stand in the frame, the
// maps fill while it paginates and follow the page; the print command gives the
// printer a title cut to 31 characters and leaves the document's title whole.
TEST(PreviewMaps, PreviewPanesPrintTitleAndRibbon)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 180; ++i) {
            if (i % 60 == 1)
                r.DocumentMapAdd(QStringLiteral("Capitolo %1").arg(i / 60 + 1), 0);
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1.0);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.SetPreview(1);
    printer.PreparePrinting();
    TestFrame frame;
    const QString title
        = QStringLiteral("Computo metrico estimativo dei lavori di ristrutturazione");
    frame.setWindowTitle(title);
    frame.show();
    auto* preview = new DPPreview(&printer, &frame);
    ASSERT_TRUE(preview->Open(false));
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    QCoreApplication::processEvents();

    for (int id : {DPPreview::paneElementMap, DPPreview::paneDocumentMap, DPPreview::paneProperty})
        ASSERT_NE(preview->GetPane(id), nullptr);
    QTreeWidget* map = preview->GetMaps()->GetDocumentMap();
    ASSERT_EQ(map->topLevelItemCount(), 3);
    EXPECT_EQ(map->topLevelItem(1)->text(0), QStringLiteral("Capitolo 2"));
    EXPECT_EQ(preview->GetMaps()->GetElementMap()->topLevelItem(0)->text(0),
        QStringLiteral("Nessun indice disponibile"));
    // Picking the second chapter goes to its page.
    const unsigned page = DPPreviewMaps::EntryPage(printer.GetBookmarkData(), 1);
    ASSERT_GT(page, 1u);
    map->setCurrentItem(map->topLevelItem(1));
    EXPECT_EQ(preview->GetCurrentPage(), page);
    preview->SetCurrentPage(1, 1, 1);
    EXPECT_EQ(map->currentItem(), map->topLevelItem(0));

    // Panes: the toggle closes and opens again; the check mark follows.
    EXPECT_EQ(preview->IsCommandChecked(DPPreview::cmdPaneDocumentMap), 1);
    preview->OnCommand(DPPreview::cmdPaneDocumentMap);
    EXPECT_EQ(preview->IsCommandChecked(DPPreview::cmdPaneDocumentMap), 0);
    preview->OnCommand(DPPreview::cmdPaneDocumentMap);
    EXPECT_EQ(preview->IsCommandChecked(DPPreview::cmdPaneDocumentMap), 1);
    preview->OnCommand(DPPreview::cmdRestorePanes);
    ASSERT_NE(preview->GetPane(DPPreview::paneElementMap), nullptr);
    EXPECT_EQ(preview->GetPane(DPPreview::paneDocumentMap)->widget(), map);

    QString printed;
    const DPPreview::PrintPagesFunction keep = DPPreview::PrintPagesHandler();
    DPPreview::PrintPagesHandler()
        = [&](DAvedeer*, const QString& text, long, const QString&, int) {
              printed = text;
              frame.setWindowTitle(text);
          };
    EXPECT_TRUE(preview->OnCommand(DPPreview::cmdPrint));
    DPPreview::PrintPagesHandler() = keep;
    EXPECT_EQ(printed, title.left(31));
    EXPECT_EQ(frame.windowTitle(), title);
    EXPECT_EQ(DPPreview::PrintTitle(QString(31, QLatin1Char('x'))).size(), 31);

    // The ribbon tab: four groups, their controls in order, commands that reach
    // the preview through the host.
    DRibbonBar ribbon;
    ribbon.SetOwner(preview);
    DRibbonTab* tab = FolionPreviewCreateRibbon(&ribbon, 7000);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetGroupCount(), 4);
    EXPECT_EQ(tab->GetGroup(0)->GetCaption(), QStringLiteral("Stampa"));
    QList<unsigned> ids;
    for (int i = 0; i < tab->GetGroup(3)->GetCount(); ++i)
        ids << tab->GetGroup(3)->GetAt(i)->GetID();
    EXPECT_EQ(ids, (QList<unsigned> {6205, 6207, 32772, 40019, 6200, 6201, 6061, 6060, 6065}));
    EXPECT_EQ(tab->GetGroup(3)->GetAt(4)->GetType(), int(DControlRadioButton));
    EXPECT_TRUE(tab->GetGroup(3)->GetAt(6)->GetBeginGroup());
    ribbon.UpdateControl(tab->GetGroup(3)->GetAt(3));
    EXPECT_EQ(tab->GetGroup(3)->GetAt(3)->GetChecked(), preview->IsRulersShown() ? 1 : 0);
    ribbon.Execute(40019);
    ribbon.UpdateControl(tab->GetGroup(3)->GetAt(3));
    EXPECT_EQ(tab->GetGroup(3)->GetAt(3)->GetChecked(), preview->IsRulersShown() ? 1 : 0);
    preview->Close();
    QCoreApplication::processEvents();
}
