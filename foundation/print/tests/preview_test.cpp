#include "FolionTestReport.h"

#include <folion/DPPFont.h>
#include <folion/DPPreview.h>
#include <folion/DPPreviewProperty.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPPropertyGridItem.h>
#include <folion/DPRulerBar.h>
#include <folion/FolionMouseTrack.h>

#include <kernix/DNumber.h>
#include <kernix/DUnit.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A module's frame: a main window with a view, answering for its docking panes.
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

// A report of several pages, paginated and shown in a preview of a test frame.
class PreviewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts from the default panes, not from the layout an
        // earlier one left.
        QSettings().remove(QStringLiteral("Printer"));
        report = std::make_unique<TestReport>();
        report->process = [](TestReport& r) {
            for (int i = 1; i <= 150; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), i, 1.0);
        };
        printer = std::make_unique<DAvedeer>();
        SetupTestPrinter(*printer);
        printer->PrintAdd(report.get());
        printer->SetPreview(1);
        printer->PreparePrinting();
        frame = std::make_unique<TestFrame>();
        frame->show();
        preview = new DPPreview(printer.get(), frame.get());
        ASSERT_TRUE(preview->Open(false));
        ASSERT_EQ(printer->WaitEnd(), DAvedeer::stateEnded);
        QCoreApplication::processEvents();
        ASSERT_GE(preview->GetPagesReady(), 3u);
    }

    void TearDown() override
    {
        if (preview)
            preview->Close();
        QCoreApplication::processEvents();
        frame.reset();
        printer.reset();
        report.reset();
    }

    void Paint() { preview->viewport()->grab(); }

    // The view point of a page point on slot 0.
    QPoint View(QPoint page)
    {
        EXPECT_TRUE(preview->PageToScreen(page, 0, 1));
        return page;
    }

    // The middle of the first body band of the row on the current page.
    int BodyY()
    {
        const DPMemPage& page = preview->GetPageInfo(0).memPage;
        int y = page.m_margins.top();
        for (const DPPagePart& part : page.m_parts) {
            if (part.kind == DPPagePart::kindRow)
                return y + part.extent / 2;
            y += part.extent;
        }
        return y;
    }

    void WaitPaginated()
    {
        printer->WaitEnd();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TestReport> report;
    std::unique_ptr<DAvedeer> printer;
    std::unique_ptr<TestFrame> frame;
    QPointer<DPPreview> preview;
};

} // namespace

TEST(PreviewZoom, TypedPercentagesTableOfCases)
{
    struct Case
    {
        const char* text;
        DPPreviewZoomDlg::ParseResult result;
        int zoom;
    };
    const Case cases[] = {
        {"75.9", DPPreviewZoomDlg::parseOk, 75},
        {" 120 % ", DPPreviewZoomDlg::parseOk, 120},
        {"\t200%", DPPreviewZoomDlg::parseOk, 200},
        {"", DPPreviewZoomDlg::parseOk, 100},
        {"15", DPPreviewZoomDlg::parseRange, -1},
        {"600", DPPreviewZoomDlg::parseRange, -1},
        {"-40", DPPreviewZoomDlg::parseRange, -1},
        {"12x", DPPreviewZoomDlg::parseInvalid, -1},
        {"50 %%", DPPreviewZoomDlg::parseInvalid, -1},
    };
    for (const Case& c : cases) {
        int zoom = -1;
        EXPECT_EQ(DPPreviewZoomDlg::ParseZoom(QString::fromLatin1(c.text), zoom), c.result)
            << c.text;
        EXPECT_EQ(zoom, c.zoom) << c.text;
    }
}

TEST(PreviewZoom, DialogSaysWhyATextIsRefused)
{
    DPPreviewZoomDlg dialog;
    dialog.SetZoom(130);
    EXPECT_EQ(dialog.GetRadio(), 3);
    EXPECT_EQ(dialog.GetZoom(), 130);
    const struct
    {
        const char* text;
        const char* message;
    } cases[]
        = {{"15", "Lo zoom deve essere compreso tra 20% e 500%"}, {"12x", "Numero non valido"}};
    for (const auto& c : cases) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        dialog.GetEdit()->setText(QString::fromLatin1(c.text));
        EXPECT_FALSE(dialog.ValidateEdit());
        EXPECT_EQ(shown, QString::fromUtf8(c.message));
        EXPECT_EQ(dialog.GetZoom(), 130);
    }
    dialog.GetEdit()->setText(QStringLiteral(" 250 %"));
    EXPECT_TRUE(dialog.ValidateEdit());
    EXPECT_EQ(dialog.GetZoom(), 250);
    EXPECT_EQ(dialog.GetEdit()->text(), QStringLiteral("250%"));
    dialog.SetZoom(DPPreview::zoomTwoPages);
    EXPECT_EQ(dialog.GetZoom(), DPPreview::zoomTwoPages);
}

