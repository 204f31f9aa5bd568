// The editors on the offscreen platform, driven as a user would.

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>
#include <scriba/ScribaToolBar.h>
#include <scriba/ScribaView.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include "ScribaTestHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QTextCharFormat formatIn(ScribaDocument& document, const QString& text)
{
    QTextCursor found = document.GetTextDocument().find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(&document.GetTextDocument());
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

ScribaDocument readBack(ScribaCore& editor)
{
    DByteBuffer rtf;
    editor.GetDataRTF(rtf);
    ScribaDocument document;
    EXPECT_EQ(document.Load(rtf), 1);
    return document;
}

void clickAction(ScribaToolBar* bar, QAction* action)
{
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

QAction* actionNamed(ScribaToolBar* bar, const char* name)
{
    return bar->findChild<QAction*>(QLatin1String(name));
}

} // namespace

TEST(ScribaEditor, TypeAndMakeBoldThroughTheToolBar)
{
    ScribaView view;
    view.resize(600, 300);
    view.show();
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("Ciao mondo"));
    view.SetSelection(5, 10);
    ScribaToolBar* bar = view.GetToolBar();
    EXPECT_FALSE(bar->GetBoldAction()->isChecked());
    clickAction(bar, bar->GetBoldAction());
    EXPECT_TRUE(bar->GetBoldAction()->isChecked());
    clickAction(bar, bar->GetItalicAction());

    ScribaDocument document = readBack(view);
    QString text;
    document.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("Ciao mondo"));
    EXPECT_EQ(formatIn(document, QStringLiteral("mondo")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatIn(document, QStringLiteral("mondo")).fontItalic());
    EXPECT_EQ(formatIn(document, QStringLiteral("Ciao")).fontWeight(), QFont::Normal);

    // The bar follows the caret.
    view.SetSelection(1, 1);
    EXPECT_FALSE(bar->GetBoldAction()->isChecked());
    view.SetSelection(7, 7);
    EXPECT_TRUE(bar->GetBoldAction()->isChecked());
}

