#pragma once

// The properties of one catalogue row (an archive, a folder or a job) as a
// sheet: "Generale" (name, type, path, database, and the editable model,
// creation date, data-bank flag and, for folders and jobs, the job flag), the
// permissions page, one page per registered module definition, and "Note". On
// OK the row's editable values are written back, only when the database is not
// read-only and the user may modify the row. A module adds its page to every
// archive's properties by holding a static DArchiviPropertyDefine.

#include <archivi/archivi_export.h>

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class CPermissionDialog;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviPropertyDefine
{
public:
    DArchiviPropertyDefine();
    virtual ~DArchiviPropertyDefine();
    DArchiviPropertyDefine(const DArchiviPropertyDefine&) = delete;
    DArchiviPropertyDefine& operator=(const DArchiviPropertyDefine&) = delete;

    // The module's page for the row, or null when it has none.
    virtual QWidget* CreatePage(TabexDatabase* database, long id) = 0;
    // After the sheet closed (ok: with OK); the module saves and deletes the page.
    virtual void ClosePage(QWidget* page, bool ok) = 0;

    static QList<DArchiviPropertyDefine*>& s_list();
};

class ARCHIVI_EXPORT COpenSaveGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit COpenSaveGeneral(QWidget* parent = nullptr);
    // Fills the controls from the values (the type decides the job box).
    void Init();
    // Reads the editable values back from the controls.
    void Save();

    QString m_strName;
    QString m_strTypeName;
    QString m_strPath;
    QString m_strDatabase;
    QString m_strModello;
    QDate m_dateCreation;
    int m_bBancaDati = 0;
    int m_bLavoro = 0;
    int m_nType = -1;

    QLabel* m_pName;
    QLabel* m_pTypeName;
    QLabel* m_pPath;
    QLabel* m_pDatabase;
    QLineEdit* m_pModello;
    QDateEdit* m_pCreation;
    QCheckBox* m_pBancaDati;
    QCheckBox* m_pLavoro = nullptr;
    QLabel* m_pImage;

private:
    void UpdateBancaDati();
};

class ARCHIVI_EXPORT COpenSaveNote : public QWidget
{
    Q_OBJECT
public:
    explicit COpenSaveNote(QWidget* parent = nullptr);
    QPlainTextEdit* m_pNote;
};

class ARCHIVI_EXPORT DArchiviPropertySheet : public QDialog
{
    Q_OBJECT
public:
    DArchiviPropertySheet(QWidget* parent, TabexDatabase* database, long id);
    ~DArchiviPropertySheet() override;
    // Runs the sheet; writes on OK; true when it was closed with OK.
    bool Run();

    TabexDatabase* m_pDatabase;
    long m_lId;
    bool m_bExists = false;
    QTabWidget* m_pTabs;
    COpenSaveGeneral* m_pGeneral;
    CPermissionDialog* m_pPermission;
    COpenSaveNote* m_pNote;
    QList<QPair<DArchiviPropertyDefine*, QWidget*>> m_aPages;

private:
    bool Write();
};

// The properties of the row; true when the sheet was closed with OK.
ARCHIVI_EXPORT bool DArchiviProperty(QWidget* parent, TabexDatabase* database, long id);
