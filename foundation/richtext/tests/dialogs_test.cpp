// Font and paragraph settings applied to many texts, their dialogs, and the
// language chooser.

#include <scriba/ScribaDialogs.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>
#include <scriba/ScribaView.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include "ScribaTestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <functional>

TEST(ScribaDialogs, FontSettingsChangeOnlyWhatIsSet)
{
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf("{\\rtf1 uno {\\i due}\\par tre}"));
    ScribaFontInfo font;
    font.m_strFamily = QStringLiteral("Courier New");
    font.m_nBold = 1;
    font.Set(document);
    for (QTextBlock b = document.GetTextDocument().begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_EQ(f.fontWeight(), QFont::Bold);
            EXPECT_EQ(f.fontFamilies().toStringList(), QStringList {QStringLiteral("Courier New")});
            EXPECT_EQ(f.fontItalic(), it.fragment().text() == QLatin1String("due"));
        }
}

TEST(ScribaDialogs, ParagraphSettingsAskedAndApplied)
{
    ScribaParagraphInfo info;
    whenDialogShows([](QDialog* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("ScribaJustify"))->setCurrentIndex(3);
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("ScribaLeft"))->setValue(1.27);
        dialog->findChild<QDoubleSpinBox*>(QStringLiteral("ScribaAfter"))->setValue(6);
        dialog->accept();
    });
    ASSERT_TRUE(info.Ask(nullptr));
    EXPECT_EQ(info.m_nJustify, 3);
    EXPECT_EQ(info.m_nLeftTwips, 720);
    EXPECT_EQ(info.m_nAfterTwips, 120);
    EXPECT_EQ(info.m_nFirstTwips, 0);

    ScribaDocument document;
    document.Load(QStringLiteral("uno\ndue"));
    info.Set(document);
    for (QTextBlock b = document.GetTextDocument().begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().alignment(), Qt::AlignJustify);
        EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 720 / kScribaTwipsPerUnit);
    }

    ScribaView view;
    view.SetData(DByteBuffer("{\\rtf1 primo\\par secondo}"));
    view.SetSelection(0, 2);
    ScribaParagraphInfo centre;
    centre.m_nJustify = 2;
    centre.Set(&view);
    EXPECT_EQ(view.document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(view.document()->lastBlock().blockFormat().alignment(), Qt::AlignLeft);

    whenDialogShows([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(info.Ask(nullptr));
}

TEST(ScribaDialogs, LanguageChooser)
{
    whenDialogShows([](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral(" English "));
        input->accept();
    });
    EXPECT_EQ(SelectLanguage(nullptr), QStringLiteral("English"));
    whenDialogShows([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(SelectLanguageSel(nullptr, QStringLiteral("Latino")), QString());
}
