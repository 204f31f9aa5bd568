// System information, frame layouts, the text dialog, the splash screen, paths,
// the image preview and help.

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DPath.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DSplashScreen.h>
#include <kernix/DSystemInfo.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <grp.h>
#include <unistd.h>

namespace {

TEST(SystemInfo, AccountNamesSplitAtTheirLastDot)
{
    struct Case
    {
        const char* user;
        const char* base;
        int number;
    };
    const Case cases[] = {
        {"tecnico", "tecnico", 0},
        {"studio.12", "studio", 12},
        {".hidden", ".hidden", 0},
        {"a.b.3", "a.b", 3},
        {"name.", "name", 0},
        {"ufficio.tecnico", "ufficio", 0},
    };
    for (const Case& c : cases) {
        QString base;
        int number = -1;
        DSystemInfo::SplitAccount(QString::fromLatin1(c.user), base, number);
        EXPECT_EQ(base, QString::fromLatin1(c.base)) << c.user;
        EXPECT_EQ(number, c.number) << c.user;
    }
}

TEST(SystemInfo, UserAndGroupsAreAskedOnce)
{
    DSystemInfo::SetUserSource([] { return QStringLiteral("dominio\\Studio.12"); });
    int asked = 0;
    DSystemInfo::SetGroupSource([&asked](const QString& group, QStringList& members) {
        ++asked;
        if (group == QStringLiteral("missing"))
            return false;
        members << QStringLiteral("altro") << QStringLiteral("studio.12");
        return true;
    });
    EXPECT_EQ(DSystemInfo::GetUserName(), QStringLiteral("Studio.12"));
    EXPECT_EQ(DSystemInfo::GetAccountName(), QStringLiteral("Studio"));
    EXPECT_EQ(DSystemInfo::GetAccountUser(), 12);
    EXPECT_TRUE(DSystemInfo::IsUserInGroup(QStringLiteral("tecnici")));
    EXPECT_TRUE(DSystemInfo::IsUserInGroup(QStringLiteral("tecnici")));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(DSystemInfo::IsUserInGroup(QStringLiteral("missing")));
    EXPECT_FALSE(DSystemInfo::IsUserInGroup(QStringLiteral("missing")));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(DSystemInfo::IsUserInGroup(QString()));
    EXPECT_EQ(asked, 2);

    // The system's own accounts: the user belongs to the primary group.
    DSystemInfo::SetGroupSource({});
    DSystemInfo::SetUserSource({});
    EXPECT_FALSE(DSystemInfo::GetUserName().isEmpty());
    if (const group* primary = getgrgid(getegid())) {
        EXPECT_TRUE(DSystemInfo::IsUserInGroup(QString::fromLocal8Bit(primary->gr_name)));
    }
    EXPECT_FALSE(DSystemInfo::IsUserInGroup(QStringLiteral("nessun-gruppo-quarvel")));
}

TEST(SystemInfo, TheConfiguringUserMayWriteTheConfigurationFile)
{
    QTemporaryDir dir;
    const QString saved = DConfigRegistry::GetConfigFileName();
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("Quarvel.ini")));
    EXPECT_TRUE(DSystemInfo::IsConfigurator());
    EXPECT_TRUE(DSystemInfo::IsAdministrator());
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("manca/Quarvel.ini")));
    EXPECT_FALSE(DSystemInfo::IsConfigurator());
    DConfigRegistry::SetConfigFileName(saved);
}

class Layouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        m_frame.setCentralWidget(new QWidget);
        m_dock = new QDockWidget(QStringLiteral("Elenco"));
        m_dock->setObjectName(QStringLiteral("Elenco"));
        m_frame.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    }
    void TearDown() override
    {
        DResourceLanguage::SetLanguage(QStringLiteral("IT"));
        QSettings().clear();
    }
    Qt::DockWidgetArea Area() { return m_frame.dockWidgetArea(m_dock); }

    QMainWindow m_frame;
    QDockWidget* m_dock = nullptr;
};

TEST_F(Layouts, AChangedVersionDropsTheStoredLayout)
{
    DDockingPaneManagerLayout::Save(&m_frame, QStringLiteral("Computo"), 2);
    EXPECT_EQ(QSettings().value(QStringLiteral("LayoutVersions/Computo")).toInt(), 2);
    m_frame.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    EXPECT_EQ(DDockingPaneManagerLayout::Load(&m_frame, QStringLiteral("Computo"), 3), 0);
    EXPECT_EQ(Area(), Qt::RightDockWidgetArea);
    EXPECT_EQ(DDockingPaneManagerLayout::Load(&m_frame, QStringLiteral("Computo"), 2), 1);
    EXPECT_EQ(Area(), Qt::LeftDockWidgetArea);
}