TEST(PropertyGridItems, MeasurementsTableOfCases)
{
    const QString sep = DNumberDefaultDecimal();
    struct Case
    {
        QString typed; // empty: shown only
        long value;
        int unit;
        long lower, upper;
        long twips;
        QString shown;
    };
    const Case cases[] = {
        {QString(), 567, dunitCentimetre, 0, 31680, 567, QStringLiteral("1 cm")},
        {QStringLiteral("2") + sep + QStringLiteral("5"), 0, dunitCentimetre, 0, 31680, 1420,
            QStringLiteral("2") + sep + QStringLiteral("5 cm")},
        {QStringLiteral("3 pt"), 0, dunitCentimetre, 0, 31680, 60, QString()},
        {QStringLiteral("10 pt"), 0, dunitPoint, 0, 120, 120, QStringLiteral("6 pt")},
        {QString(), 30, dunitPoint, 0, 120, 30, QStringLiteral("1") + sep + QStringLiteral("5 pt")},
    };
    for (const Case& c : cases) {
        DPPropertyGridItemTwips item(
            QStringLiteral("Lunghezza"), c.value, c.unit, c.lower, c.upper);
        if (!c.typed.isEmpty()) {
            item.OnValueChanged(c.typed);
            EXPECT_TRUE(item.IsModified()) << c.typed.toStdString();
        }
        EXPECT_EQ(item.GetDataValue(), c.twips) << c.typed.toStdString();
        if (!c.shown.isEmpty())
            EXPECT_EQ(item.GetValueText(), c.shown) << c.typed.toStdString();
    }
    // Not a measurement: refused, the old value stays and nothing is modified.
    DPPropertyGridItemTwips item(QStringLiteral("Margine"), 284, dunitCentimetre, 0, 620);
    item.OnValueChanged(QStringLiteral("abc"));
    EXPECT_EQ(item.GetDataValue(), 284);
    EXPECT_FALSE(item.IsModified());
    DPPropertyGridItemVerticalDimension height(QStringLiteral("Altezza"), -1);
    EXPECT_EQ(height.GetValueText(), QStringLiteral("Autodimensione"));
    height.OnValueChanged(QStringLiteral("Nascosta"));
    EXPECT_EQ(height.GetDataValue(), 0);
}

TEST(PropertyGridItems, OneMarginSideKeepsTheOthersExact)
{
    DPPropertyGrid grid;
    auto* category = new DPPropertyItem(DPPropertyItem::kindCategory, QStringLiteral("Aspetto"));
    grid.addTopLevelItem(category);
    auto* margin = new DPPropertyGridItemTwipsRect(QStringLiteral("Margine"),
        DPPropertyGridItemTwipsRect::Make(100, 100, 100, 100), dunitCentimetre, 0, 620);
    category->addChild(margin);
    QSignalSpy changed(&grid, &DPPropertyGrid::itemValueChanged);
    margin->GetChild(0)->OnValueChanged(
        QStringLiteral("0") + DNumberDefaultDecimal() + QStringLiteral("5"));
    EXPECT_EQ(margin->GetRect(), DPPropertyGridItemTwipsRect::Make(284, 100, 100, 100));
    EXPECT_TRUE(margin->IsModified());
    EXPECT_GE(changed.count(), 1);
    // A text with three pieces, the middle one blank: missing and blank sides are 0.
    margin->OnValueChanged(QStringLiteral("1 cm; ; 2 cm"));
    EXPECT_EQ(margin->GetRect(), DPPropertyGridItemTwipsRect::Make(568, 0, 620, 0));
}

