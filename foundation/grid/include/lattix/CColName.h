#pragma once

// The dialog in which the user renames a column: its name, the tooltip of its
// head and a "Standard" button that restores the title the module gave it.

#include <lattix/lattix_export.h>

#include <QDialog>

class LattixCore;
class QLineEdit;
class QPushButton;

class LATTIX_EXPORT CColName : public QDialog
{
    Q_OBJECT
public:
    CColName(LattixCore* grid, int column, QWidget* parent = nullptr);
    ~CColName() override;

    // Fills the edits from a title: the name before the first TAB, the tooltip
    // after it.
    void SetTitle(const QString& title);
    void SetDefaultTitle(const QString& title) { m_strDefault = title; }
    // The title the edits make: the name, then a TAB and the tooltip when there
    // is one.
    QString GetTitle() const;

    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* TooltipEdit() const { return m_pTooltip; }
    QPushButton* StandardButton() const { return m_pStandard; }

private:
    LattixCore* m_pGrid;
    int m_nColumn;
    QString m_strDefault;
    QLineEdit* m_pName;
    QLineEdit* m_pTooltip;
    QPushButton* m_pStandard;
};
