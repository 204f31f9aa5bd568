// Editor services: zoom, the format menu, the default font, dialog data
// exchange and spelling.

#include <scriba/ScribaCore.h>
#include <scriba/ScribaDDX.h>
#include <scriba/ScribaDialogs.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>
#include <scriba/ScribaSpell.h>
#include <scriba/ScribaView.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontDialog>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

void whenModalShows(std::function<void(QDialog*)> step)
{
    QTimer::singleShot(10, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            whenModalShows(step);
            return;
        }
        step(dialog);
    });
}

void whenPopupShows(std::function<void(QMenu*)> step)
{
    QTimer::singleShot(10, [step] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            whenPopupShows(step);
            return;
        }
        step(menu);
    });
}

DByteBuffer richOf(const char* rtf)
{
    return DByteBuffer(rtf);
}

QString plainOf(const DByteBuffer& buffer)
{
    ScribaDocument document;
    document.Load(buffer);
    QString text;
    document.WriteText(text);
    return text;
}

// The ranges of a block that the spelling underlines.
QList<QPair<int, int>> underlined(const QTextBlock& block)
{
    QList<QPair<int, int>> ranges;
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            ranges.append({r.start, r.length});
    return ranges;
}

class Services : public ::testing::Test
{
protected:
    void TearDown() override { QSettings().remove(QStringLiteral("Scriba")); }
};

TEST_F(Services, DefaultZoomScalesNewEditors)
{
    EXPECT_EQ(ScribaCore::GetDefaultZoom(), 100);
    ScribaCore normal;
    ASSERT_EQ(normal.SetData(richOf("{\\rtf1 {\\fs24 Testo di prova}\\par}")), 1);
    const double height = normal.document()->size().height();

    ScribaCore::SetDefaultZoom(200);
    EXPECT_EQ(ScribaCore::GetDefaultZoom(), 200);
    ScribaCore zoomed;
    EXPECT_EQ(zoomed.GetZoom(), 200);
    ASSERT_EQ(zoomed.SetData(richOf("{\\rtf1 {\\fs24 Testo di prova}\\par}")), 1);
    EXPECT_NEAR(zoomed.document()->size().height(), 2 * height, 0.2 * height);

    zoomed.SetZoom(100);
    EXPECT_NEAR(zoomed.document()->size().height(), height, 1);
    ScribaCore::SetDefaultZoom(5000);
    EXPECT_EQ(ScribaCore::GetDefaultZoom(), 500);
}

TEST_F(Services, MenuAttribFollowsAndChangesTheFormat)
{
    ScribaView view;
    ASSERT_EQ(view.SetData(richOf("{\\rtf1 {\\b uno} due\\par}")), 1);
    view.SetSelection(0, 3);
    QMenu menu;
    view.MenuAttrib(&menu);
    auto* bold = menu.findChild<QAction*>(QStringLiteral("ScribaMenuBold"));
    auto* italic = menu.findChild<QAction*>(QStringLiteral("ScribaMenuItalic"));
    auto* left = menu.findChild<QAction*>(QStringLiteral("ScribaMenuLeft"));
    ASSERT_TRUE(bold && italic && left);
    EXPECT_TRUE(bold->isChecked());
    EXPECT_FALSE(italic->isChecked());
    EXPECT_TRUE(left->isChecked());

    italic->trigger();
    QTextCursor cursor(view.document());
    cursor.setPosition(1);
    EXPECT_TRUE(cursor.charFormat().fontItalic());
    cursor.setPosition(5);
    EXPECT_FALSE(cursor.charFormat().fontItalic());
    menu.findChild<QAction*>(QStringLiteral("ScribaMenuCenter"))->trigger();
    EXPECT_EQ(view.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);

    view.SetReadOnly(1);
    QMenu readOnly;
    view.MenuAttrib(&readOnly);
    EXPECT_FALSE(readOnly.findChild<QMenu*>(QStringLiteral("ScribaMenuAttrib"))->isEnabled());
}