TEST(ScribaEditor, SizeAlignmentAndListsThroughTheToolBar)
{
    ScribaView view;
    view.resize(600, 300);
    view.show();
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("Titolo"));
    view.SetSelection(0, 6);
    ScribaToolBar* bar = view.GetToolBar();
    QComboBox* size = bar->GetSizeCombo();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("18"));
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    clickAction(bar, actionNamed(bar, "ScribaAlignCenter"));
    view.setFocus();
    QTextCursor end = view.textCursor();
    end.movePosition(QTextCursor::End);
    view.setTextCursor(end);
    QTest::keyClick(&view, Qt::Key_Return);
    clickAction(bar, actionNamed(bar, "ScribaAlignLeft"));
    clickAction(bar, actionNamed(bar, "ScribaListBullet"));
    QTest::keyClicks(&view, QStringLiteral("voce"));

    ScribaDocument document = readBack(view);
    EXPECT_EQ(formatIn(document, QStringLiteral("Titolo")).fontPointSize(), 18.0);
    const QTextBlock title = document.GetTextDocument().find(QStringLiteral("Titolo")).block();
    EXPECT_EQ(title.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextBlock item = document.GetTextDocument().find(QStringLiteral("voce")).block();
    ASSERT_NE(item.textList(), nullptr);
    EXPECT_EQ(item.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(item.blockFormat().alignment(), Qt::AlignLeft);
}

TEST(ScribaEditor, DataModifiedAndReadOnly)
{
    ScribaView view;
    view.show();
    DByteBuffer rtf("{\\rtf1 Testo {\\i iniziale}}");
    EXPECT_EQ(view.SetData(rtf), 1);
    EXPECT_EQ(view.GetModify(), 0);
    QString text;
    view.GetDataText(text);
    EXPECT_EQ(text, QStringLiteral("Testo iniziale"));

    view.setFocus();
    view.SetCursorBegin();
    QTest::keyClicks(&view, QStringLiteral(">"));
    EXPECT_EQ(view.GetModify(), 1);
    view.GetDataText(text, 3, 1);
    EXPECT_EQ(text, QStringLiteral(">Te"));

    view.SetReadOnly(1);
    EXPECT_EQ(view.IsReadOnly(), 1);
    EXPECT_FALSE(view.GetToolBar()->isEnabled());
    QTest::keyClicks(&view, QStringLiteral("zzz"));
    view.GetDataText(text);
    EXPECT_EQ(text, QStringLiteral(">Testo iniziale"));

    EXPECT_EQ(view.FindTextA(QStringLiteral("INIZIALE")), 1);
    int start = 0;
    int end = 0;
    view.GetSelection(start, end);
    EXPECT_EQ(end - start, 8);
    EXPECT_EQ(view.FindTextA(QStringLiteral("INIZIALE"), 1), 0);

    view.Empty();
    EXPECT_EQ(view.IsEmpty(), 1);

    ScribaReadView reader;
    reader.SetData(rtf);
    EXPECT_EQ(reader.IsReadOnly(), 1);
    reader.GetDataText(text);
    EXPECT_EQ(text, QStringLiteral("Testo iniziale"));
}

TEST(ScribaEditor, FrameEditConfirmedCancelledAndTyped)
{
    DByteBuffer buffer("{\\rtf1 Descrizione}");
    ScribaFrameInfo info;
    info.SetReadText(0xFFFFFFFF, 0);
    whenDialogShows([](QDialog* frame) {
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Voce A.01"));
        auto* view = frame->findChild<ScribaView*>(QStringLiteral("ScribaFrameView"));
        ASSERT_NE(view, nullptr);
        QTest::keyClicks(view, QStringLiteral("Nuova "));
        QTest::mouseClick(
            frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameOk")), Qt::LeftButton);
    });
    EXPECT_EQ(ScribaFrameEdit(buffer, QStringLiteral("Voce A.01"), &info), 1);
    EXPECT_EQ(info.GetText(), QStringLiteral("Nuova Descrizione"));
    ScribaDocument result;
    EXPECT_EQ(result.Load(buffer), 1);
    QString text;
    result.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("Nuova Descrizione"));

    const QByteArray before = buffer.ToByteArray();
    whenDialogShows([](QDialog* frame) {
        QTest::keyClicks(frame->findChild<ScribaView*>(), QStringLiteral("scartato"));
        QTest::mouseClick(
            frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameCancel")), Qt::LeftButton);
    });
    EXPECT_EQ(ScribaFrameEdit(buffer, QString(), nullptr), 0);
    EXPECT_EQ(buffer.ToByteArray(), before);

    ScribaFrameInfo typed;
    typed.SetWM_CHAR(u'x', 2, 0);
    typed.SetReadText(0xFFFFFFFF, 1);
    whenDialogShows([](QDialog* frame) {
        QTimer::singleShot(20, frame, [frame] {
            QTest::mouseClick(
                frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameOk")), Qt::LeftButton);
        });
    });
    EXPECT_EQ(ScribaFrameEdit(buffer, QString(), &typed), 1);
    EXPECT_EQ(typed.GetText(), QStringLiteral("Nuova Descrizionexx"));
}

TEST(ScribaEditor, RuntimeCreatesItsViewWithProperties)
{
    struct PropertyView : ScribaView
    {
        using ScribaView::ScribaView;
        int SetEditorProperty(const char* name, long value) override
        {
            seen << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
            return ScribaView::SetEditorProperty(name, value);
        }
        QStringList seen;
    };
    ScribaRuntime runtime([](QWidget* parent) -> ScribaView* { return new PropertyView(parent); });
    runtime.SetProperty("Scriba::PropertyBreve", 1);
    runtime.SetProperty("Scriba::PropertyLanguage", 0);
    EXPECT_EQ(runtime.GetProperty("Scriba::PropertyBreve"), 1);
    EXPECT_EQ(runtime.GetProperty("assente", 7), 7);

    QWidget parent;
    ScribaView* view = runtime.CreateView(&parent);
    auto* typed = dynamic_cast<PropertyView*>(view);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->seen,
        (QStringList {QStringLiteral("Scriba::PropertyBreve=1"),
            QStringLiteral("Scriba::PropertyLanguage=0")}));
    long value = 0;
    EXPECT_EQ(view->GetEditorProperty("Scriba::PropertyBreve", value), 1);
    EXPECT_EQ(value, 1);

    DByteBuffer buffer("{\\rtf1 x}");
    ScribaFrameInfo info;
    info.SetRuntime(&runtime);
    info.SetReadOnly();
    whenDialogShows([](QDialog* frame) {
        EXPECT_NE(frame->findChild<PropertyView*>(), nullptr);
        EXPECT_EQ(frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameOk")), nullptr);
        frame->reject();
    });
    EXPECT_EQ(ScribaFrameEdit(buffer, QStringLiteral("Sola lettura"), &info), 0);
}

TEST(ScribaEditor, FindDialogMovesOffTheSelection)
{
    ScribaView view;
    view.setGeometry(100, 100, 500, 300);
    view.show();
    view.SetData(DByteBuffer("{\\rtf1 prima riga\\par parola cercata qui\\par terza}"));
    ASSERT_EQ(view.FindTextA(QStringLiteral("cercata")), 1);
    const QRect selection(view.viewport()->mapToGlobal(view.cursorRect().topLeft()), QSize(1, 1));
    QDialog find;
    find.setGeometry(selection.left() - 50, selection.top() - 20, 200, 80);
    find.show();
    ASSERT_TRUE(find.frameGeometry().intersects(selection));
    view.AdjustDialogPosition(&find);
    EXPECT_FALSE(find.frameGeometry().intersects(selection));
}

TEST(ScribaEditor, TablesAndContextMenu)
{
    ScribaView view;
    view.SetData(DByteBuffer("{\\rtf1 prima\\par\\trowd\\cellx1000 cella\\cell\\row\\pard dopo}"));
    view.SetSelection(0, 0);
    EXPECT_FALSE(view.IsTableSelected());
    ASSERT_EQ(view.FindTextA(QStringLiteral("cella")), 1);
    EXPECT_TRUE(view.IsTableSelected());
    view.SetSelection(0, 8); // from outside into the table
    EXPECT_TRUE(view.IsTableSelected());

    QMenu extra;
    QAction* own = extra.addAction(QStringLiteral("Crea breve"));
    std::unique_ptr<QMenu> menu(ScribaGetContextMenu(&view, &extra));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front(), own);
    std::unique_ptr<QMenu> plain(ScribaGetContextMenu(&view));
    EXPECT_FALSE(plain->actions().contains(own));
}

TEST(ScribaEditor, CopyAndPasteKeepFormattingAsRtf)
{
    ScribaView source;
    source.SetData(DByteBuffer("{\\rtf1 normale {\\b grassetto} fine}"));
    source.SetSelection(8, 17);
    source.copy();
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    ASSERT_NE(clipboard, nullptr);
    ASSERT_TRUE(clipboard->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("grassetto"));

    ScribaView target;
    target.SetData(DByteBuffer("{\\rtf1 [] }"));
    target.SetSelection(1, 1);
    target.paste();
    ScribaDocument document = readBack(target);
    QString text;
    document.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("[grassetto] "));
    EXPECT_EQ(formatIn(document, QStringLiteral("grassetto")).fontWeight(), QFont::Bold);

    // RTF from another program, in its clipboard form with the closing zero byte.
    QMimeData* outside = new QMimeData;
    outside->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\i esterno}}", 18) + '\0');
    QApplication::clipboard()->setMimeData(outside);
    target.SetSelection(0, 0);
    target.paste();
    document = readBack(target);
    document.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("esterno[grassetto] "));
    EXPECT_TRUE(formatIn(document, QStringLiteral("esterno")).fontItalic());
}
