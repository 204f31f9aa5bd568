#pragma once

// The key picker ("Comandi stampa"): users insert template keys by choosing them
// from a tree rather than typing them. The combo box "Programma:" lists the
// sources: the document print's own keys ("Stampa"), the archive's general data
// ("Dati Generali") and every archive type that offers keys; the tree shows the
// chosen source's list, group headings with their keys below them. Only an entry
// that is not a group heading can be chosen.

#include <archivi/archivi_export.h>

#include <archivi/DArchiviPrintCommands.h>

#include <QDialog>
#include <QIcon>
#include <QList>

class DArchivi;
class QComboBox;
class QDialogButtonBox;
class QTreeWidget;
class QTreeWidgetItem;

class ARCHIVI_EXPORT FolionWizard : public QDialog
{
    Q_OBJECT
public:
    // Item data of the two built-in sources of the combo box.
    enum : int { sourceStampa = 17, sourceDatiGenerali = 18 };

    FolionWizard(DArchivi* archive, bool valuesOnly, QWidget* parent = nullptr);
    ~FolionWizard() override;

    // The index of the chosen entry in GetCommands(), -1 until one is chosen.
    int GetChosen() const { return m_nChosen; }
    const DArchiviPrintCommands_t& GetCommands() const { return m_commands; }
    QComboBox* GetCombo() const { return m_pCombo; }
    QTreeWidget* GetTree() const { return m_pTree; }
    QDialogButtonBox* GetButtons() const { return m_pButtons; }
    // The picture of a kind (kind + 1; 0 the open group) and of a source.
    static QIcon KindImage(int image);
    QIcon SourceImage(int source) const;

    // Fills the tree with the list of a source (the combo box's item data).
    void Fill(int source);

    void accept() override;

private:
    void OnSelChangeCombo();
    void OnSelChangedTree();
    void OnDblClickTree(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item, bool expanded);
    int KindOf(const QTreeWidgetItem* item) const;

    DArchivi* m_pArchivio;
    bool m_bValuesOnly;
    int m_nChosen = -1;
    DArchiviPrintCommands_t m_commands;
    QComboBox* m_pCombo;
    QTreeWidget* m_pTree;
    QDialogButtonBox* m_pButtons;
};
