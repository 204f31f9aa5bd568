#pragma once

// The modal dialog that gives the name, kind and format of a column of a table
// item: a new column, or an existing one (whose kind cannot change). The name is
// checked against the rules of general-data names and against the other columns
// of the grid before the dialog closes with OK.

#include <praedia/praedia_export.h>

#include <QDialog>
#include <QString>

class DDatiGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

class PRAEDIA_EXPORT DDatiGridInsertColumn : public QDialog
{
    Q_OBJECT

public:
    explicit DDatiGridInsertColumn(QWidget* parent = nullptr);
    ~DDatiGridInsertColumn() override;

    // Kind of each position of the type list; -1 for a kind without position.
    static int KindFromPosition(int position);
    static int PositionFromKind(int kind);

    // Fills the controls from the members (call before showing).
    void OnInitDialog();
    // 0 when the typed name may be used, else the id of the string that refuses it.
    unsigned CheckName() const;

    QLineEdit* GetNameEdit() const { return m_pName; }
    QComboBox* GetTypeList() const { return m_pType; }
    QLineEdit* GetFormatEdit() const { return m_pFormat; }
    QPushButton* GetFormatButton() const { return m_pFormatButton; }
    QPushButton* GetOkButton() const { return m_pOk; }

    int exec() override;
    void accept() override;

    QString m_strName;
    QString m_strFormat;
    int m_nTypeIndex = -1;
    int m_nKind = 2;
    int m_nColumn = -1;
    DDatiGrid* m_pGrid = nullptr;

private:
    void OnChangeName();
    void OnSelChangeType();
    void OnFormat();

    QLineEdit* m_pName;
    QComboBox* m_pType;
    QLineEdit* m_pFormat;
    QPushButton* m_pFormatButton;
    QPushButton* m_pOk;
    bool m_bInit = false;
};