TEST(PropertyGridItems, ChoicesTableOfCases)
{
    struct Case
    {
        unsigned word;
        bool automatic;
        const char* shown;
        const char* pick;
        unsigned result;
    };
    const Case horizontal[] = {
        {0x20, false, "Sinistra", "Destra", 0x24},
        {0x20, true, "Automatico", "Centrato", 0x22},
        {0x14, false, "Destra", "Giustificato", 0x18},
    };
    for (const Case& c : horizontal) {
        DPPropertyGridItemHorizontalAlign item(QStringLiteral("Orizzontale"), c.word, c.automatic);
        EXPECT_EQ(item.GetValueText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(item.Merge(c.word), c.word); // untouched: the word stays
        item.OnValueChanged(QString::fromLatin1(c.pick));
        EXPECT_EQ(item.Merge(c.word), c.result) << c.pick;
    }
    DPPropertyGridItemVerticalAlign vertical(QStringLiteral("Verticale"), 0x02);
    EXPECT_EQ(vertical.GetValueText(), QStringLiteral("Superiore"));
    vertical.OnValueChanged(QStringLiteral("Inferiore"));
    EXPECT_EQ(vertical.Merge(0x02), 0x12u);

    DPPropertyGridItemBool yes(QStringLiteral("Visibile"), 0);
    DPPropertyGridItemText dependant(QStringLiteral("Testo"), QStringLiteral("x"));
    yes.AddDependent(&dependant);
    yes.OnValueChanged(QStringLiteral("si"));
    EXPECT_EQ(yes.GetCheck(), 1);
    EXPECT_FALSE(dependant.IsReadOnly());
    yes.OnValueChanged(QStringLiteral("forse"));
    EXPECT_EQ(yes.GetCheck(), 0);
    EXPECT_TRUE(dependant.IsReadOnly());

    DPPropertyGridItemOrientation angle(QStringLiteral("Orientamento"), 450);
    EXPECT_EQ(angle.GetValueText(), QString());
    EXPECT_EQ(angle.GetDataValue(), 450);

    const int styles[] = {18, 2 | 16, 4 | 8, 32};
    const int expected[] = {18, 18, 4, 32};
    for (int i = 0; i < 4; ++i) {
        DPPText page;
        page.SetStyle(styles[i]);
        EXPECT_EQ(page.GetStyle(), expected[i]) << styles[i];
    }
}

TEST(PropertyGridItems, BordersWriteOnlyTheChangedParts)
{
    DPBorder first(10, DPBorder::LineStyle_e(1));
    first.SetColor(0x0000FF);
    DPBorder second(40, DPBorder::LineStyle_e(3));
    second.SetColor(0x00FF00);
    auto* border = new DPPropertyGridItemBorder(QStringLiteral("Bordo superiore"), first);
    border->SetBorder(second, 1);
    EXPECT_EQ(border->GetColorItem()->GetValueText(), QString());
    EXPECT_EQ(border->GetSizeItem()->GetValueText(), QString());
    border->GetColorItem()->OnValueChanged(QStringLiteral("#FF0000"));
    EXPECT_TRUE(border->IsModified());
    DPBorder a = first;
    DPBorder b = second;
    border->ApplyTo(a);
    border->ApplyTo(b);
    // Only the colour goes to each: their own styles and thicknesses stay.
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(b.GetSize(), 40);
    EXPECT_EQ(b.GetStyle(), DPBorder::LineStyle_e(3));
    EXPECT_EQ(a.GetColor(), 0x0000FFul);
    EXPECT_EQ(b.GetColor(), 0x0000FFul);
    // A style on a line of no thickness gives it 5 twips; 10 pt is 6 pt at most.
    auto* none = new DPPropertyGridItemBorder(QStringLiteral("Bordo sinistro"), DPBorder());
    none->GetTypeItem()->OnValueChanged(DPPropertyGridItemBorderType::StyleNames().value(1));
    DPBorder out;
    none->GetBorder(out);
    EXPECT_EQ(out.GetSize(), 5);
    none->GetSizeItem()->OnValueChanged(QStringLiteral("10 pt"));
    none->GetBorder(out);
    EXPECT_EQ(out.GetSize(), 120);
    EXPECT_EQ(none->GetSizeItem()->GetValueText(), QStringLiteral("6 pt"));
    delete border;
    delete none;
}

TEST(PropertyGridItems, CancelledFontChoiceLeavesTheItemAlone)
{
    auto saved = DPPropertyGridItemFont::FontChooser();
    bool confirm = false;
    DPPropertyGridItemFont::FontChooser() = [&confirm](DPFont& font, DAvedeer*) {
        if (confirm)
            font = DPFont(120, QStringLiteral("DejaVu Sans"));
        return confirm;
    };
    DAvedeer printer;
    DPPropertyGridItemFont item(QStringLiteral("Carattere"), DPFont(DPFont::sizeHead), &printer);
    EXPECT_TRUE(item.GetValueText().startsWith(DPFont(DPFont::sizeHead).GetText() + " ("));
    item.OnValueChanged(QStringLiteral("Personalizza..."));
    EXPECT_FALSE(item.IsModified());
    DPFont font;
    item.GetFont(font);
    EXPECT_TRUE(font.IsHead());
    confirm = true;
    item.OnValueChanged(QStringLiteral("Personalizza..."));
    EXPECT_TRUE(item.IsModified());
    item.GetFont(font);
    EXPECT_EQ(font.GetSize(), 120);
    DPPropertyGridItemFont::FontChooser() = saved;
}

TEST_F(PreviewFixture, PagesShowAsTheyArriveAndNavigationWaitsForTheEnd)
{
    // A pass begins again: nothing is ready, then page 1 comes.
    preview->OnPaginateStateChange(DAvedeer::eventPassBegins, 0);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 0);
    preview->OnPaginateStateChange(DAvedeer::eventPageStored, 1);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 1);
    // Two pages shown with one ready draw one slot and show one page number.
    preview->SetZoom(DPPreview::zoomTwoPages);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 1);
    EXPECT_EQ(preview->GetPageIndicator(), QStringLiteral("Pagina 1"));
    preview->OnPaginateStateChange(DAvedeer::eventPageStored, 2);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 2);
    EXPECT_EQ(preview->GetPageIndicator(), QStringLiteral("Pagine 1-2"));
    // Past the pages ready while paginating: empty slots, then the end clamps.
    preview->SetZoom(DPPreview::zoomOnePage);
    preview->SetCurrentPage(9);
    EXPECT_EQ(preview->GetCurrentPage(), 9u);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 0);
    preview->OnPaginateStateChange(DAvedeer::eventPassEnded, 3);
    EXPECT_EQ(preview->GetCurrentPage(), 3u);
    preview->SetCurrentPage(7);
    EXPECT_EQ(preview->GetCurrentPage(), 3u);
}

