#pragma once

// The content languages of a document: "Standard", always present, plus the
// languages the user names ("Italiano", "Inglese" ...), each marked as printed or
// not, and the option to ask before printing. The documents keep the list as a
// blob; the print engine prints a document once per marked language. These are
// content languages, unrelated to the interface language.
//
// Stored form (a DByteBuffer, compressed when longer than 200 bytes and
// compression is on): a DArchive stream of the option (32-bit), the number of
// languages (32-bit) and, per language, its name (archive text) and its printed
// mark (32-bit).

#include <kernix/kernix_export.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class DByteBuffer;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;

class KERNIX_EXPORT DLanguage
{
public:
    struct Language_t
    {
        QString m_strName;
        int m_bPrint = 0;
    };

    static constexpr const char s_lpszStandard[] = "Standard";

    DLanguage() = default;
    ~DLanguage();

    // Replaces the list by the stored form; 0 when it could not be read whole
    // (what was read stays, and "Standard" is added when missing).
    int Load(DByteBuffer& buffer);
    int Save(DByteBuffer& buffer);
    // The names of the printed languages, in order.
    void Load(QStringList& names) const;
    // Edits the list in the language dialog; true on OK.
    int Ask(QWidget* parent = nullptr);
    // Adds a language page over this list to a tab widget (a property sheet).
    void AddPage(QTabWidget* sheet);
    // Asks for a new language name; empty when cancelled.
    static QString AskName(const QStringList* existing, QWidget* parent = nullptr);

    QList<Language_t> m_Languages;
    int m_bAsk = 0;
};

// The language list: usable as a dialog (with OK and Cancel) or as a page.
class KERNIX_EXPORT DLanguageSelectDlg : public QDialog
{
    Q_OBJECT

public:
    DLanguageSelectDlg(DLanguage* language, bool page, QWidget* parent = nullptr);
    ~DLanguageSelectDlg() override;

    QListWidget* GetList() const { return m_pList; }
    QCheckBox* GetAskCheck() const { return m_pAsk; }
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pUp = nullptr;
    QPushButton* m_pDown = nullptr;
    QPushButton* m_pDelete = nullptr;

    void OnAdd();
    void OnUp();
    void OnDown();
    void OnDelete();
    // Writes the page into the list (OK of the dialog or of the sheet).
    void SaveData();
    void accept() override;

private:
    void UpdateButtons();
    void Move(int from, int to);

    bool m_bPage;
    DLanguage* m_pLanguage;
    QListWidget* m_pList = nullptr;
    QCheckBox* m_pAsk = nullptr;
};

class KERNIX_EXPORT DLanguageNameDlg : public QDialog
{
    Q_OBJECT

public:
    DLanguageNameDlg(const QStringList* existing, QWidget* parent = nullptr);
    ~DLanguageNameDlg() override;

    QString m_strName;
    QComboBox* GetCombo() const { return m_pCombo; }
    void accept() override;

private:
    const QStringList* m_pExisting;
    QComboBox* m_pCombo = nullptr;
};
