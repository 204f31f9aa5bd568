// The start page: its table of recent archives, its link commands, and links
// obeyed only on the start page itself.

#include "ShellTestFixture.h"

#include <app/CSuiteApp.h>
#include <mainframe/CMainFrame.h>
#include <mainframe/DRecentDbList.h>
#include <startpage/CHelpView.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class StartPageTest : public ShellTest
{
protected:
    CHelpView* Show()
    {
        App()->ShowStartPage(true, false);
        CHelpDocument* doc = App()->GetStartPage();
        return doc ? doc->GetView() : nullptr;
    }
    static QString Html(CHelpView* view, const QString& script)
    {
        QString result;
        bool done = false;
        view->GetView()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value.toString();
            done = true;
        });
        WaitFor([&] { return done; }, 10000);
        return result;
    }
};

} // namespace

TEST_P(StartPageTest, TheTableListsTheSlotsWithTheirNamesEscaped)
{
    DRecentDbList* list = App()->GetRecentFileList();
    list->Add(QStringLiteral("\\\\?\\Lavori\\<b>Prezzi & Co</b>.eln"));
    list->Add(QStringLiteral("Senza estensione"));
    CHelpView view(nullptr);
    const QString table = view.BuildLastUsedArchiveTable();
    EXPECT_TRUE(
        table.startsWith(QStringLiteral("<table width=\"641\" class=\"tabUltimiArchivi\">")));
    EXPECT_TRUE(table.endsWith(QStringLiteral("</table>")));
    EXPECT_EQ(table.count(QStringLiteral("<tr style=")), 10);
    EXPECT_TRUE(table.contains(QStringLiteral(
        "<a href=app:IdNF57617>Lavori\\&lt;b&gt;Prezzi &amp; Co&lt;/b&gt;.eln</a>")));
    EXPECT_TRUE(table.contains(QStringLiteral("<img src=\"eln.gif\"")));
    EXPECT_TRUE(table.contains(QStringLiteral("<a href=app:IdNF57616>Senza estensione</a>")));
    EXPECT_EQ(table.count(QStringLiteral("<img src=\"null.gif\"")), 9);
    EXPECT_FALSE(table.contains(QStringLiteral("<b>")));
}

TEST_P(StartPageTest, LinkCommandsOpenRecentSlotsAndRefuseUnknownWords)
{
    const long id = NewArchive(QStringLiteral("Listino"));
    ASSERT_NE(id, 0);
    DRecentDbList* list = App()->GetRecentFileList();
    list->Add(QStringLiteral("\\\\?\\Listino.eln"));
    list->Add(QStringLiteral("\\\\?\\Altro.eln"));
    CHelpView view(nullptr);
    EXPECT_FALSE(view.OnAppCommand(QStringLiteral("idnf3")));
    EXPECT_EQ(m_messages->texts, QStringList {QStringLiteral("Comando sconosciuto")});
    EXPECT_TRUE(Frame()->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(view.OnAppCommand(QStringLiteral("xIdNF57617")));
    ASSERT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(m_messages->texts.size(), 1);
}

TEST_P(StartPageTest, TheStartPageDrivesTheProgramAndOtherPagesDoNot)
{
    const long id = NewArchive(QStringLiteral("Listino"));
    ASSERT_NE(id, 0);
    App()->GetRecentFileList()->Add(QStringLiteral("\\\\?\\Listino.eln"));
    CHelpView* view = Show();
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitFor([&] { return view->IsDocumentReady(); }));
    ASSERT_TRUE(WaitFor([&] {
        return Html(
            view, QStringLiteral("document.getElementById('app:LastUsedArchive').innerHTML"))
            .contains(QStringLiteral("app:IdNF57616"));
    }));
    // At most one start page.
    App()->ShowStartPage(true, false);
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(SaveArtifact(Frame(), QStringLiteral("quarvel_start.png")));

    // The same link on another page of the program is not obeyed.
    const QUrl other
        = QUrl::fromLocalFile(view->GetWebPath() + QStringLiteral("../../EN/Web/TutorWebM.htm"));
    view->Navigate(other);
    ASSERT_TRUE(WaitFor([&] {
        return view->GetUrl().path().contains(QStringLiteral("/EN/")) && view->IsDocumentReady()
            && Html(
                view, QStringLiteral("document.getElementById('app:LastUsedArchive').innerHTML"))
                   .contains(QStringLiteral("IdNF57616"));
    }));
    Html(view, QStringLiteral("document.querySelector('a[href=\"app:IdNF57616\"]').click(); 1"));
    QTest::qWait(300);
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);

    // Back on the start page the link opens the archive.
    view->OnInitialUpdate();
    ASSERT_TRUE(WaitFor([&] {
        return view->GetUrl().path().contains(QStringLiteral("/IT/")) && view->IsDocumentReady()
            && Html(
                view, QStringLiteral("document.getElementById('app:LastUsedArchive').innerHTML"))
                   .contains(QStringLiteral("IdNF57616"));
    }));
    Html(view, QStringLiteral("document.querySelector('a[href=\"app:IdNF57616\"]').click(); 1"));
    ASSERT_TRUE(WaitFor([&] { return Frame()->GetMdiArea()->subWindowList().size() == 2; }));
}

INSTANTIATE_TEST_SUITE_P(SQLite, StartPageTest, ::testing::Values(Backend::SQLite), BackendName);