TEST_F(PreviewFixture, WheelAndKeysMoveThroughPages)
{
    preview->SetCurrentPage(1);
    QWheelEvent back(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->viewport(), &back);
    EXPECT_EQ(preview->GetCurrentPage(), 3u);
    QTest::keyClick(preview, Qt::Key_Home);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    QTest::keyClick(preview, Qt::Key_End);
    EXPECT_EQ(preview->GetCurrentPage(), preview->GetPagesReady());
    EXPECT_FALSE(preview->OnCommand(DPPreview::cmdNextPage));
    // The magnifier: 100% first, one page fitted again on the second click.
    preview->SetCurrentPage(1);
    Paint();
    const QPoint centre = preview->GetPageInfo(0).rectScreen.center();
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(preview->GetZoom(), 100);
    EXPECT_EQ(preview->GetZoomState(), DPPreview::zoomZoomed);
    Paint();
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {},
        preview->GetPageInfo(0).rectScreen.translated(preview->GetScrollOrigin()).center());
    EXPECT_EQ(preview->GetZoom(), DPPreview::zoomOnePage);
}

TEST_F(PreviewFixture, DraggedColumnEdgePaginatesWithTheNewWidth)
{
    preview->OnCommand(DPPreview::cmdEditMode);
    Paint();
    DPRow& row = report->m_row;
    const int index = row.ColumnIndex(&report->m_quantity);
    const int edge = row.GetColumnLeft(index) + row.GetColumnPixelWidth(index);
    const int before = row.GetColumnPixelWidth(index);
    const QPoint press = View(QPoint(edge - 1, BodyY()));
    DPPreview::HitInfo_t info;
    preview->HitTest(press, info);
    ASSERT_EQ(info.code, DPPreview::hitColumnEdge);
    EXPECT_EQ(info.item, &report->m_quantity);
    EXPECT_TRUE(DPPreview::HitStatusText(info).endsWith(QStringLiteral("'Quantità'")));
    QSignalSpy passes(printer.get(), &DAvedeer::PaginateStateChange);
    QTest::mousePress(preview->viewport(), Qt::LeftButton, {}, press);
    ASSERT_NE(preview->GetTracker(), nullptr);
    QTest::mouseMove(preview->viewport(), press + QPoint(40, 0));
    EXPECT_TRUE(
        preview->GetMessageString().startsWith(QStringLiteral("Larghezza colonna 'Quantità': ")));
    EXPECT_EQ(preview->GetHRuler()->GetMarker(), press.x() + 40);
    QTest::mouseRelease(preview->viewport(), Qt::LeftButton, {}, press + QPoint(40, 0));
    EXPECT_EQ(preview->GetTracker(), nullptr);
    EXPECT_TRUE(preview->GetMessageString().isEmpty());
    EXPECT_GT(report->m_quantity.GetSize().GetValue(), 1440);
    EXPECT_TRUE(report->m_quantity.GetPropertyByte() & DPObject::propertyChanged);
    WaitPaginated();
    EXPECT_GE(passes.count(), 2);
    EXPECT_GT(row.GetColumnPixelWidth(index), before + 20);

    // Escape cancels a margin drag: nothing changes.
    Paint();
    const QRect margins = report->m_section.GetMargin();
    const DPMemPage& page = preview->GetPageInfo(0).memPage;
    const QPoint line = View(QPoint(page.m_margins.left(), page.m_pageSize.height() / 2));
    QTest::mousePress(preview->viewport(), Qt::LeftButton, {}, line);
    ASSERT_NE(preview->GetTracker(), nullptr);
    QTest::mouseMove(preview->viewport(), line + QPoint(30, 0));
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_EQ(preview->GetTracker(), nullptr);
    EXPECT_EQ(report->m_section.GetMargin(), margins);
}

