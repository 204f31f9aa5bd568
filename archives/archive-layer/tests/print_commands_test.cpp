// The key lists that archive types offer and the picker that chooses a key.

#include "ArchiviTestFixture.h"
#include "PrintTestSupport.h"

#include <archivi/FolionWizard.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs the action on the picker once it shows.
void OnPicker(std::function<void(FolionWizard&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* picker = qobject_cast<FolionWizard*>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        action(*picker);
    });
}

QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QStringList Children(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

TEST(PrintCommands, EntriesTakeTheLevelAndTheParentNames)
{
    DArchiviPrintCommands_t commands;
    EXPECT_EQ(commands.CanInsertOpenArchive(), 1);
    commands.SetLevel(1);
    commands.AddName(QStringLiteral("Soggetti"));
    DArchiviPrintCommand_t entry(QStringLiteral("Numero"));
    EXPECT_EQ(entry.nKind, DArchiviPrintCommand_t::kindPrint);
    EXPECT_EQ(commands.Add(entry), 0);
    EXPECT_EQ(commands[0].strText, QStringLiteral("\tSoggetti.Numero"));
    commands.AddLevel(1);
    commands.AddName(QStringLiteral("Persona"));
    commands.Add(1, QStringLiteral("Nome"), DArchiviPrintCommand_t::kindValue);
    EXPECT_EQ(commands[1].strText, QStringLiteral("\t\t\tSoggetti.Persona.Nome"));
    EXPECT_EQ(DArchiviPrintCommands_t::Depth(commands[1].strText), 3);
    commands.RemoveName();
    commands.RemoveLevel(2);
    EXPECT_EQ(commands.GetLevel(), 0);
    commands.Add(0, QStringLiteral("Data"), DArchiviPrintCommand_t::kindValue);
    EXPECT_EQ(commands[2].strText, QStringLiteral("Soggetti.Data"));
}

TEST(PrintCommands, ThePickerOffersTheSourcesAndReturnsTheChosenKeyInBraces)
{
    ArchiviProvaComputo archive;
    OnPicker([](FolionWizard& picker) {
        // Only the types that offer keys are sources.
        QComboBox* combo = picker.GetCombo();
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Stampa"));
        EXPECT_EQ(combo->itemData(0).toInt(), 17);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("Dati Generali"));
        EXPECT_EQ(combo->itemText(2), QStringLiteral("Computo di prova"));
        // The current archive's type is chosen, its keys under its heading.
        EXPECT_EQ(combo->currentIndex(), 2);
        QTreeWidget* tree = picker.GetTree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(Children(tree->topLevelItem(0)),
            (QStringList {QStringLiteral("Computo.Stampa"), QStringLiteral("Computo.Opzioni"),
                QStringLiteral("Computo.Nome"), QStringLiteral("Computo.Importo")}));

        combo->setCurrentIndex(0);
        QPushButton* ok = picker.GetButtons()->button(QDialogButtonBox::Ok);
        // A group heading cannot be chosen, not even by a double click.
        QTreeWidgetItem* group = FindItem(tree, QStringLiteral("Istruzioni"));
        ASSERT_TRUE(group);
        tree->setCurrentItem(group);
        EXPECT_FALSE(ok->isEnabled());
        Q_EMIT tree->itemDoubleClicked(group, 0);
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(picker.GetChosen(), -1);
        // Expanding a group changes its picture to the open one.
        const qint64 closed = group->icon(0).cacheKey();
        group->setExpanded(true);
        EXPECT_NE(group->icon(0).cacheKey(), closed);

        QTreeWidgetItem* assign = FindItem(tree, QStringLiteral("Stampa.Assegna(;)"));
        ASSERT_TRUE(assign);
        tree->setCurrentItem(assign);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    QString key = QStringLiteral("prima");
    int kind = -1;
    ASSERT_EQ(ArchiviPrintCommand(archive, key, kind, false), 1);
    EXPECT_EQ(key, QStringLiteral("{Stampa.Assegna(;)}"));
    EXPECT_EQ(kind, 3);

    // Cancelled: nothing changes.
    OnPicker([](FolionWizard& picker) { picker.reject(); });
    EXPECT_EQ(ArchiviPrintCommand(archive, key, kind, false), 0);
    EXPECT_EQ(key, QStringLiteral("{Stampa.Assegna(;)}"));
    EXPECT_EQ(kind, 3);
}

TEST(PrintCommands, WithValuesOnlyTheInstructionsShowOnlyValues)
{
    ArchiviProvaComputo archive;
    OnPicker([](FolionWizard& picker) {
        picker.GetCombo()->setCurrentIndex(0);
        QTreeWidgetItem* group = FindItem(picker.GetTree(), QStringLiteral("Istruzioni"));
        ASSERT_TRUE(group);
        EXPECT_EQ(Children(group),
            (QStringList {QStringLiteral("Stampa.Valore()"), QStringLiteral("Stampa.In Lettere()"),
                QStringLiteral("Stampa.In Lettere.Italiano()"),
                QStringLiteral("Stampa.In Lettere.Tedesco()"),
                QStringLiteral("Stampa.In Lettere.Inglese()"),
                QStringLiteral("Stampa.In Lettere.Francese()")}));
        Q_EMIT picker.GetTree()->itemDoubleClicked(group->child(0), 0);
    });
    QString key;
    int kind = 0;
    ASSERT_EQ(ArchiviPrintCommand(archive, key, kind, true), 1);
    EXPECT_EQ(key, QStringLiteral("{Stampa.Valore()}"));
    EXPECT_EQ(kind, 5);
}

TEST(PrintCommands, AnArchiveOfAnotherTypeIsOfferedTheOpenKey)
{
    struct Elenco : ArchiviProvaComputo
    {
        int GetType() override { return 0; }
    } archive;
    DArchiviCreate* computo = DArchiviCreate::Find(1);
    ASSERT_TRUE(computo);
    DArchiviPrintCommands_t commands;
    computo->PrintCommand(&archive, commands, QStringLiteral("\tComputo"));
    ASSERT_EQ(commands.size(), 6);
    EXPECT_EQ(commands[0].strText, QStringLiteral("Computo.Apri()"));
    EXPECT_EQ(commands[0].nKind, DArchiviPrintCommand_t::kindOpen);
    EXPECT_EQ(commands[1].strText, QStringLiteral("\tComputo di prova"));
    EXPECT_EQ(commands[2].strText, QStringLiteral("\t\tComputo.Stampa"));
    commands.clear();
    commands.SetInsertOpenArchive(0);
    computo->PrintCommand(&archive, commands, QStringLiteral("Computo"));
    EXPECT_EQ(commands.size(), 5);
}
