#pragma once

// The grid's property dialog: the options the grid's owner lets the user change,
// shown as one tree of check boxes and numbers, applied only on OK.

#include <lattix/lattix_export.h>

#include <QDialog>

class LattixCore;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class LATTIX_EXPORT LattixProperty : public QDialog
{
    Q_OBJECT
public:
    LattixProperty(LattixCore* grid, QWidget* parent);
    ~LattixProperty() override;

    QTreeWidget* GetPropertyGrid() const { return m_pPropertyGrid; }
    // The item of a caption id, or null.
    QTreeWidgetItem* FindItem(int id) const;
    QSpinBox* GetFixedBox() const { return m_pFixed; }
    void accept() override;
    // Remembers the size and place for the next opening, whichever button closed it.
    void done(int result) override;

private:
    QTreeWidgetItem* AddCategory(const QString& caption);
    QTreeWidgetItem* AddYesNo(QTreeWidgetItem* parent, int id, const QString& caption, bool value,
        bool editable, const QString& description = QString());
    static void SetEditable(QTreeWidgetItem* item, bool editable);
    bool IsOn(int id) const;
    void OnItemChanged(QTreeWidgetItem* item, int column);

    LattixCore* m_pGrid;
    QTreeWidget* m_pPropertyGrid;
    QSpinBox* m_pFixed = nullptr;
    bool m_bAutoResize = false;
};

// Runs the property dialog for the grid, modally, over the grid window.
LATTIX_EXPORT int LattixPropertyRun(LattixCore* grid);