TEST_F(PreviewFixture, CtrlClickTogglesAColumnAndThePaneShowsItsAncestors)
{
    preview->OnCommand(DPPreview::cmdEditMode);
    Paint();
    DPRow& row = report->m_row;
    const auto middle = [&](DPColumn* column) {
        const int index = row.ColumnIndex(column);
        return View(QPoint(row.GetColumnLeft(index) + row.GetColumnPixelWidth(index) / 2, BodyY()));
    };
    DPPreviewProperty* pane = preview->GetPropertyPane();
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, middle(&report->m_description));
    ASSERT_EQ(pane->GetSelection(), QList<DPObject*>({&report->m_description}));
    QTest::mouseClick(
        preview->viewport(), Qt::LeftButton, Qt::ControlModifier, middle(&report->m_amount));
    EXPECT_EQ(pane->GetSelection(), QList<DPObject*>({&report->m_description, &report->m_amount}));
    EXPECT_FALSE(preview->GetPageInfo(0).selection.isEmpty());
    QTest::mouseClick(
        preview->viewport(), Qt::LeftButton, Qt::ControlModifier, middle(&report->m_amount));
    EXPECT_EQ(pane->GetSelection(), QList<DPObject*>({&report->m_description}));
    EXPECT_EQ(preview->GetTracker(), nullptr);

    // One column: a tab for it and each ancestor, labelled with their types.
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, middle(&report->m_quantity));
    QTabBar* tabs = pane->GetTabs();
    QStringList labels;
    for (DPObject* o = &report->m_quantity; o; o = o->GetParentObject())
        labels << o->GetType();
    ASSERT_EQ(tabs->count(), labels.size());
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->tabText(i), labels[i]);
    EXPECT_FALSE(preview->IsCommandEnabled(DPPreview::cmdSave));
    DPPropertyItem* size
        = pane->GetGrid()->FindItem(FolionLoadString(15139), FolionLoadString(15352));
    ASSERT_NE(size, nullptr);
    size->EditValue(2000);
    EXPECT_TRUE(pane->IsDirty());
    QSignalSpy passes(printer.get(), &DAvedeer::PaginateStateChange);
    EXPECT_TRUE(preview->OnCommand(DPPreview::cmdSave));
    EXPECT_FALSE(pane->IsDirty());
    EXPECT_EQ(report->m_quantity.GetSize().GetValue(), 2000);
    EXPECT_TRUE(report->m_quantity.GetPropertyByte() & DPObject::propertyChanged);
    WaitPaginated();
    EXPECT_GE(passes.count(), 2);
    // The row's tab shows the row; "Livello superiore" moves to the parent.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(pane->GetCurrentTab(), 1);
    EXPECT_TRUE(preview->OnCommand(DPPreview::cmdLevelUp));
    EXPECT_EQ(pane->GetSelection(), QList<DPObject*>({&report->m_row}));
}

TEST_F(PreviewFixture, DocumentThatGoesWhileShownLeavesNothingDangling)
{
    preview->OnCommand(DPPreview::cmdEditMode);
    Paint();
    DPRow& row = report->m_row;
    const int index = row.ColumnIndex(&report->m_amount);
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {},
        View(QPoint(row.GetColumnLeft(index) + row.GetColumnPixelWidth(index) / 2, BodyY())));
    ASSERT_EQ(preview->GetPropertyPane()->GetSelection().size(), 1);
    // Repaginating while shown, then the document goes.
    preview->RestartPaginate(1);
    report.reset();
    QCoreApplication::processEvents();
    preview->ResetPages(0);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 0);
    EXPECT_TRUE(preview->GetPropertyPane()->GetSelection().isEmpty());
    DPPreview::HitInfo_t info;
    preview->HitTest(QPoint(100, 100), info);
    EXPECT_EQ(info.code, DPPreview::hitNone);
    // And the printer goes before the pane.
    printer.reset();
    Paint();
    EXPECT_EQ(preview->GetPrinter(), nullptr);
    EXPECT_EQ(preview->GetSlotsDrawn(), 0);
}

