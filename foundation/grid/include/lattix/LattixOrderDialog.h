#pragma once

// The "Ordinamenti" dialog: the user composes a grid's sort keys from the
// columns (and the insertion order, when the grid has one), orders them and
// chooses each one's direction; OK sets the keys and sorts the grid.

#include <lattix/lattix_export.h>

#include <QDialog>
#include <QMap>

class LattixCore;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class LATTIX_EXPORT LattixOrderDialog : public QDialog
{
    Q_OBJECT
public:
    LattixOrderDialog(LattixCore* grid, QWidget* parent);
    ~LattixOrderDialog() override;

    QListWidget* GetSettable() const { return m_pSettable; }
    QListWidget* GetSet() const { return m_pSet; }

    // The buttons' work, also for tests.
    void MoveDown();
    void MoveUp();
    void MoveSetUp();
    void MoveSetDown();
    // Gives the selected set key the direction; shows the message when no set
    // key is selected.
    void ChooseDirection(int direction);
    void accept() override;

private:
    QString SetText(int id, int direction) const;
    QString PlainText(int id) const;

    LattixCore* m_pGrid;
    QListWidget* m_pSettable;
    QListWidget* m_pSet;
    QPushButton* m_pDirection;
    QMap<int, int> m_directions;
};
