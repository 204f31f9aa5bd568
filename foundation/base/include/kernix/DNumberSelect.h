#pragma once

// The number-format dialogs: "Formato Numero", where a format text is typed or
// picked from the predefined formats while three example values (12345.6789,
// -12345.6789 and 0) show the result; and the wizard "Composizione formato
// numerico", which composes a format text from plain settings (separators,
// decimals, currency, rounding, fill, colours) with live examples. The dialog
// opens the wizard from its "Componi" button.

#include <kernix/DNumber.h>
#include <kernix/kernix_export.h>

#include <QDialog>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

// Paints values under a format, one row each, as the format dialogs show them:
// "#FORMATO" in red for an invalid format.
class KERNIX_EXPORT DNumberExampleList : public QWidget
{
    Q_OBJECT

public:
    explicit DNumberExampleList(QList<double> values, QWidget* parent = nullptr);
    ~DNumberExampleList() override;

    void SetFormat(const QString& format);
    const QString& GetFormat() const { return m_strFormat; }
    // The text and colour of a row as painted.
    QString RowText(int row) const;
    QColor RowColor(int row) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    QString m_strFormat;
};

class KERNIX_EXPORT DNumberFormatDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DNumberFormatDlg(QWidget* parent = nullptr);
    ~DNumberFormatDlg() override;

    QString m_strFormat;
    int m_nMaxLength = 0; // 0 or less: no limit

    QLineEdit* GetEdit() const { return m_pEdit; }
    QListWidget* GetList() const { return m_pList; }
    DNumberExampleList* GetExamples() const { return m_pExamples; }
    // Shows the data (format in the edit, the list, the examples).
    void LoadData();

    void accept() override;

private:
    QLineEdit* m_pEdit = nullptr;
    QListWidget* m_pList = nullptr;
    DNumberExampleList* m_pExamples = nullptr;
};

class KERNIX_EXPORT CNumberWizard : public QDialog
{
    Q_OBJECT

public:
    explicit CNumberWizard(QWidget* parent = nullptr);
    ~CNumberWizard() override;

    DNumberCreateInfo m_Info;

    // Takes the pages' data into the settings; false (after the message) when a
    // check fails.
    bool SaveData();
    QString GetFormat() const { return DNumberCreate(m_Info); }

    // "Generale"
    QLineEdit* m_pDecimal = nullptr;
    QComboBox* m_pDecimals = nullptr;
    QComboBox* m_pLeadingZero = nullptr;
    QLineEdit* m_pThousand = nullptr;
    QLineEdit* m_pCurrency = nullptr;
    QComboBox* m_pPositive = nullptr;
    QComboBox* m_pNegative = nullptr;
    // "Approssimazione"
    QRadioButton* m_pRound = nullptr;
    QRadioButton* m_pTruncate = nullptr;
    QRadioButton* m_pExcess = nullptr;
    QComboBox* m_pThreshold = nullptr;
    // "Layout"
    QLineEdit* m_pFill = nullptr;
    QComboBox* m_pPositiveColor = nullptr;
    QComboBox* m_pNegativeColor = nullptr;

    DNumberExampleList* m_pExamples = nullptr;
    QTabWidget* m_pPages = nullptr;

    void accept() override;

private:
    void LoadData();
    void Changed();
    bool m_bLoading = false;
};

// Opens "Formato Numero" on the format; 1 and the chosen format on OK. With a
// maximum length above 0 the edit takes no more characters.
KERNIX_EXPORT int DNumberSelect(QWidget* parent, QString& format, int maxLength = 0);
// Opens the wizard (from the system number settings); 1 and the composed format.
KERNIX_EXPORT int DNumberWizard(QWidget* parent, QString& format);

struct DDataExchange;

// Exchanges a number format with a dialog item: a push button keeps the format
// and opens the dialog when clicked (its caption stays); a DBrowseEdit shows the
// format and opens the dialog from its button; any other edit shows the text.
KERNIX_EXPORT void DDX_NumberFormat(DDataExchange* dx, QWidget* item, QString& format);