TEST_F(PreviewFixture, RulersFollowTheUnitAndTheirSettingSurvivesClosing)
{
    preview->SetZoom(100);
    Paint();
    DPHRulerBar* ruler = preview->GetHRuler();
    ASSERT_TRUE(preview->IsRulersShown());
    ruler->CheckUnit();
    if (ruler->GetUnit().m_nTPU == 568) {
        // At 100% a centimetre is wider than "000": numbered every centimetre.
        QStringList labels;
        for (const DPRulerBar::Tick_t& tick : ruler->Ticks(0))
            if (tick.length == 0)
                labels << tick.label;
        EXPECT_EQ(labels.mid(0, 3), QStringList({"1", "2", "3"}));
    }
    // A screenshot of the preview with rulers and property pane.
    preview->SetZoom(DPPreview::zoomOnePage);
    preview->OnCommand(DPPreview::cmdEditMode);
    Paint();
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(FOLION_TEST_ARTEFACTS);
    QDir().mkpath(folder);
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/preview.png")));

    preview->OnCommand(DPPreview::cmdRuler);
    EXPECT_FALSE(preview->IsRulersShown());
    preview->Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->centralWidget() != nullptr, true);

    DAvedeer again;
    SetupTestPrinter(again);
    TestReport second;
    again.PrintAdd(&second);
    again.PreparePrinting();
    auto* reopened = new DPPreview(&again, frame.get());
    ASSERT_TRUE(reopened->Open(false));
    EXPECT_FALSE(reopened->IsRulersShown());
    reopened->OnCommand(DPPreview::cmdRuler);
    reopened->Close();
    QCoreApplication::processEvents();
}

namespace {

// An object with a margin rectangle, a height and a static text.
class MarginObject : public DPObject
{
public:
    QString GetType() const override { return QStringLiteral("Colonna"); }
    void PropertyExchange(DPPropertyExchange& exchange) override
    {
        DPPropertyItem* look = exchange.EX_CategoryAppearance();
        exchange.EX_StaticText(look, QStringLiteral("Origine"), origin);
        exchange.EX_TwipsRect(look, QStringLiteral("Margine"), margin, dunitCentimetre, 0, 620);
        exchange.EX_VerticalDimension(look, QStringLiteral("Altezza"), height);
    }
    QString origin = QStringLiteral("modulo");
    QRect margin = DPPropertyGridItemTwipsRect::Make(100, 100, 100, 100);
    int height = -1;
};

} // namespace

TEST(PropertyGridItems, ExchangeWritesOnlyTheEditedSideToEveryObject)
{
    MarginObject a;
    MarginObject b;
    b.margin = DPPropertyGridItemTwipsRect::Make(50, 60, 70, 80);
    b.origin = QStringLiteral("altro");
    DPPropertyGrid grid;
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 2);
        a.PropertyExchange(exchange);
        b.PropertyExchange(exchange);
    }
    const QString look = FolionLoadString(15139);
    EXPECT_EQ(grid.FindItem(look, QStringLiteral("Origine"))->GetValueText(), QString());
    auto* margin = dynamic_cast<DPPropertyGridItemTwipsRect*>(
        grid.FindItem(look, QStringLiteral("Margine")));
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->GetValueText(), QString());
    margin->GetChild(1)->OnValueChanged(QStringLiteral("1 cm"));
    {
        DPPropertyExchange exchange(nullptr, &grid, 1, 2);
        a.PropertyExchange(exchange);
        b.PropertyExchange(exchange);
    }
    // Only the side edited goes to each object; their other sides stay their own.
    EXPECT_EQ(a.margin, DPPropertyGridItemTwipsRect::Make(100, 568, 100, 100));
    EXPECT_EQ(b.margin, DPPropertyGridItemTwipsRect::Make(50, 568, 70, 80));
    EXPECT_EQ(a.height, -1);
}

TEST(PropertyGridItems, ColumnsTakeOnlyTheBorderPartTheUserChanged)
{
    DPColumnText first;
    DPColumnText second;
    first.SetLeftBorder(DPBorder(10, DPBorder::LineStyle_e(1)));
    second.SetLeftBorder(DPBorder(40, DPBorder::LineStyle_e(3)));
    second.SetBackColor(0x00FF00);
    DPPropertyGrid grid;
    const QString caption = QStringLiteral("Bordi e sfondo");
    {
        DPPropertyExchange exchange(nullptr, &grid, 0, 2);
        DPPropertyItem* look = exchange.EX_CategoryAppearance();
        exchange.EX_ColumnBorderAndBackground(look, caption, &first);
        exchange.EX_ColumnBorderAndBackground(look, caption, &second);
    }
    auto* group = dynamic_cast<DPPropertyGridItemBorderAndBackground*>(
        grid.FindItem(FolionLoadString(15139), caption));
    ASSERT_NE(group, nullptr);
    DPPropertyGridItemBorder* left
        = group->GetBorderItem(DPPropertyGridItemBorderAndBackground::slotLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetSizeItem()->GetValueText(), QString());
    EXPECT_EQ(group->GetColorItem()->GetValueText(), QString());
    left->GetColorItem()->OnValueChanged(QStringLiteral("#0000FF"));
    EXPECT_TRUE(group->IsModified());
    {
        DPPropertyExchange exchange(nullptr, &grid, 1, 2);
        DPPropertyItem* look = exchange.EX_CategoryAppearance();
        exchange.EX_ColumnBorderAndBackground(look, caption, &first);
        exchange.EX_ColumnBorderAndBackground(look, caption, &second);
    }
    EXPECT_EQ(first.GetLeftBorder().GetSize(), 10);
    EXPECT_EQ(second.GetLeftBorder().GetSize(), 40);
    EXPECT_EQ(second.GetLeftBorder().GetStyle(), DPBorder::LineStyle_e(3));
    EXPECT_EQ(first.GetLeftBorder().GetColor(), 0xFF0000ul);
    EXPECT_EQ(second.GetLeftBorder().GetColor(), 0xFF0000ul);
    // The backgrounds, untouched, stay their own.
    EXPECT_EQ(second.GetBackColor(), 0x00FF00u);
    EXPECT_TRUE(first.GetPropertyByte() & DPObject::propertyChanged);
}

