// Editor services: zoom, the format menu, the default font, dialog data
// exchange and spelling.

#include <scriba/ScribaCore.h>
#include <scriba/ScribaDDX.h>
#include <scriba/ScribaDialogs.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>
#include <scriba/ScribaSpell.h>
#include <scriba/ScribaView.h>
#include <scriba/ScribaWriteRtfArchive.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include "ScribaTestHelpers.h"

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
#include <QTextTable>
#include <QTimer>

#include <functional>

namespace {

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

    whenDialogShows([](QDialog* dialog) {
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

    whenDialogShows([](QDialog* dialog) { dialog->reject(); });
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
    whenDialogShows([](QDialog* frame) { frame->reject(); });
    button->click();
    DByteBuffer saved;
    QString savedText;
    ASSERT_TRUE(DDX_Editor(true, button, saved, savedText, QString(), 254));
    EXPECT_EQ(savedText, QStringLiteral("Oneri"));

    whenDialogShows([](QDialog* frame) {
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

TEST_F(Services, MasksChooseWhatTheSettingsChange)
{
    ScribaFontInfo font;
    font.m_strFamily = QStringLiteral("Courier New");
    font.m_dPointSize = 16;
    font.m_nBold = 1;
    font.m_dSpacing = 2;
    font.m_nMask = ScribaFontInfo::MaskSize | ScribaFontInfo::MaskSpacing;
    ScribaParagraphInfo paragraph;
    paragraph.m_nJustify = 2;
    paragraph.m_nLeftTwips = 720;
    paragraph.m_nBeforeTwips = 240;
    paragraph.m_nMask = ScribaParagraphInfo::MaskIndents;

    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 uno\\par}"));
    font.Set(document);
    paragraph.Set(document);
    // Letter spacing goes to the stored form and back.
    ScribaDocument again;
    ASSERT_TRUE(again.SetRtf(document.GetRtf()));
    const QTextBlock block = again.GetTextDocument().begin();
    const QTextCharFormat f = block.begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList {QStringLiteral("Arial")});
    EXPECT_EQ(f.fontPointSize(), 16.0);
    EXPECT_NE(f.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(f.fontLetterSpacing(), 2.0);
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(block.blockFormat().topMargin(), 0.0);
}

TEST_F(Services, ReplaceAllAndFind)
{
    ScribaCore editor;
    ASSERT_EQ(editor.SetData(richOf("{\\rtf1 Il muro e il {\\b Muro} del murone\\par}")), 1);
    const struct
    {
        int matchCase;
        int wholeWords;
        int count;
        const char* result;
    } cases[] = {
        {0, 0, 3, "Il parete e il parete del paretene"},
        {1, 0, 2, "Il parete e il Muro del paretene"},
        {0, 1, 2, "Il parete e il parete del murone"},
    };
    for (const auto& c : cases) {
        ScribaCore copy;
        DByteBuffer rtf;
        editor.GetDataRTF(rtf);
        copy.SetData(rtf);
        EXPECT_EQ(copy.ReplaceAllText(
                      QStringLiteral("muro"), QStringLiteral("parete"), c.matchCase, c.wholeWords),
            c.count);
        EXPECT_EQ(copy.toPlainText(), QLatin1String(c.result));
        if (c.matchCase == 0 && c.wholeWords == 1) {
            // The replacement keeps the format of what it replaced.
            QTextCursor bold(copy.document());
            bold.setPosition(17);
            EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
            copy.document()->undo();
            EXPECT_EQ(copy.toPlainText(), QStringLiteral("Il muro e il Muro del murone"));
        }
    }
    // Replacing by a text that holds the one sought ends.
    EXPECT_EQ(editor.ReplaceAllText(QStringLiteral("il"), QStringLiteral("il il"), 1, 1), 1);

    editor.SetCursorBegin();
    int found = 0;
    while (editor.FindTextA(QStringLiteral("muro"), 0, 1))
        ++found;
    EXPECT_EQ(found, 2);
}

TEST_F(Services, BackgroundsOfParagraphsAndCells)
{
    ScribaCore editor;
    ASSERT_EQ(editor.SetData(richOf("{\\rtf1 Sopra\\par\\trowd\\cellx1000\\cellx2000 "
                                    "a\\cell b\\cell\\row Sotto\\par}")),
        1);
    editor.SetSelection(0, 1);
    editor.SetParagraphBackgroundColor(Qt::yellow);
    EXPECT_EQ(editor.document()->begin().blockFormat().background().color(), QColor(Qt::yellow));
    editor.SetParagraphBackgroundColor(QColor());
    EXPECT_EQ(editor.document()->begin().blockFormat().background().style(), Qt::NoBrush);

    const int inCell = editor.document()->find(QStringLiteral("b")).position();
    editor.SetSelection(inCell, inCell);
    ASSERT_TRUE(editor.IsTableSelected());
    editor.SetCellBackgroundColor(Qt::green);
    QTextTable* table = editor.textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, 1).format().background().color(), QColor(Qt::green));
    EXPECT_EQ(table->cellAt(0, 0).format().background().style(), Qt::NoBrush);
}

TEST_F(Services, DragOverMovesTheCaret)
{
    ScribaView view;
    view.resize(500, 300);
    view.show();
    ASSERT_EQ(view.SetData(richOf("{\\rtf1 Prima parola\\par}")), 1);
    QTextCursor end(view.document());
    end.setPosition(12);
    const QPoint point
        = view.viewport()->mapTo(&view, view.cursorRect(end).center() + QPoint(1, 0));
    EXPECT_EQ(view.DragOver(point), Qt::CopyAction);
    EXPECT_EQ(view.textCursor().position(), 12);
    view.SetReadOnly(1);
    EXPECT_EQ(view.DragOver(point), Qt::IgnoreAction);
}

TEST_F(Services, BinaryDataInTheArchive)
{
    ScribaWriteRtfArchive archive;
    archive.BeginGroup();
    archive.Control("pict");
    archive.Control("wmetafile", 8);
    archive.Binary(QByteArray::fromHex("0102ff"));
    archive.EndGroup();
    ASSERT_TRUE(archive.Close());
    EXPECT_TRUE(archive.GetData().contains("{\\pict \\wmetafile8 \n0102ff\n}"))
        << archive.GetData().toStdString();
}

} // namespace
