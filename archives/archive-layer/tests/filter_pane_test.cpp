// The filter pane beside a grid, offscreen: clicks, typing and Tab apply, the
// site hears 49132 once per change, the show/hide dialog hides a filter.

#include "ArchiviTestFixture.h"

#include <archivi/DFilter.h>
#include <archivi/DFilterDialog.h>
#include <archivi/DFilterView.h>

#include <kernix/DMenu.h>
#include <kernix/DStringBuffer.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Site : public QWidget
{
public:
    QList<unsigned> commands;
    DFilterView* pane = nullptr;
    DFilterItem* changeOnNotice = nullptr;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == DMenuCommandEvent::EventType()) {
            commands << static_cast<DMenuCommandEvent*>(event)->GetId();
            // A site that changes a filter while it selects its rows again.
            if (changeOnNotice)
                changeOnNotice->OnFilterChange();
            return true;
        }
        return QWidget::event(event);
    }
};

class FilterPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.resize(400, 500);
        pane = new DFilterView(&site);
        pane->SetSite(&site);
        pane->setGeometry(0, 0, 400, 500);
        site.show();
        list.SetClipFormat(QString());
        pane->Add(1, &text, QStringLiteral("Descrizione"));
        pane->Add(2, &range, QStringLiteral("Importo"));
        pane->Add(3, &list, QStringLiteral("Categorie"), -1, false);
        list.BeginAdd();
        list.Add(10, QStringLiteral("Scavi"));
        list.Add(20, QStringLiteral("Murature"));
        list.EndAdd();
        pane->expandAll();
        QApplication::processEvents();
    }

    void Click(QTreeWidgetItem* item, int zone)
    {
        const QRect rect = pane->ZoneRect(item, zone);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, rect.center());
    }

    int Count(unsigned id) const { return int(site.commands.count(id)); }

    Site site;
    DFilterView* pane = nullptr;
    DFilterText text;
    DFilterNumberRange range;
    DFilterList list;
};

} // namespace

TEST_F(FilterPaneTest, TypingAndTabApplyOnceEach)
{
    QTreeWidgetItem* root = text.GetRootItem();
    Click(root, 2);
    Click(root, 2);
    auto* edit = qobject_cast<QLineEdit*>(pane->GetControl());
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("muro"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 1);
    EXPECT_TRUE(text.GetFilterData()->IsApplied());
    EXPECT_EQ(text.GetFilterData()->GetText(), QStringLiteral("muro"));
    EXPECT_EQ(pane->GetCheck(root), 1);
    EXPECT_EQ(pane->GetItemColor(root), QColor(255, 0, 0));
    int result = 1;
    text.Select(result, QStringLiteral("Muro portante"));
    EXPECT_EQ(result, 1);
    DStringBuffer tip;
    pane->GetTooltip(tip);
    EXPECT_EQ(tip.ToString(), QStringLiteral("Descrizione: \"muro\""));

    // A site that changes a filter while handling the notice hears it once.
    site.changeOnNotice = &range;
    Click(root, 0);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 2);
    EXPECT_FALSE(text.GetFilterData()->IsApplied());
}

TEST_F(FilterPaneTest, RangeAndListFollowClicks)
{
    // "Intervallo" while the filter is not applied changes the tree only.
    QTreeWidgetItem* interval = range.GetRangeItem();
    Click(interval, 0);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 0);
    ASSERT_TRUE(range.GetToItem());
    EXPECT_EQ(pane->GetItemText(range.GetFromItem()), QStringLiteral("Da: "));

    Click(range.GetFromItem(), 2);
    Click(range.GetFromItem(), 2);
    auto* combo = qobject_cast<QComboBox*>(pane->GetControl());
    ASSERT_TRUE(combo);
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("10"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 1);
    EXPECT_EQ(range.GetFilterData()->m_dFrom, 10);
    EXPECT_EQ(range.GetFilterData()->m_bApplied, 1);

    // A value that is not a number is refused and the old text comes back.
    MessageWatcher messages;
    combo = qobject_cast<QComboBox*>(pane->GetControl());
    ASSERT_TRUE(combo);
    combo->lineEdit()->setText(QStringLiteral("dieci"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 1);
    EXPECT_EQ(range.GetFilterData()->m_dFrom, 10);

    // Unchecking "Intervallo" drops the "A: " child but keeps the upper end.
    range.GetFilterData()->m_dTo = 3;
    range.GetFilterData()->m_bToNull = 0;
    Click(interval, 0);
    EXPECT_EQ(range.GetToItem(), nullptr);
    EXPECT_EQ(range.GetFilterData()->m_dTo, 3);

    QTreeWidgetItem* scavi = list.GetItem(10);
    Click(scavi, 0);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 3);
    EXPECT_EQ(list.GetFilterData()->GetIds(), QList<long>({10}));
    EXPECT_EQ(list.GetSingleItem(), scavi);
    pane->SetItemEnable(scavi, 0);
    Click(scavi, 0);
    EXPECT_EQ(list.GetFilterData()->GetIds(), QList<long>({10}))
        << "a disabled item ignores clicks";

    // Reset empties every filter and announces one change.
    pane->OnCommand(DFilterView::cmdFilterReset);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 4);
    EXPECT_EQ(pane->IsApplied(), 0);
}

TEST_F(FilterPaneTest, ShowHideDialogHidesAFilter)
{
    text.GetFilterData()->m_bApplied = 1;
    text.LoadData();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DFilterShowHideFiltersDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        QTreeWidget* tree = dialog->GetTree();
        // Only the filters the user may hide are offered.
        EXPECT_EQ(tree->topLevelItemCount(), 2);
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dialog->accept();
    });
    pane->OnCommand(DFilterView::cmdShowHide);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Count(DFilterView::cmdShownChanged), 1);
    EXPECT_EQ(pane->topLevelItemCount(), 2);
    EXPECT_FALSE(pane->IsFilterItemVisible(&text));
    EXPECT_EQ(text.GetView(), nullptr);
    EXPECT_FALSE(text.GetFilterData()->IsApplied()) << "a hidden filter restricts no rows";
    EXPECT_EQ(pane->GetCheck(range.GetRootItem()), 0);
}

TEST_F(FilterPaneTest, DialogsApplyAndReset)
{
    DFilterNumber number;
    pane->Add(&number, QStringLiteral("Quantità"));
    std::unique_ptr<QWidget> widget(number.CreateControl(nullptr));
    auto* dialog = qobject_cast<DFilterDialogNumber*>(widget.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetCombo()->currentIndex(), 0);
    EXPECT_FALSE(dialog->GetResetButton()->isEnabled());
    dialog->GetCombo()->setCurrentIndex(1);
    dialog->GetApplyButton()->click();
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 1);
    EXPECT_TRUE(number.GetFilterData()->m_bApplied);
    EXPECT_TRUE(number.GetFilterData()->m_bNull);
    dialog->GetResetButton()->click();
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 2);
    EXPECT_FALSE(number.GetFilterData()->m_bApplied);
    widget.reset();
    EXPECT_EQ(number.GetDialog(), nullptr);

    std::unique_ptr<QWidget> tree(list.CreateControl(nullptr));
    auto* treeDialog = qobject_cast<DFilterDialogTree*>(tree.get());
    ASSERT_TRUE(treeDialog);
    ASSERT_EQ(treeDialog->GetTree()->topLevelItemCount(), 2);
    treeDialog->GetTree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(list.GetFilterData()->GetIds(), QList<long>({20}));
    EXPECT_EQ(pane->GetCheck(list.GetItem(20)), 1);
    EXPECT_EQ(Count(DFilterView::cmdFilterChange), 3);
}
