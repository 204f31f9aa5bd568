// Bulk change of rich texts: the fields and records offered, the sheet, and the
// change of one value: format, plain text, compaction, find and replace.

#include "ArchiviTestFixture.h"

#include <archivi/ScribaChange.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DMenu.h>

#include <tabex/TabexColumn.h>

#include <scriba/ScribaDocument.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QWizard>

namespace {

DByteBuffer Rich(const QString& text)
{
    ScribaDocument document;
    document.Load(text, -1);
    DByteBuffer buffer;
    document.Save(buffer);
    return buffer;
}

QString Text(const DByteBuffer& buffer)
{
    ScribaDocument document;
    document.Load(buffer);
    QString text;
    document.WriteText(text);
    return text;
}

struct CompactCase
{
    const char* name;
    const char* before;
    const char* after;
    int multiple, end, start, point, tabs, lines;
};

class Compaction : public ::testing::TestWithParam<CompactCase>
{
};

// Runs the action on the sheet once it shows.
void OnSheet(std::function<void(QWizard&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* sheet = qobject_cast<QWizard*>(QApplication::activeModalWidget());
        ASSERT_TRUE(sheet);
        action(*sheet);
    });
}

} // namespace

TEST_P(Compaction, LeavesTheTextTheOptionsAskFor)
{
    const CompactCase& c = GetParam();
    ScribaChange change;
    change.m_nKind = ScribaChange::kindCompact;
    change.m_bMultipleBlanks = c.multiple;
    change.m_bBlanksAtEnd = c.end;
    change.m_bBlanksAtStart = c.start;
    change.m_bPointAtEnd = c.point;
    change.m_bTabsAtEnd = c.tabs;
    change.m_bLineEndsAtEnd = c.lines;
    DByteBuffer rich = Rich(QString::fromUtf8(c.before));
    QString plain;
    change.Change(rich, plain, 100, 1);
    EXPECT_EQ(Text(rich), QString::fromUtf8(c.after));
    EXPECT_EQ(plain, QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(Cases, Compaction,
    ::testing::Values(CompactCase {"Tutte", "A  B. ", "A B", 1, 1, 1, 1, 1, 1},
        CompactCase {"SoloMultipli", "  A   B.  ", " A B. ", 1, 0, 0, 0, 0, 0},
        CompactCase {"InizioEFine", "  A  B.\t", "A  B.\t", 0, 1, 1, 0, 0, 0},
        CompactCase {"Tabulatori", "A\t\t", "A", 0, 0, 0, 0, 1, 0},
        CompactCase {"RigheVuote", "A\n\n\n", "A", 0, 0, 0, 0, 0, 1},
        CompactCase {"SoloRigheVuote", "\n\n", "\r\n\r\n", 1, 1, 1, 1, 1, 1},
        CompactCase {"Nessuna", "  A  B. ", "  A  B. ", 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.name); });

TEST(ScribaChange, ElementsAreOfferedAndChosen)
{
    ScribaChange change;
    EXPECT_EQ(change.GetElement(49001), 1) << "no elements: every field takes part";
    DMenu::RegisterMenu(61990, [](QWidget* parent) {
        auto* menu = new QMenu(parent);
        QMenu* fields = menu->addMenu(QStringLiteral("Campi"));
        fields->addAction(QStringLiteral("Descrizione"))->setData(49001u);
        QMenu* more = fields->addMenu(QStringLiteral("Altri"));
        more->addAction(QStringLiteral("Note"))->setData(49002u);
        more->addAction(QStringLiteral("Capitolato"))->setData(49003u);
        return menu;
    });
    change.LoadElements(61990, 0);
    ASSERT_EQ(change.GetElements().size(), 4);
    EXPECT_EQ(change.GetElements()[1].strText, QStringLiteral("Altri"));
    EXPECT_EQ(change.GetElements()[1].nId, 0xFFFFFFFFu);
    EXPECT_EQ(change.GetElements()[3].strText, QStringLiteral("\tCapitolato"));
    EXPECT_EQ(change.GetElement(49003), 1);
    EXPECT_EQ(change.GetElement(49999), 0);
    change.RemoveElement(49002);
    change.RemoveElement(49999);
    EXPECT_EQ(change.GetElements().size(), 3);
    EXPECT_EQ(change.GetElement(49003), 1) << "the index follows the removal";

    change.SetSelect(1, 1);
    change.SetFilter(0, 0);
    EXPECT_EQ(change.IsSelect(), 1);
    EXPECT_EQ(change.IsFilter(), 0);

    // A click on a group's check box gives everything under it the same state.
    OnSheet([](QWizard& sheet) {
        EXPECT_EQ(sheet.currentId(), int(ScribaChange::pageApply));
        EXPECT_TRUE(sheet.findChild<QRadioButton*>(QStringLiteral("Selezionati"))->isChecked());
        EXPECT_FALSE(sheet.findChild<QRadioButton*>(QStringLiteral("Filtrati"))->isEnabled());
        sheet.next();
        ASSERT_EQ(sheet.currentId(), int(ScribaChange::pageElements));
        auto* tree = sheet.currentPage()->findChild<QTreeWidget*>();
        ASSERT_TRUE(tree);
        QTreeWidgetItem* group = tree->topLevelItem(1);
        ASSERT_EQ(group->childCount(), 1);
        group->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(group->child(0)->checkState(0), Qt::Unchecked);
        sheet.next();
        EXPECT_EQ(sheet.currentId(), int(ScribaChange::pageKind));
        sheet.findChild<QRadioButton*>(QStringLiteral("Monofont"))->setChecked(true);
        EXPECT_TRUE(sheet.button(QWizard::FinishButton)->isVisible());
        sheet.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(change.Ask(), 1);
    EXPECT_EQ(change.GetElement(49003), 0);
    EXPECT_EQ(change.GetElement(49001), 1);
    EXPECT_EQ(change.m_nKind, ScribaChange::kindMonofont);
    EXPECT_EQ(change.m_nApplyTo, ScribaChange::applySelected);
}

TEST(ScribaChange, FinishingWithNothingToDoGivesZero)
{
    ScribaChange change;
    EXPECT_EQ(change.HasSomethingToDo(), 0);
    OnSheet([](QWizard& sheet) {
        EXPECT_EQ(sheet.currentId(), int(ScribaChange::pageKind));
        sheet.next();
        ASSERT_EQ(sheet.currentId(), int(ScribaChange::pageFont));
        EXPECT_FALSE(
            sheet.currentPage()->findChild<QCheckBox*>(QStringLiteral("Completo"))->isChecked());
        sheet.next();
        sheet.next();
        ASSERT_EQ(sheet.currentId(), int(ScribaChange::pageOther));
        sheet.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(change.Ask(), 0);

    // One element left unchosen: nothing to do either.
    change.m_nKind = ScribaChange::kindCompact;
    EXPECT_EQ(change.HasSomethingToDo(), 1);
    change.AddElement(1, QStringLiteral("Descrizione"));
    change.Elements()[0].bSelected = 0;
    EXPECT_EQ(change.HasSomethingToDo(), 0);
}

TEST(ScribaChange, CompactingWithEveryOptionClearedCannotBeFinished)
{
    MessageWatcher messages;
    ScribaChange change;
    OnSheet([](QWizard& sheet) {
        sheet.findChild<QRadioButton*>(QStringLiteral("Compatta"))->setChecked(true);
        sheet.next();
        ASSERT_EQ(sheet.currentId(), int(ScribaChange::pageCompact));
        for (QCheckBox* box : sheet.currentPage()->findChildren<QCheckBox*>())
            box->setChecked(false);
        EXPECT_FALSE(sheet.validateCurrentPage());
        EXPECT_EQ(sheet.currentId(), int(ScribaChange::pageCompact));
        sheet.currentPage()->findChild<QCheckBox*>(QStringLiteral("Punto"))->setChecked(true);
        sheet.button(QWizard::FinishButton)->click();
    });
    EXPECT_EQ(change.Ask(), 1);
    EXPECT_EQ(messages.texts, QStringList {QStringLiteral("Selezionare almeno un'opzione")});
    EXPECT_EQ(change.m_bPointAtEnd, 1);
    EXPECT_EQ(change.m_bMultipleBlanks, 0);
}

TEST(ScribaChange, TheColumnsOfARecordChangeTogether)
{
    ScribaChange change;
    TabexLongBinaryColumn rich;
    TabexTextColumn text;
    rich.SetValue(Rich(QStringLiteral("Scavo  a  mano.")));
    text.SetValue(QStringLiteral("vecchio"));

    // Only a compaction changes the plain text.
    change.m_nKind = ScribaChange::kindMonofont;
    change.Change(rich, text, 1);
    EXPECT_EQ(text.GetValue(), QStringLiteral("vecchio"));
    EXPECT_EQ(Text(rich.GetValue()), QStringLiteral("Scavo  a  mano."));
    EXPECT_TRUE(rich.IsDirty());
    EXPECT_FALSE(rich.IsNull());

    change.m_nKind = ScribaChange::kindCompact;
    change.Change(rich, text, 1);
    EXPECT_EQ(text.GetValue(), QStringLiteral("Scavo a mano"));

    // A text that comes out empty leaves both columns null.
    rich.SetValue(Rich(QStringLiteral("   .")));
    change.Change(rich, text, 1);
    EXPECT_TRUE(rich.IsNull());
    EXPECT_TRUE(text.IsNull());
}

TEST(ScribaChange, AFormatAppliesWhatItsMasksName)
{
    ScribaChange change;
    change.m_font.m_dPointSize = 15;
    change.m_font.m_nBold = 1;
    change.m_font.m_nMask = ScribaFontInfo::MaskSize;
    change.m_bHighlight = 1;
    change.m_highlight = QColor(255, 255, 0);
    DByteBuffer rich = Rich(QStringLiteral("Uno\nDue"));
    change.Change(rich);
    ScribaDocument document;
    document.Load(rich);
    EXPECT_EQ(Text(rich), QStringLiteral("Uno\r\nDue"));
    for (QTextBlock b = document.GetTextDocument().begin(); b.isValid(); b = b.next()) {
        const QTextCharFormat format = b.begin().fragment().charFormat();
        EXPECT_DOUBLE_EQ(format.fontPointSize(), 15);
        EXPECT_NE(format.fontWeight(), QFont::Bold) << "the style is not in the mask";
        EXPECT_EQ(format.background().color(), QColor(255, 255, 0));
    }
}

TEST(ScribaChange, FindAndReplaceCountAndStopWhenCancelled)
{
    ScribaChange change;
    DByteBuffer rich = Rich(QStringLiteral("malta e Malta e maltana"));
    EXPECT_EQ(change.FindTextA(rich, QStringLiteral("malta"), 0, 0), 3);
    EXPECT_EQ(change.FindTextA(rich, QStringLiteral("malta"), 1, 1), 1);
    QString plain;
    EXPECT_EQ(
        change.ReplaceTextA(rich, QStringLiteral("malta"), QStringLiteral("calce"), plain, 0, 1),
        1);
    EXPECT_EQ(plain, QStringLiteral("calce e calce e maltana"));
    EXPECT_EQ(Text(rich), plain);

    EXPECT_EQ(change.BeginChange(2), 1);
    EXPECT_EQ(change.IsProgressInUse(), 1);
    EXPECT_EQ(change.StepIt(), 1);
    EXPECT_EQ(change.EndChange(), 1);
    ScribaChange none;
    none.BeginChange(0);
    EXPECT_EQ(none.IsProgressInUse(), 0);
    EXPECT_EQ(none.StepIt(), 1);
}
