#include <kernix/DCommandBars.h>
#include <kernix/DImageManager.h>
#include <kernix/DPopupInfo.h>
#include <kernix/Kernix.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

TEST(CommandBars, ItemToolbarHasTheItemCommandsInOrder)
{
    KernixInitialize();
    QToolBar bar;
    ASSERT_EQ(DEditItemLoadToolbar(&bar), 1);
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Elementi"));

    QList<unsigned> ids;
    for (QAction* action : bar.actions())
        ids << (action->isSeparator() ? 0u : action->data().toUInt());
    EXPECT_EQ(
        ids, (QList<unsigned> {49101, 49103, 49102, 49104, 49110, 0, 49105, 49107, 49106, 49100}));

    const QAction* insert = bar.actions().first();
    EXPECT_EQ(insert->text(), QStringLiteral("Inserisci"));
    EXPECT_EQ(insert->toolTip(), QStringLiteral("Inserice un elemento"));
    EXPECT_FALSE(insert->icon().isNull());
    EXPECT_FALSE(insert->icon().pixmap(16, 16).isNull());
}

TEST(CommandBars, CommandsWithoutShortNameUseTheWholeText)
{
    QObject owner;
    QAction* replace = DCreateEditCommandAction(DEditCommand::Replace, &owner);
    EXPECT_EQ(replace->text(), QStringLiteral("Sostituisci"));
    EXPECT_EQ(replace->toolTip(), QStringLiteral("Sostituisci"));

    KernixInitialize();
    for (unsigned id : {49100u, 49130u, 49138u, 49139u, 57642u})
        EXPECT_TRUE(DImageManager::HasIcon(id)) << id;
}

TEST(CommandBars, IconStripsGiveOneIconPerCommandAndSize)
{
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    QPainter painter(&strip);
    painter.fillRect(QRect(4, 4, 8, 8), Qt::red);
    painter.fillRect(QRect(20, 4, 8, 8), Qt::green);
    painter.fillRect(QRect(36, 4, 8, 8), Qt::blue);
    painter.end();

    EXPECT_EQ(DImageManager::SetIcons(strip, {64101, 64102, 64103, 64104}, QSize(16, 16)), 3);
    EXPECT_TRUE(DImageManager::HasIcon(64102, 16));
    EXPECT_FALSE(DImageManager::HasIcon(64102, 32));
    EXPECT_FALSE(DImageManager::HasIcon(64104, 16)) << "beyond the strip's pictures";
    const QImage green = DImageManager::GetIcon(64102, 16).pixmap(16, 16).toImage();
    EXPECT_EQ(green.pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(green.pixelColor(1, 1).alpha(), 0) << "magenta is transparent";

    // An icon for every size serves where none of the size is registered.
    QImage any(16, 16, QImage::Format_ARGB32);
    any.fill(Qt::black);
    DImageManager::SetIcon(64105, QIcon(QPixmap::fromImage(any)));
    EXPECT_FALSE(DImageManager::GetIcon(64105, 32).isNull());
    EXPECT_FALSE(DImageManager::HasIcon(64105, 32));
}

TEST(PopupInfo, ShowsTheNoticeOverTheWindowUntilClosed)
{
    QMainWindow window;
    window.setGeometry(100, 100, 800, 600);
    window.show();

    DSetRichTextReader([](QTextDocument& doc, const QByteArray& rtf) {
        doc.setPlainText(QString::fromUtf8(rtf).remove(QStringLiteral("{\\rtf1 ")).remove(u'}'));
        return true;
    });
    QPointer<QWidget> popup = DShowPopupInfo(QByteArray("{\\rtf1 Archivio aggiornato}"), &window);
    DSetRichTextReader(nullptr);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());

    auto* text = popup->findChild<QTextBrowser*>(QStringLiteral("DPopupInfoText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Archivio aggiornato"));
    EXPECT_EQ(popup->width(), text->geometry().right() + 1 + 20);
    const QPoint centre(window.mapToGlobal(QPoint(0, 0)) + QPoint(400, 300));
    EXPECT_LE((popup->geometry().center() - centre).manhattanLength(), 2);

    auto* close = popup->findChild<QToolButton*>(QStringLiteral("DPopupInfoClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull()) << "the popup deletes itself when closed";
}

TEST(PopupInfo, WithoutAReaderShowsPlainText)
{
    QPointer<QWidget> popup = DShowPopupInfo(QByteArray("solo testo"), nullptr);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->findChild<QTextBrowser*>()->toPlainText(), QStringLiteral("solo testo"));
    popup->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}
