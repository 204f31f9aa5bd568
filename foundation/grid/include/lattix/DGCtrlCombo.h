#pragma once

// Cells whose value is the position of an item in a fixed list of texts (-1: no
// choice). While such a cell is edited the grid's combo editor shows the list,
// flat or as a tree (leading tabs give an item's level); otherwise the cell paints
// the chosen item's text. An index that is not an item of the list (typed by a
// program, pasted, dropped) reads as no choice, never as another item.

#include <lattix/LattixData.h>
#include <lattix/LattixEdit.h>
#include <lattix/lattix_export.h>

#include <QComboBox>
#include <QStringList>

class LATTIX_EXPORT DGCtrlCombo : public QComboBox, public LattixEdit
{
    Q_OBJECT
public:
    class LATTIX_EXPORT LattixEditCreateDGCtrlCombo : public LattixEditCreate
    {
    public:
        LattixEditCreateDGCtrlCombo()
            : LattixEditCreate(numberCombo)
        {
        }
        LattixEdit* Create(LattixCore* grid) override;
    };
    static LattixEditCreateDGCtrlCombo s_create;

    DGCtrlCombo();
    ~DGCtrlCombo() override;

    void EditShow(QRect cell) override;
    void EditHide() override;
    QWidget* EditWindow() override;
    void EditCreate(LattixCore* grid, unsigned kind) override;

    // The items of the list; a tree list shows their leading tabs as levels.
    void SetItems(const QStringList& items, bool tree);
    // Selects an item (-1 none) and takes it as the last accepted choice.
    void SetCurSel(int index);
    int GetCurSel() const { return currentIndex(); }
    QString GetLBText(int index) const;

    // Paints a cell not being edited: the text without its leading tabs and
    // only its first line.
    static void ComboPaint(LattixData& data, const QString& text);
    static DGCtrlCombo* Get(LattixCore* grid);

private:
    int m_nLastSelection = -1;
    bool m_bLoading = false;
    QStringList m_items;
};

// Loads the list into the grid's combo editor when an edit begins.
LATTIX_EXPORT void DGComboList(LattixData& data, const QStringList& items, bool tree);
// The cell handlers: the text from the array, from the editor's items, or given.
LATTIX_EXPORT void DGComboData(LattixData& data, const QStringList& items, int& index, bool tree);
LATTIX_EXPORT void DGComboData(LattixData& data, int& index);
LATTIX_EXPORT void DGComboData(LattixData& data, int& index, const QString& text);
