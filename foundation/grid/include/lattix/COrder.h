#pragma once

// The dialog in which the user composes the sort order of a database grid
// from the grid's sort choices: the choices not used yet on the left, the
// composed order on the right, one line per column, ticked for descending.
// Choices and order use the text forms of LattixDb.h; a column of the order
// that is not among the choices is dropped.

#include <lattix/lattix_export.h>

#include <QDialog>
#include <QString>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class LATTIX_EXPORT COrder : public QDialog
{
    Q_OBJECT
public:
    struct Element_t
    {
        QString title;
        QString queryName;
        int used = 0;
    };

    COrder(const QString& choices, const QString& order, QWidget* parent = nullptr);
    ~COrder() override;

    // The composed order in stored form; set when the dialog ends with OK.
    const QString& GetOrder() const { return m_strOrder; }

    QListWidget* GetColumns() const { return m_pColumns; }
    QListWidget* GetOrdered() const { return m_pOrdered; }
    QPushButton* GetAddButton() const { return m_pAdd; }
    QPushButton* GetRemoveButton() const { return m_pRemove; }
    QPushButton* GetClearButton() const { return m_pClear; }

    void accept() override;

private:
    void Refill();
    void OnAdd();
    void OnRemove();
    void OnClear();
    QListWidgetItem* AddOrdered(int index, bool descent);

    QString m_strChoices;
    QString m_strOrder;
    std::vector<Element_t> m_elements;
    QListWidget* m_pOrdered = nullptr;
    QListWidget* m_pColumns = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pClear = nullptr;
};
