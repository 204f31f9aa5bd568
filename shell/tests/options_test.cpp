// The options sheet: the zoom box, what OK writes, the tabbed windows message,
// the reset of saved layouts.

#include "ShellTestFixture.h"

#include <app/COption.h>
#include <app/CSuiteSettings.h>
#include <mainframe/CMainFrame.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QSettings>

TEST(OptionZoom, TheZoomBoxReadsANumberWithBlanksAndAPercentSign)
{
    struct Case
    {
        const char* text;
        int zoom;
    };
    for (const Case& c : {Case {"  150  %", 150}, Case {"150a", -2}, Case {"", -1},
             Case {" \t", -1}, Case {"75%", 75}, Case {"-5", 0}, Case {"10", 10}, Case {"%", -2},
             Case {"150 % x", -2}, Case {"99.7", 99}})
        EXPECT_EQ(COptionView::ParseZoom(QString::fromUtf8(c.text)), c.zoom) << c.text;
}

namespace {
using OptionsTest = ShellTest;
}

TEST_P(OptionsTest, ABadZoomKeepsTheSheetOpenAndOkWritesTheSettings)
{
    COption sheet(Frame());
    sheet.Load(Frame());
    COptionView* view = sheet.GetViewPage();
    struct Case
    {
        const char* text;
        bool accepted;
        const char* message;
        int zoom;
    };
    const QList<Case> cases = {{"150a", false, "Zoom non valido", 0},
        {"10", false, "Lo zoom deve essere compreso tra 20% e 500%", 0},
        {"-5", false, "Lo zoom deve essere compreso tra 20% e 500%", 0}, {"", true, nullptr, 100},
        {"  150  %", true, nullptr, 150}};
    for (const Case& c : cases) {
        m_messages->texts.clear();
        view->m_cbZoom->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(view->UpdateData(true), c.accepted) << c.text;
        if (c.message) {
            EXPECT_EQ(m_messages->texts, QStringList {QString::fromUtf8(c.message)}) << c.text;
        } else {
            EXPECT_TRUE(m_messages->texts.isEmpty()) << c.text;
            EXPECT_EQ(view->m_nZoom, c.zoom) << c.text;
        }
    }

    // A start-up action and a language; tabbed windows switched off.
    view->m_pStart->setCurrentIndex(view->m_pStart->findData(4));
    view->m_pLanguage->setCurrentIndex(1);
    view->m_pMDITabbed->setChecked(false);
    view->m_cbZoom->setEditText(QStringLiteral("200%"));
    ASSERT_TRUE(view->UpdateData(true));
    ASSERT_TRUE(Frame()->IsMDITabbed());
    sheet.Apply(Frame());
    EXPECT_EQ(ReadStartAction(), 4);
    EXPECT_EQ(ReadLanguage(), QStringLiteral("EN"));
    EXPECT_EQ(ReadMDITabbed(), 0);
    EXPECT_FALSE(Frame()->IsMDITabbed());
}

TEST_P(OptionsTest, AStoredLanguageOutsideTheTableIsNeitherShownNorWrittenBack)
{
    WriteLanguage(QStringLiteral("PT"));
    WriteStartAction(3);
    COption sheet(Frame());
    sheet.Load(Frame());
    EXPECT_EQ(sheet.GetViewPage()->m_pLanguage->currentIndex(), -1);
    EXPECT_EQ(sheet.GetViewPage()->m_pStart->currentIndex(), -1);
    ASSERT_TRUE(sheet.GetViewPage()->UpdateData(true));
    sheet.Apply(Frame());
    EXPECT_EQ(ReadLanguage(), QStringLiteral("PT"));
    EXPECT_EQ(ReadStartAction(), -1);
}

TEST_P(OptionsTest, ResettingPanesRemovesTheSavedLayoutsAndTheirVersions)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Elenco di prova-Prova Voci/Layout"), QByteArray("x"));
    settings.setValue(QStringLiteral("Elenco di provaEN/Layout"), QByteArray("y"));
    settings.setValue(QStringLiteral("LayoutVersions/Elenco di prova-Prova Voci"), 2);
    settings.setValue(QStringLiteral("TabPanesViewUno/Stato"), 1);
    settings.setValue(QStringLiteral("LattixState/Griglia"), 1);
    settings.sync();
    COptionView::ResetStates(2);
    QSettings after;
    EXPECT_FALSE(after.contains(QStringLiteral("Elenco di prova-Prova Voci/Layout")));
    EXPECT_FALSE(after.contains(QStringLiteral("Elenco di provaEN/Layout")));
    EXPECT_FALSE(after.contains(QStringLiteral("LayoutVersions/Elenco di prova-Prova Voci")));
    EXPECT_FALSE(after.contains(QStringLiteral("TabPanesViewUno/Stato")));
    EXPECT_TRUE(after.contains(QStringLiteral("LattixState/Griglia")));
    COptionView::ResetStates(4);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("LattixState/Griglia")));
}

INSTANTIATE_TEST_SUITE_P(SQLite, OptionsTest, ::testing::Values(Backend::SQLite), BackendName);
