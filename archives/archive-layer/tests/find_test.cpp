#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTrova.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

TEST(FindPattern, OnlyStarAndQuestionMarkAreWildcards)
{
    const struct
    {
        const char* text;
        const char* pattern;
    } cases[] = {
        {"Stima", "Stima"},
        {"Sti*", "Sti%"},
        {"a?b", "a_b"},
        {"100%_[x]!", "100!%!_![x!]!!"},
        {"d'Amico", "d'Amico"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DArchiviLikePattern(QString::fromLatin1(c.text)), QString::fromLatin1(c.pattern))
            << c.text;
}

class FindTest : public ArchiviBackendTest
{
protected:
    QStringList Found(DArchiviTrovaDlg& dialog, const QString& text, int type = 255)
    {
        dialog.m_pText->setText(text);
        dialog.m_pType->setCurrentIndex(dialog.m_pType->findData(type));
        dialog.Search();
        QStringList rows;
        for (int i = 0; i < dialog.m_pList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = dialog.m_pList->topLevelItem(i);
            rows << row->text(0) + u'|' + row->text(1) + u'|' + row->text(2);
        }
        rows.sort();
        return rows;
    }
};

TEST_P(FindTest, TheCatalogueIsSearchedByWholeNameAndType)
{
    const long job = AddRow(0, 250, QStringLiteral("Stima"), true);
    const long estimate = AddRow(job, 1, QStringLiteral("Stima"));
    AddRow(0, 0, QStringLiteral("Stima"));
    AddRow(0, 1, QStringLiteral("Stimare"));
    AddRow(0, 1, QStringLiteral("50%_sconto"));
    AddRow(0, 1, QStringLiteral("50 e sconto"));
    AddRow(0, 1, QStringLiteral("d'Amico"));
    const long gone = AddRow(0, 250, QStringLiteral("Stima vecchia"), true);
    m_db->Execute(
        QStringLiteral("UPDATE [Archivi] SET [Delete]=1 WHERE [Id]=?"), {qlonglong(gone)});

    DArchiviTrovaDlg dialog(nullptr, m_db);
    EXPECT_EQ(dialog.m_pType->itemText(0), QStringLiteral("Tutti"));
    EXPECT_EQ(dialog.m_pType->count(), 3); // all, the test price list and estimate
    EXPECT_EQ(Found(dialog, QStringLiteral("Stima")),
        (QStringList {QStringLiteral("Stima.cmp|Stima\\|Computo di prova"),
            QStringLiteral("Stima.eln||Elenco di prova"),
            QStringLiteral("Stima||Lavoro di prova")}));
    EXPECT_EQ(Found(dialog, QStringLiteral("Stima*")).size(), 4);
    EXPECT_EQ(Found(dialog, QStringLiteral("50%_sconto")),
        QStringList {QStringLiteral("50%_sconto.cmp||Computo di prova")});
    EXPECT_EQ(Found(dialog, QStringLiteral("d'Amico")).size(), 1);
    // One type: the folders and jobs still show.
    EXPECT_EQ(Found(dialog, QStringLiteral("Stima"), 1),
        (QStringList {QStringLiteral("Stima.cmp|Stima\\|Computo di prova"),
            QStringLiteral("Stima||Lavoro di prova")}));

    // A job cannot be chosen; an archive can.
    for (int i = 0; i < dialog.m_pList->topLevelItemCount(); ++i)
        if (dialog.m_pList->topLevelItem(i)->text(0) == QLatin1String("Stima"))
            dialog.m_pList->setCurrentItem(dialog.m_pList->topLevelItem(i));
    dialog.Choose();
    EXPECT_EQ(dialog.m_lId, 0);
    EXPECT_EQ(
        m_messages->texts.value(0), QStringLiteral("E' possibile aprire solo archivi, non lavori"));
    for (int i = 0; i < dialog.m_pList->topLevelItemCount(); ++i)
        if (dialog.m_pList->topLevelItem(i)->text(0) == QLatin1String("Stima.cmp"))
            dialog.m_pList->setCurrentItem(dialog.m_pList->topLevelItem(i));
    dialog.Choose();
    EXPECT_EQ(dialog.m_lId, estimate);
    EXPECT_EQ(dialog.m_lIdLavoro, job);
    EXPECT_EQ(dialog.m_nType, 1);
    EXPECT_EQ(dialog.m_strPath, QStringLiteral("Stima\\"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_P(FindTest, TheFoundArchiveIsOpened)
{
    const long estimate = AddRow(0, 1, QStringLiteral("Da trovare"));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<DArchiviTrovaDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->m_pText->setText(QStringLiteral("Da*"));
        dialog->Search();
        dialog->m_pList->setCurrentItem(dialog->m_pList->topLevelItem(0));
        dialog->Choose();
    });
    std::unique_ptr<DArchivi> archive(DArchiviTrova(m_db));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->GetId(), estimate);
    EXPECT_EQ(archive->GetPath(), QStringLiteral("Da trovare.cmp"));
}

TEST_P(FindTest, TreeFiltersShowTheCatalogueAndTickTheJobs)
{
    const long a = AddRow(0, 250, QStringLiteral("A"));
    const long b = AddRow(a, 250, QStringLiteral("B"));
    const long job = AddRow(b, 250, QStringLiteral("J"), true);
    const long estimate = AddRow(job, 1, QStringLiteral("Stima"));
    const long other = AddRow(0, 250, QStringLiteral("Altro"));
    const long bank = AddRow(other, 250, QStringLiteral("Banca"), true);
    m_db->Execute(
        QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"), {true, qlonglong(bank)});

    DArchiviTreeFilter filter;
    DFilterTreeData data;
    filter.SetFilterData(&data, m_db);
    EXPECT_EQ(filter.IsReadOnly(), 1);
    EXPECT_EQ(filter.GetImageLeaf(estimate), 4);
    EXPECT_EQ(filter.GetImageCollapsed(job), 20);
    EXPECT_EQ(filter.GetImageExpanded(a), 21);
    EXPECT_EQ(filter.GetImageLeaf(99999), 0);
    EXPECT_EQ(filter.GetRecordset(), nullptr) << "opened for the question only";
    data.Check(estimate);
    EXPECT_EQ(filter.LoadSelected(), QList<long>({estimate}));

    DLavoriTreeFilter jobs;
    DFilterTreeData none;
    jobs.SetFilterData(&none, m_db);
    EXPECT_EQ(jobs.LoadSelected(), QList<long>({a, b, job}));
}

ARCHIVI_BACKENDS(FindTest);
