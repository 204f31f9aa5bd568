#pragma once

// The date-format dialog, "Formato Date": a list of proposed formats, a field in
// which the format is typed in the code letters of the date formats, and a
// sample that shows the current date and time written by the format as it is
// typed.

#include <kernix/kernix_export.h>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;

class KERNIX_EXPORT DDateFormatDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DDateFormatDlg(QWidget* parent = nullptr);
    ~DDateFormatDlg() override;

    QString m_strFormat;
    int m_nMaxLength = -1; // above 0: the longest format accepted

    // Shows the data: the format, the proposed formats (the format joins them
    // when it is not there), the sample.
    void LoadData();
    QLineEdit* GetEdit() const { return m_pEdit; }
    QListWidget* GetList() const { return m_pList; }
    QLabel* GetSample() const { return m_pSample; }

    void accept() override;

private:
    void DrawSample(const QString& format);

    QLineEdit* m_pEdit = nullptr;
    QListWidget* m_pList = nullptr;
    QLabel* m_pSample = nullptr;
};

// Opens the dialog on the format; 1 and the chosen format on OK, 0 otherwise.
// With a maximum length above 0 a longer format is refused (the dialog stays).
KERNIX_EXPORT int DDateSelect(QWidget* parent, QString& format, int maxLength = -1);

struct DDataExchange;

// Exchanges a date format with a dialog item, as DDX_NumberFormat does.
KERNIX_EXPORT void DDX_DateFormat(DDataExchange* dx, QWidget* item, QString& format);
