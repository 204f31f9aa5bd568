#pragma once

// The settings of the archive library that the option pages edit, and the pages.
//
// All live in section "Program" of the configuration store: the two reference
// databases "BancaDati1" and "BancaDati2" (stored connection strings, never with
// a password; empty: the current database), the folders "Models",
// "SystemModels", "Help" and the example databases. The proxy and HTTP logins of
// the update check keep their user names in the per-user settings and their
// passwords in the desktop's secret store (DArchiviSecretStore), never in a
// settings file.
//
// A reference database is opened with the login stored for it: the current
// database's user and password are never handed to it.

#include <archivi/archivi_export.h>

#include <QString>
#include <QWidget>

class QTabWidget;
class TabexDatabase;

ARCHIVI_EXPORT unsigned char DArchiviGetMaxBancheDati();
// The stored connection of reference database n (0 or 1).
ARCHIVI_EXPORT QString DArchiviGetBancaDatiConnection(unsigned char n);
ARCHIVI_EXPORT void DArchiviSetBancaDatiConnection(unsigned char n, const QString& connection);
ARCHIVI_EXPORT TabexDatabase* DArchiviGetBancaDatiDatabase(unsigned char n);
ARCHIVI_EXPORT int DArchiviIsDatabaseBancheDati(TabexDatabase* database, unsigned char& n);
ARCHIVI_EXPORT QString DArchiviGetModelsPath(int system);
ARCHIVI_EXPORT QString DArchiviGetDatabaseEsempi();
ARCHIVI_EXPORT QString DArchiviGetDatabaseEsempi2();
ARCHIVI_EXPORT int DArchiviHelp(unsigned type, const QString& topic);

// The update-check settings the pages edit.
ARCHIVI_EXPORT int GetAutoUpdateCheckOn();
ARCHIVI_EXPORT void SetAutoUpdateCheckOn(int days);
ARCHIVI_EXPORT QString GetLastAutoUpdateDate();
ARCHIVI_EXPORT int GetProxyUse();
ARCHIVI_EXPORT void SetProxyUse(int on);
ARCHIVI_EXPORT QString GetProxyName();
ARCHIVI_EXPORT void SetProxyName(const QString& name);
ARCHIVI_EXPORT QString GetProxyUserName();
ARCHIVI_EXPORT void SetProxyUserName(const QString& name);
ARCHIVI_EXPORT QString GetProxyUserPassword();
ARCHIVI_EXPORT void SetProxyUserPassword(const QString& password);
ARCHIVI_EXPORT QString GetHTTPUserName();
ARCHIVI_EXPORT void SetHTTPUserName(const QString& name);
ARCHIVI_EXPORT QString GetHTTPUserPassword();
ARCHIVI_EXPORT void SetHTTPUserPassword(const QString& password);

// The page adders: each adds its page only when the configuration can be
// written.
ARCHIVI_EXPORT void DArchiviOptionAdvanced(QTabWidget* sheet);
ARCHIVI_EXPORT void DArchiviOptionBancheDati(QTabWidget* sheet);
ARCHIVI_EXPORT void DArchiviOptionConnection(QTabWidget* sheet);
ARCHIVI_EXPORT void DArchiviOptionDirectory(QTabWidget* sheet);

// A page of the options sheet: it reads its settings when made and writes them
// in OnOK after OnValidate accepted them.
class ARCHIVI_EXPORT COptionPage : public QWidget
{
    Q_OBJECT
public:
    explicit COptionPage(QWidget* parent = nullptr);
    ~COptionPage() override;
    // False (with the message shown, the field focused) when a value is refused.
    virtual bool OnValidate() = 0;
    virtual void OnOK() = 0;
};

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class ARCHIVI_EXPORT COptionAdvanced : public COptionPage
{
    Q_OBJECT
public:
    explicit COptionAdvanced(QWidget* parent = nullptr);
    bool OnValidate() override;
    void OnOK() override;

    QCheckBox* m_pResources;
    QCheckBox* m_pCheck;
    QLineEdit* m_pDays;
    QLabel* m_pLastRun;
};

class ARCHIVI_EXPORT COptionBancheDati : public COptionPage
{
    Q_OBJECT
public:
    explicit COptionBancheDati(QWidget* parent = nullptr);
    bool OnValidate() override;
    void OnOK() override;

    QComboBox* m_pChoice[2];
    QLabel* m_pShow[2];
    QPushButton* m_pBrowse[2];
    QString m_strConnection[2];

private:
    void Browse(int row);
    void Refresh(int row);
};

class ARCHIVI_EXPORT COptionConnection : public COptionPage
{
    Q_OBJECT
public:
    explicit COptionConnection(QWidget* parent = nullptr);
    bool OnValidate() override;
    void OnOK() override;

    QRadioButton* m_pSystem;
    QRadioButton* m_pProxy;
    QLineEdit* m_pServer;
    QLineEdit* m_pProxyUser;
    QLineEdit* m_pProxyPassword;
    QLineEdit* m_pHttpUser;
    QLineEdit* m_pHttpPassword;

private:
    void Enable();
};

class ARCHIVI_EXPORT COptionDirectory : public COptionPage
{
    Q_OBJECT
public:
    explicit COptionDirectory(QWidget* parent = nullptr);
    bool OnValidate() override;
    void OnOK() override;

    QLineEdit* m_pHelp;
    QLineEdit* m_pModels;
    QLineEdit* m_pSystemModels;
    QLineEdit* m_pEsempi;
    QLineEdit* m_pEsempi2;
};