TEST_F(Services, DefaultFontAskedAndUsedByNewEditors)
{
    EXPECT_EQ(ScribaFontDefault::Get().family(), QStringLiteral("Arial"));
    EXPECT_EQ(ScribaFontDefault::Get().pointSizeF(), 10.0);

    whenModalShows([](QDialog* dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(dialog);
        ASSERT_NE(fonts, nullptr);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSizeF(14);
        fonts->setCurrentFont(font);
        dialog->accept();
    });
    ASSERT_TRUE(ScribaFontDefault::Ask(nullptr));
    EXPECT_EQ(ScribaFontDefault::Get().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ScribaFontDefault::Get().pointSizeF(), 14.0);
    ScribaCore editor;
    EXPECT_EQ(editor.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));

    whenModalShows([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(ScribaFontDefault::Ask(nullptr));
    EXPECT_EQ(ScribaFontDefault::Get().pointSizeF(), 14.0);
}

TEST_F(Services, DataExchangeWithAnEditorControl)
{
    ScribaCore editor;
    DByteBuffer rich = richOf("{\\rtf1 Prima riga\\par Seconda}");
    QString text;
    ASSERT_TRUE(DDX_Editor(false, &editor, rich, text));
    EXPECT_EQ(editor.GetModify(), 0);
    editor.SetCursorBegin();
    editor.InsertData(QStringLiteral("Nuova "));

    DByteBuffer saved;
    ASSERT_TRUE(DDX_Editor(true, &editor, saved, text, 8, 0));
    EXPECT_EQ(text, QStringLiteral("Nuova Pr"));
    EXPECT_EQ(plainOf(saved), QStringLiteral("Nuova Prima riga\r\nSeconda"));
}

TEST_F(Services, DataExchangeThroughAButton)
{
    QDialog dialog;
    auto* button = new QPushButton(QStringLiteral("Descrizione..."), &dialog);
    DByteBuffer rich = richOf("{\\rtf1 Oneri}");
    QString text = QStringLiteral("Oneri");
    ASSERT_TRUE(DDX_Editor(false, button, rich, text, QStringLiteral("Descrizione Oneri"), 254));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Oneri"));

    // Cancelled: nothing changes.
    whenModalShows([](QDialog* frame) { frame->reject(); });
    button->click();
    DByteBuffer saved;
    QString savedText;
    ASSERT_TRUE(DDX_Editor(true, button, saved, savedText, QString(), 254));
    EXPECT_EQ(savedText, QStringLiteral("Oneri"));

    whenModalShows([](QDialog* frame) {
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Descrizione Oneri"));
        auto* view = frame->findChild<ScribaView*>(QStringLiteral("ScribaFrameView"));
        ASSERT_NE(view, nullptr);
        view->SetCursorBegin();
        QTest::keyClicks(view, QStringLiteral("Altri "));
        QTest::mouseClick(
            frame->findChild<QPushButton*>(QStringLiteral("ScribaFrameOk")), Qt::LeftButton);
    });
    button->click();
    ASSERT_TRUE(DDX_Editor(true, button, saved, savedText, QString(), 254));
    EXPECT_EQ(savedText, QStringLiteral("Altri Oneri"));
    EXPECT_EQ(plainOf(saved), QStringLiteral("Altri Oneri"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Altri Oneri"));

    // A button never loaded has nothing to give.
    QPushButton other;
    EXPECT_FALSE(DDX_Editor(true, &other, saved, savedText, QString(), 254));
}

TEST_F(Services, SpellingOfWords)
{
    ASSERT_TRUE(ScribaSpellDictionaries().contains(QStringLiteral("it_IT")));
    EXPECT_EQ(ScribaSpellSettings::Load().dictionary, QStringLiteral("it_IT"));
    const struct
    {
        const char* word;
        bool known;
    } cases[] = {
        {"casa", true},
        {"fondazioni", true},
        {"csaa", false},
        {"CSAA", true}, // upper case left alone
        {"A12x", true}, // words with figures left alone
        {"2024", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScribaSpellCheckWord(QString::fromUtf8(c.word)), c.known) << c.word;
    EXPECT_TRUE(ScribaSpellSuggest(QStringLiteral("csaa")).contains(QStringLiteral("casa")));

    ScribaSpellSettings settings = ScribaSpellSettings::Load();
    settings.ignoreUpper = false;
    settings.Save();
    EXPECT_FALSE(ScribaSpellCheckWord(QStringLiteral("CSAA")));
}

TEST_F(Services, OptionPageAndCheckAsYouType)
{
    QDialog sheet;
    auto* tabs = new QTabWidget(&sheet);
    ScribaSpellOptionPage* page = ScribaSpellOption(tabs);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Ortografia"));
    auto* asYouType = page->findChild<QCheckBox*>(QStringLiteral("ScribaSpellAsYouType"));
    ASSERT_NE(asYouType, nullptr);
    EXPECT_FALSE(asYouType->isChecked());

    // New editors do not check until the option is taken.
    EXPECT_EQ(ScribaView().IsSpellCheck(), 0);
    asYouType->setChecked(true);
    sheet.accept();
    EXPECT_TRUE(ScribaSpellSettings::Load().asYouType);

    ScribaView view;
    view.resize(500, 200);
    view.show();
    EXPECT_EQ(view.IsSpellCheck(), 1);
    EXPECT_EQ(ScribaReadView().IsSpellCheck(), 0);
    QTest::keyClicks(&view, QStringLiteral("la csaa dell'opera"));
    QApplication::processEvents();
    EXPECT_EQ(underlined(view.document()->begin()), (QList<QPair<int, int>> {{3, 4}}));

    // The context menu offers the dictionary's words and puts the one chosen in.
    QTextCursor inside(view.document());
    inside.setPosition(5);
    const QPoint point = view.cursorRect(inside).center();
    whenPopupShows([](QMenu* menu) {
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("ScribaSpellSuggestion")
                && action->text() == QLatin1String("casa"))
                chosen = action;
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("la casa dell'opera"));
    QApplication::processEvents();
    EXPECT_TRUE(underlined(view.document()->begin()).isEmpty());
}

} // namespace