namespace {

// Answers the next message box with the button of that caption.
void AnswerNextBox(const QString& button, QString* text = nullptr)
{
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (text)
            *text = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
    });
}

} // namespace

TEST_F(PreviewFixture, CancelledQuestionKeepsTheTabAndTheEdits)
{
    DPPreviewProperty* pane = preview->GetPropertyPane();
    ASSERT_TRUE(preview->Select(&report->m_quantity, false));
    DPPropertyItem* size
        = pane->GetGrid()->FindItem(FolionLoadString(15139), FolionLoadString(15352));
    ASSERT_NE(size, nullptr);
    size->EditValue(1700);
    QString asked;
    AnswerNextBox(QStringLiteral("&Annulla"), &asked);
    pane->GetTabs()->setCurrentIndex(1);
    EXPECT_EQ(asked, QStringLiteral("Applico le modifiche e rimpagino?"));
    EXPECT_EQ(pane->GetTabs()->currentIndex(), 0);
    EXPECT_TRUE(pane->IsDirty());
    // Another element: the same question; Cancel keeps the selection.
    AnswerNextBox(QStringLiteral("&Annulla"));
    EXPECT_FALSE(preview->Select(&report->m_amount, false));
    EXPECT_EQ(pane->GetSelection(), QList<DPObject*>({&report->m_quantity}));
    // "Salva" applies it to the element of that tab.
    EXPECT_TRUE(preview->OnCommand(DPPreview::cmdSave));
    EXPECT_EQ(report->m_quantity.GetSize().GetValue(), 1700);
    WaitPaginated();
}

