#pragma once

// The save dialog of the PDF output: a file dialog with a panel of options below
// it: the fonts ("Avanzate"), the PDF kind, and the protection ("Proteggi") with
// the user and owner passwords and the printing, changing and copying allowed.
// Only what the PDF writer produces is offered: the fonts embedded as the
// symbols they use, and the kinds "PDF" and "PDFA 1/B" (a PDF/A document cannot
// be protected). A password longer than 20 bytes is refused, not cut; passwords
// are kept only until the file is written and never shown elsewhere.

#include <folion/folion_export.h>

#include <QFileDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

class FOLION_EXPORT DPDFFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // The options a PDF is written with; without the dialog, the first values.
    struct Options_t
    {
        // Font option (strings 15098 to 15101): 0 without the dialog, which
        // offers 2 (the symbols embedded).
        int fontMode = 0;
        // PDF kind (strings 6017 to 6020): 0 PDF, 2 PDF/A-1b.
        int pdfKind = 0;
        bool protect = false;
        bool allowPrint = true;
        bool allowModify = true;
        bool allowCopy = true;
        QString userPassword;
        QString ownerPassword;
    };

    DPDFFileDialog(QWidget* parent, const QString& caption, const QString& file,
        const QString& filter, const QString& extension);
    ~DPDFFileDialog() override;

    const Options_t& GetOptions() const { return m_options; }
    // Whether a password fits its field of 20 bytes.
    static bool IsPasswordValid(const QString& password);

    void accept() override;

private:
    void OnProtect();

    Options_t m_options;
    QComboBox* m_pFonts = nullptr;
    QComboBox* m_pKind = nullptr;
    QCheckBox* m_pProtect = nullptr;
    QCheckBox* m_pPrint = nullptr;
    QCheckBox* m_pModify = nullptr;
    QCheckBox* m_pCopy = nullptr;
    QLineEdit* m_pUser = nullptr;
    QLineEdit* m_pOwner = nullptr;
};
