#include <tabex/TabexRecordsetReportDialogs.h>

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class FlagsOption : public TabexRecordsetReportGroup::Option
{
public:
    QWidget* GetDialog(QWidget* parent) override
    {
        if (!withPage)
            return nullptr;
        auto* page = new TabexRecordsetReportOptionPropertyDialog(parent);
        page->m_bCanNewPage = 1;
        page->m_bNewPage = newPage;
        page->Init();
        shown = page;
        return page;
    }
    bool withPage = false;
    int newPage = 0;
    TabexRecordsetReportOptionPropertyDialog* shown = nullptr;
};

class Group : public TabexRecordsetReportGroup
{
public:
    Option* GetOption() override { return hasOption ? &option : nullptr; }
    FlagsOption option;
    bool hasOption = true;
};

class ModuleOption : public TabexRecordsetReportOption
{
public:
    ModuleOption()
    {
        AddGroup(1, QStringLiteral("Capitoli"), &a);
        AddGroup(2, QStringLiteral("Categorie"), &b);
        AddGroup(3, QStringLiteral("Lavorazioni"), &c);
    }
    Group a, b, c;
};

// Clicks a check box on its indicator (the middle of a stretched box is no hit).
void clickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QStringList texts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void highlight(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

} // namespace

TEST(ReportDialogs, DialogMovesGroupsAndRebuildsTheSelection)
{
    ModuleOption option;
    option.AddSelected(3);
    TabexRecordsetReportOptionDialog dialog(&option);
    dialog.open();
    auto* lists = dialog.Lists();
    EXPECT_EQ(texts(lists->Chosen()), QStringList {QStringLiteral("Lavorazioni")});
    EXPECT_EQ(texts(lists->Available()), (QStringList {"Capitoli", "Categorie"}));

    QTest::mouseClick(lists->AddButton(), Qt::LeftButton); // nothing highlighted
    EXPECT_FALSE(dialog.IsModified());
    highlight(lists->Available(), 1);
    QTest::mouseClick(lists->AddButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_EQ(texts(lists->Chosen()), (QStringList {"Lavorazioni", "Categorie"}));
    QTest::mouseClick(lists->UpButton(), Qt::LeftButton);
    EXPECT_EQ(texts(lists->Chosen()), (QStringList {"Categorie", "Lavorazioni"}));
    QTest::mouseClick(lists->UpButton(), Qt::LeftButton); // already first
    EXPECT_EQ(lists->CurrentChosen(), 2);
    highlight(lists->Chosen(), 1);
    QTest::mouseClick(lists->RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(texts(lists->Available()), (QStringList {"Capitoli", "Lavorazioni"}));
    dialog.accept();
    EXPECT_EQ(option.GetName(), QStringLiteral("Categorie"));
}

TEST(ReportDialogs, OptionsAreaFollowsTheHighlightedGroup)
{
    TabexRecordsetReportOptionPage page;
    ModuleOption module;
    module.b.option.m_bCanPrintSummary = false;
    module.c.option.m_bCanPrintSummary = false;
    module.c.option.m_bCanPrintTotal = false;
    module.a.option.withPage = true;
    module.AddSelected(1);
    module.AddSelected(2);
    module.AddSelected(3);
    page.m_option = module;
    page.Init();
    page.show();
    auto* area = page.Area();
    EXPECT_EQ(area->Box()->title(), QStringLiteral("Opzioni "));
    EXPECT_FALSE(area->SummaryCheck()->isVisible());
    EXPECT_FALSE(area->TotalCheck()->isVisible());

    highlight(page.Lists()->Chosen(), 1); // total only
    EXPECT_EQ(area->Box()->title(), QStringLiteral("Opzioni Categorie"));
    EXPECT_FALSE(area->SummaryCheck()->isVisible());
    EXPECT_TRUE(area->TotalCheck()->isVisible());
    EXPECT_FALSE(area->NoOptionsLabel()->isVisible());
    clickBox(area->TotalCheck());

    highlight(page.Lists()->Chosen(), 2); // neither
    EXPECT_FALSE(area->TotalCheck()->isVisible());
    EXPECT_TRUE(area->NoOptionsLabel()->isVisible());
    EXPECT_FALSE(module.b.option.m_bPrintTotal); // stored on leaving

    highlight(page.Lists()->Chosen(), 0); // its own page
    ASSERT_NE(module.a.option.shown, nullptr);
    EXPECT_TRUE(module.a.option.shown->isVisible());
    EXPECT_FALSE(area->NoOptionsLabel()->isVisible());
    EXPECT_FALSE(module.a.option.shown->GroupInHeadCheck()->isEnabled());
    clickBox(module.a.option.shown->NewPageCheck());
    EXPECT_TRUE(module.a.option.shown->GroupInHeadCheck()->isEnabled());
    EXPECT_TRUE(module.a.option.shown->ShortDescriptionCheck()->isHidden());

    // Removing the highlighted group empties the area.
    QTest::mouseClick(page.Lists()->RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(area->Box()->title(), QStringLiteral("Opzioni "));
    ASSERT_TRUE(page.OnOK());
    EXPECT_EQ(module.a.option.shown->m_bNewPage, 1);
    EXPECT_EQ(page.m_option.GetName(), QStringLiteral("Categorie; Lavorazioni"));
}

TEST(ReportDialogs, OptionPageHasItsOwnButtonsOnlyWhenAlone)
{
    TabexRecordsetReportOptionPage page;
    page.show();
    EXPECT_TRUE(page.IsUsedInSheet());
    EXPECT_FALSE(page.Buttons()->isVisible());
    page.SetUsedInSheet(false);
    EXPECT_TRUE(page.Buttons()->isVisible());
    EXPECT_EQ(page.Buttons()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
}

TEST(ReportDialogs, OptionPageRunsAloneAsAModalDialog)
{
    ModuleOption module;
    module.AddSelected(3);
    // What the user does once the dialog is up, and whether it was up and modal.
    struct Run
    {
        std::function<void(TabexRecordsetReportOptionPage&)> act;
        int result;
        QString chosen;
    };
    const Run runs[] = {
        {[](TabexRecordsetReportOptionPage& page) {
             highlight(page.Lists()->Available(), 1); // "Categorie"
             QTest::mouseClick(page.Lists()->AddButton(), Qt::LeftButton);
             QTest::mouseClick(page.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
         },
            QDialog::Accepted, QStringLiteral("Lavorazioni; Categorie")},
        {[](TabexRecordsetReportOptionPage& page) {
             highlight(page.Lists()->Available(), 0);
             QTest::mouseClick(page.Lists()->AddButton(), Qt::LeftButton);
             QTest::mouseClick(page.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
         },
            QDialog::Rejected, QStringLiteral("Lavorazioni")},
        {[](TabexRecordsetReportOptionPage&) {
             QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
         },
            QDialog::Rejected, QStringLiteral("Lavorazioni")},
    };
    for (const Run& run : runs) {
        TabexRecordsetReportOptionPage page;
        page.m_option = module;
        bool wasModal = false;
        bool buttonsShown = false;
        QTimer::singleShot(0, &page, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            wasModal = modal && modal->isAncestorOf(&page);
            buttonsShown = page.Buttons()->isVisible();
            if (wasModal)
                run.act(page);
            else if (modal)
                modal->close();
        });
        EXPECT_EQ(page.DoModal(), run.result);
        EXPECT_TRUE(wasModal);
        EXPECT_TRUE(buttonsShown);
        EXPECT_EQ(page.m_option.GetName(), run.chosen);
        // Back to a page of its own, ready for a sheet.
        EXPECT_EQ(page.parentWidget(), nullptr);
        EXPECT_TRUE(page.isHidden());
        EXPECT_FALSE(page.Buttons()->isVisibleTo(&page));
    }
}

TEST(ReportDialogs, OptionsOnlyPageShowsTheFirstGroup)
{
    TabexRecordsetReportOptionOnlyPage page;
    ModuleOption module;
    page.m_option = module;
    TabexRecordsetReportOptionSelected s;
    s.Add(3);
    s.Add(1);
    page.SetSuddivisioni(s);
    page.show();
    EXPECT_EQ(page.GetSuddivisioni(), s);
    EXPECT_EQ(page.Area()->Box()->title(), QStringLiteral("Opzioni Lavorazioni"));
    EXPECT_TRUE(page.Area()->NoOptionsLabel()->isVisible()); // always on this page
    EXPECT_FALSE(page.Lists()->UpButton()->isVisible());
}

TEST(ReportDialogs, ComboBoxShowsTheChoiceAndOpensTheDropDown)
{
    ModuleOption module;
    TabexRecordsetReportOptionControl control;
    control.LoadData(); // no option: nothing
    EXPECT_EQ(control.count(), 0);
    control.SetOptionProvider(
        [&module] { return static_cast<TabexRecordsetReportOption*>(&module); });
    control.LoadData();
    EXPECT_EQ(control.currentText(), QStringLiteral("<nessuna>"));
    QStringList before;
    QObject::connect(&control, &TabexRecordsetReportOptionControl::optionChanged,
        [&](const TabexRecordsetReportOption& old) { before << old.GetName(); });
    control.show();
    control.showPopup();
    ASSERT_NE(control.DropDown(), nullptr);
    highlight(control.DropDown()->Lists()->Available(), 0);
    QTest::mouseClick(control.DropDown()->Lists()->AddButton(), Qt::LeftButton);
    control.DropDown()->accept();
    EXPECT_EQ(control.currentText(), QStringLiteral("Capitoli"));
    EXPECT_EQ(before, QStringList {QStringLiteral("<nessuna>")});
}
