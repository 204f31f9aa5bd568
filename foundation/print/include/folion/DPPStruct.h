#pragma once

// "Proprietà stampa": the dialog from which the user reworks the layout of the
// prints a printer holds. Four modes: the structure of the prints (documents,
// sections, tables, heads, columns, feet), where an object opens in its
// property grid and its own settings can be dropped; the fixed texts of all
// objects in a grid, by language, exchanged with workbooks; the printer's two
// style fonts; the layout tools. Changes are made on the objects while the
// dialog is open; a dialog that changed something ends as confirmed even when
// it is cancelled, and the caller lays the pages out again.

#include <folion/folion_export.h>

#include <QDialog>

class DAvedeer;
class DPFixedTextGrid;
class DPObject;
class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FOLION_EXPORT DPPStruct : public QDialog
{
    Q_OBJECT

public:
    enum Mode { modeStructure = 0, modeFixedTexts = 1, modeFonts = 2, modeTools = 3 };
    enum Command {
        cmdStructure = 6192,
        cmdFixedTexts = 6193,
        cmdFonts = 6195,
        cmdTools = 40005,
        cmdGrouped = 6194,
        cmdFlat = 59410,
        cmdLanguages = 40007,
        cmdStandard = 40026,
        cmdExport = 40010,
        cmdImport = 40011,
    };

    explicit DPPStruct(QWidget* parent = nullptr);
    ~DPPStruct() override;

    void SetPrinter(DAvedeer* printer);
    DAvedeer* GetPrinter() const { return m_pPrinter; }
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    bool IsModified() const { return m_bModified; }
    bool IsGrouped() const { return m_bGrouped; }
    void SetGrouped(bool grouped);
    QTreeWidget* GetTree() const { return m_pTree; }
    DPFixedTextGrid* GetGrid() const { return m_pGrid; }
    QPushButton* GetPropertyButton() const { return m_pProperty; }
    QAction* GetAction(int id) const;
    // The object of a tree item; null for a group without one.
    static DPObject* ItemObject(const QTreeWidgetItem* item);
    // The first tree item whose object is that one.
    QTreeWidgetItem* FindItem(const DPObject* object) const;

    // The mode's action on a tree item ("Proprietà...", "Carattere...",
    // "Esegui..." or a double click).
    void RunAction(QTreeWidgetItem* item);
    // A click on an item's check box in the structure: a ticked item with an
    // object drops its own settings and those of everything below it.
    void ClickCheck(QTreeWidgetItem* item);

    // The commands of the fixed texts.
    void DefineLanguages();
    // Asks first; true when the texts were set.
    bool SetTextsAsStandard();
    // The grid's texts into a new workbook saved at the path; 1 when saved.
    int ExportWorkbook(const QString& path);
    // The translations of a workbook into the grid; 1 when imported.
    int ImportWorkbook(const QString& path);

    int exec() override;
    void accept() override;
    void reject() override;

private:
    void ShowMode();
    void BuildStructure();
    void BuildFonts();
    void BuildTools();
    void EndGrid();
    void UpdateButtons();
    void ShowTextMenu();

    DAvedeer* m_pPrinter = nullptr;
    bool m_bModified = false;
    int m_nMode = modeStructure;
    bool m_bGrouped = false;
    bool m_bBuilding = false;
    bool m_bShown = false;
    QTreeWidget* m_pTree;
    DPFixedTextGrid* m_pGrid;
    QPushButton* m_pProperty;
    QList<QAction*> m_actions;
};