TEST(PreviewOpen, PrinterOpensAndClosesItInTheHostFrame)
{
    TestFrame frame;
    QWidget* view = frame.centralWidget();
    frame.show();
    TestReport report;
    report.process = [](TestReport& r) { r.Item(QStringLiteral("Voce"), 1, 1.0); };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    QPrinter settings;
    DAvedeer::SetApplicationPrinter(&settings);
    printer.PrintPreview(view, 7, QStringLiteral("Elenco"));
    DAvedeer::SetApplicationPrinter(nullptr);
    DPPreview* preview = printer.GetPreviewPane();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(frame.centralWidget(), preview);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(printer.GetIdDocument(), 7);
    // The property pane docks in the host's panes, on the printer first.
    EXPECT_NE(frame.findChild<QDockWidget*>(QStringLiteral("FolionPreviewProperty")), nullptr);
    EXPECT_EQ(preview->GetPropertyPane()->GetSelection(), QList<DPObject*>({&printer}));
    printer.WaitEnd();
    printer.ClosePreview();
    QCoreApplication::processEvents();
    EXPECT_EQ(printer.GetPreviewPane(), nullptr);
    EXPECT_EQ(frame.centralWidget(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(frame.findChild<QDockWidget*>(QStringLiteral("FolionPreviewProperty")), nullptr);
}

TEST_F(PreviewFixture, HeadsFeetAndMarginsAreFoundUnderTheMouse)
{
    preview->OnCommand(DPPreview::cmdEditMode);
    Paint();
    const DPMemPage& page = preview->GetPageInfo(0).memPage;
    DPRow& row = report->m_row;
    const int index = row.ColumnIndex(&report->m_quantity);
    const int x = row.GetColumnLeft(index) + row.GetColumnPixelWidth(index) / 2;
    int y = page.m_margins.top();
    int headY = -1;
    int pageHeadY = -1;
    for (const DPPagePart& part : page.m_parts) {
        if (part.kind == DPPagePart::kindRowHead && headY < 0)
            headY = y + part.extent / 2;
        if (part.kind == DPPagePart::kindPageHead && pageHeadY < 0)
            pageHeadY = y + part.extent / 2;
        y += part.extent;
    }
    ASSERT_GE(headY, 0);
    ASSERT_GE(pageHeadY, 0);
    struct Case
    {
        QPoint page;
        int code;
        DPObject* item;
    };
    const int W = page.m_pageSize.width();
    const int H = page.m_pageSize.height();
    const Case cases[] = {
        {QPoint(x, headY), DPPreview::hitHeadItem, &report->m_title2},
        {QPoint(x, pageHeadY), DPPreview::hitHeadItem, &report->m_pageHead},
        {QPoint(page.m_margins.left(), H / 2), DPPreview::hitLeftMargin, nullptr},
        {QPoint(W - page.m_margins.right(), H / 2), DPPreview::hitRightMargin, nullptr},
        {QPoint(W / 2, H - page.m_margins.bottom()), DPPreview::hitBottomMargin, nullptr},
        {QPoint(W / 2, page.m_margins.top() / 3), DPPreview::hitTopArea, nullptr},
        {QPoint(page.m_margins.left() / 3, H / 2), DPPreview::hitLeftArea, nullptr},
    };
    for (const Case& c : cases) {
        DPPreview::HitInfo_t info;
        preview->HitTest(View(c.page), info);
        EXPECT_EQ(info.code, c.code) << c.page.x() << "," << c.page.y();
        if (c.item)
            EXPECT_EQ(info.item, c.item) << c.code;
        EXPECT_EQ(info.section, &report->m_section);
    }
    // Pointing names it; a click on the column's title selects it, outlined.
    // (From elsewhere first: a move to where the mouse stands is no move.)
    QTest::mouseMove(preview->viewport(), QPoint(2, 2));
    QTest::mouseMove(preview->viewport(), View(QPoint(x, headY)));
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, View(QPoint(x, headY)));
    EXPECT_EQ(preview->GetPropertyPane()->GetSelection(), QList<DPObject*>({&report->m_title2}));
    EXPECT_EQ(preview->GetPageInfo(0).selection.size(), 1);
    EXPECT_EQ(preview->GetStatusText(),
        QStringLiteral("Intestazione '") + report->m_title2.GetName() + QStringLiteral("'"));
}

TEST(FontPages, ChoicesAutomaticAndCancelledDialog)
{
    auto saved = DPPFont::FontDialog();
    bool confirm = false;
    DPPFont::FontDialog() = [&confirm](DPFont& font, Folion*) {
        if (confirm)
            font = DPFont(90, QStringLiteral("DejaVu Sans"));
        return confirm;
    };
    DPPFont page;
    page.SetFont(nullptr, DPFont(DPFont::sizeHead), nullptr);
    EXPECT_FALSE(page.IsAutomaticOffered());
    EXPECT_EQ(page.GetChoice(), 1);
    // Nothing changed: the getter leaves the owner's font alone.
    DPFont out(120, QStringLiteral("Mono"));
    page.GetFont(out, nullptr);
    EXPECT_EQ(out.GetSize(), 120);
    // "Personalizza..." cancelled: unchanged and not modified.
    page.Choose(2);
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(page.GetChoice(), 1);

    int automatic = 0;
    page.SetFont(nullptr, DPFont(DPFont::sizeDefault), &automatic);
    EXPECT_TRUE(page.IsAutomaticOffered());
    EXPECT_EQ(page.GetChoice(), 3);
    EXPECT_EQ(page.GetDescription(), QStringLiteral("Automatico"));
    confirm = true;
    page.Choose(2);
    EXPECT_TRUE(page.IsModified());
    page.GetFont(out, &automatic);
    EXPECT_EQ(automatic, 1);
    EXPECT_EQ(out.GetSize(), 90);
    page.Choose(3);
    page.GetFont(out, &automatic);
    EXPECT_EQ(automatic, 0);
    EXPECT_TRUE(out.IsDefault());
    DPPFont::FontDialog() = saved;

    DPPOrientation orientation;
    orientation.SetAngle(1800);
    orientation.SetAngle(450);
    EXPECT_EQ(orientation.GetAngle(), 1800);
}

TEST_F(PreviewFixture, PagesTurnWhileThePaginationRuns)
{
    preview->SetZoom(DPPreview::zoomTwoPages);
    preview->RestartPaginate(1);
    // The pane reads stored pages while the thread stores more of them.
    unsigned page = 1;
    int turns = 0;
    while (printer->GetState() == DAvedeer::stateRunning || turns < 5) {
        preview->SetCurrentPage(page);
        Paint();
        QCoreApplication::processEvents();
        page = page % 4 + 1;
        ++turns;
        if (turns > 2000)
            break;
    }
    WaitPaginated();
    EXPECT_FALSE(preview->IsPaginating());
    EXPECT_EQ(preview->GetPagesReady(), static_cast<unsigned>(printer->GetTotalPage()));
    preview->SetCurrentPage(1);
    Paint();
    EXPECT_EQ(preview->GetSlotsDrawn(), 2);
}