TEST_F(Layouts, WithoutAStoredVersionTheLayoutLoads)
{
    DDockingPaneManagerLayout::Save(&m_frame, QStringLiteral("Elenco"), 0);
    m_frame.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    EXPECT_EQ(DDockingPaneManagerLayout::Load(&m_frame, QStringLiteral("Elenco"), 3), 1);
    EXPECT_EQ(Area(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(DDockingPaneManagerLayout::Load(&m_frame, QStringLiteral("Altro"), 0), 0);
}

TEST_F(Layouts, EachLanguageKeepsItsOwnLayout)
{
    DResourceLanguage::SetLanguage(QStringLiteral("EN"));
    DDockingPaneManagerLayout::Save(&m_frame, QStringLiteral("Computo"), 1);
    EXPECT_TRUE(QSettings().contains(QStringLiteral("LayoutVersionsEN/Computo")));
    EXPECT_TRUE(QSettings().contains(QStringLiteral("ComputoEN/Layout")));
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
    EXPECT_EQ(DDockingPaneManagerLayout::Load(&m_frame, QStringLiteral("Computo"), 1), 0);
}

TEST(TextDialog, OkTakesTheTextAndCancelLeavesIt)
{
    QString text = QStringLiteral("vecchio");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DTextEditDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nome"));
        EXPECT_EQ(dialog->GetEdit()->text(), QStringLiteral("vecchio"));
        dialog->GetEdit()->selectAll();
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("nuovo"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
    EXPECT_EQ(DTextEdit(text, QStringLiteral("Nome")), 0);
    EXPECT_EQ(text, QStringLiteral("vecchio"));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DTextEditDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetEdit()->selectAll();
        QTest::keyClicks(dialog->GetEdit(), QStringLiteral("nuovo"));
        QTest::keyClick(dialog->GetEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(DTextEdit(text, QStringLiteral("Nome")), 1);
    EXPECT_EQ(text, QStringLiteral("nuovo"));
}

void WriteImage(const QString& path, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path, format));
}

TEST(Splash, ShowsThePngPictureAndHidesOnAKey)
{
    QTemporaryDir dir;
    WriteImage(dir.filePath(QStringLiteral("7.png")), QSize(300, 200), "PNG");
    WriteImage(dir.filePath(QStringLiteral("7.bmp")), QSize(100, 50), "BMP");
    WriteImage(dir.filePath(QStringLiteral("8.bmp")), QSize(120, 60), "BMP");

    SplashScreenShow(nullptr);
    EXPECT_EQ(SplashScreenWindow(), nullptr);
    SplashScreenBitmap(dir.path(), 0);
    SplashScreenShow(nullptr);
    EXPECT_EQ(SplashScreenWindow(), nullptr);
    SplashScreenBitmap(dir.path(), 7);
    SplashScreenEnable(0);
    SplashScreenShow(nullptr);
    EXPECT_EQ(SplashScreenWindow(), nullptr);
    SplashScreenEnable(1);

    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    SplashScreenShow(nullptr);
    CSplashWnd* splash = SplashScreenWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(300, 200));
    SplashScreenMessage(QStringLiteral("Caricamento moduli"));
    EXPECT_EQ(splash->GetMessage(), QStringLiteral("Caricamento moduli"));
    EXPECT_EQ(splash->MessagePosition(), QPoint(60, 200 - splash->fontMetrics().height() - 10));
    SplashScreenShow(nullptr); // a second one is not made
    EXPECT_EQ(SplashScreenWindow(), splash);

    // A mouse move passes and the splash stays; a key hides it and is used up.
    QTest::mouseMove(window.windowHandle(), QPoint(5, 5));
    EXPECT_NE(SplashScreenWindow(), nullptr);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(SplashScreenWindow(), nullptr);
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(edit->text(), QStringLiteral("b"));

    // A bitmap alone is shown too; hiding twice is harmless.
    SplashScreenBitmap(dir.path(), 8);
    SplashScreenShow(nullptr);
    ASSERT_NE(SplashScreenWindow(), nullptr);
    EXPECT_EQ(SplashScreenWindow()->size(), QSize(120, 60));
    SplashScreenHide();
    SplashScreenHide();
    EXPECT_EQ(SplashScreenWindow(), nullptr);
    SplashScreenBitmap(QString(), 0);
}

TEST(Paths, CreateCleanAndFindFreeNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a/b/c.txt"));
    EXPECT_EQ(DPathCreate(file), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(DPathCreate(file), 1);
    EXPECT_EQ(DPathCreate(QStringLiteral("solo.txt")), 1);

    EXPECT_EQ(DPathRemoveInvalidChars(QStringLiteral("a/b:c")), QStringLiteral("a b c"));
    EXPECT_EQ(DPathRemoveInvalidChars(QStringLiteral("perché più")), QStringLiteral("perche piu"));
    EXPECT_EQ(
        DPathRemoveInvalidChars(QStringLiteral("<x|y>*?%\"\\")), QStringLiteral(" x y      "));
    EXPECT_EQ(DPathRemoveInvalidChars(QString()), QStringLiteral(" "));

    const QString report = dir.filePath(QStringLiteral("rep.pdf"));
    EXPECT_EQ(DFileNameUnique(report), report);
    QFile(report).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("rep(1).pdf"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(DFileNameUnique(report), dir.filePath(QStringLiteral("rep(2).pdf")));
}

TEST(Paths, ImagePreviewKeepsProportions)
{
    // A tall image in a wide view: fitted to the height, grey on the right.
    EXPECT_EQ(DFileOpenImageView::FittedBox(QSize(50, 100), QSize(202, 102)), QRect(0, 0, 52, 102));
    // A wide image: fitted to the width, grey below.
    EXPECT_EQ(
        DFileOpenImageView::FittedBox(QSize(400, 100), QSize(202, 102)), QRect(0, 0, 202, 52));

    QTemporaryDir dir;
    WriteImage(dir.filePath(QStringLiteral("x.bmp")), QSize(40, 80), "BMP");
    DFileOpenImageView view;
    view.resize(202, 102);
    EXPECT_FALSE(view.SetImage(dir.filePath(QStringLiteral("manca.bmp"))));
    EXPECT_FALSE(view.HasImage());
    EXPECT_TRUE(view.SetImage(dir.filePath(QStringLiteral("x.bmp"))));
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 50), QColor(192, 192, 192));
    EXPECT_EQ(shot.pixelColor(20, 50), QColor(Qt::blue));

    DFileOpenImage dialog;
    EXPECT_EQ(dialog.m_bLink, 1);
    dialog.GetLink()->setChecked(false);
    EXPECT_EQ(dialog.m_bLink, 0);
}

TEST(Help, PagesOpenFromTheConfiguredFolder)
{
    QTemporaryDir dir;
    const QString saved = DConfigRegistry::GetConfigFileName();
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("Quarvel.ini")));
    QList<QUrl> shown;
    DHelpSetViewer([&shown](const QUrl& url) { shown << url; });

    DHelpSetPath(dir.filePath(QStringLiteral("uno")));
    EXPECT_EQ(DHelpGetPath(), dir.filePath(QStringLiteral("uno")));
    EXPECT_EQ(DHelpShow(QStringLiteral("computo"), QStringLiteral("voci.html")), 1);
    EXPECT_EQ(DHelpContents(QStringLiteral("computo")), 1);
    EXPECT_EQ(DHelp(QStringLiteral("computo"), 0), 0);
    EXPECT_EQ(DHelp(QStringLiteral("computo"), 120), 1);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].toLocalFile(), dir.filePath(QStringLiteral("uno/computo/voci.html")));
    EXPECT_EQ(shown[1].toLocalFile(), dir.filePath(QStringLiteral("uno/computo/index.html")));
    EXPECT_EQ(shown[2].toLocalFile(), dir.filePath(QStringLiteral("uno/computo/120.html")));

    // After a new folder is set the next call reads it again.
    DHelpSetPath(dir.filePath(QStringLiteral("due")));
    DHelpFind(QStringLiteral("elenco"), QStringLiteral("prezzi"));
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[3].toLocalFile(), dir.filePath(QStringLiteral("due/elenco/index.html")));
    EXPECT_EQ(shown[3].query(), QStringLiteral("find=prezzi"));

    DHelpSetViewer({});
    DConfigRegistry::SetConfigFileName(saved);
}

} // namespace
