#pragma once

// The dialogs with which a user chooses the database to connect to, and the
// administrator's page that fixes those choices for an installation.
//
// `TabexConnect` ("Connessione database") holds two pages over one frame: the
// SQLite file page (`TabexConnectMSJet`) and the PostgreSQL page
// (`TabexConnectSQLServer`); a combo box switches between them. On OK the shown
// page builds its connection string and the database is reopened with it. The
// dialog never ends with OK while its database is closed: when the chosen
// database cannot be opened the error is shown, the earlier connection is opened
// again and the dialog stays open.
//
// The administrator's settings live in section "Database" of the program-wide
// configuration file and are edited on `TabexConnectOption`.
//
// Messages of these dialogs go through TabexMessage, so a program without a user
// (the tests) answers them through its ask procedure instead of a message box.

#include <tabex/tabex_export.h>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QFrame;
class TabexConnectionString;
class TabexDatabase;

// Asks for a new password twice. The texts must be equal (exact comparison) and
// not empty: an empty password is refused, since it would either lock the user
// out or leave the login without protection.
class TABEX_EXPORT TabexChangePassword : public QDialog
{
    Q_OBJECT
public:
    explicit TabexChangePassword(QWidget* parent = nullptr);
    ~TabexChangePassword() override;

    QString m_strPassword;
    QString m_strConfirm;

    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QLineEdit* ConfirmEdit() const { return m_pConfirm; }

    void accept() override;

private:
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirm;
};

// "Lista database": the administrator's list of databases, one per line.
class TABEX_EXPORT TabexConnectOptionDBList : public QDialog
{
    Q_OBJECT
public:
    explicit TabexConnectOptionDBList(QWidget* parent = nullptr);
    ~TabexConnectOptionDBList() override;

    QString m_strList;
    QPlainTextEdit* ListEdit() const { return m_pList; }
    void SetList(const QString& list);
    void accept() override;

private:
    QPlainTextEdit* m_pList;
};

// The page "Database" of the administrator's options sheet.
class TABEX_EXPORT TabexConnectOption : public QWidget
{
    Q_OBJECT
public:
    explicit TabexConnectOption(QWidget* parent = nullptr);
    ~TabexConnectOption() override;

    // Saves the page into the configuration file; false (with the message shown)
    // when a value is refused, and then nothing is written.
    bool OnOK();

    // The database list as the page holds it (lines separated by "\r\n").
    QString ListText() const { return m_strList; }
    void SetListText(const QString& text) { m_strList = text; }
    // "Lista...": edits the list in its dialog; the hook lets a program without a
    // user answer in place of the modal dialog.
    using ListEditor = bool (*)(QWidget* parent, QString& list);
    static void SetListEditor(ListEditor editor);

    QCheckBox* JetCheck() const { return m_pSelJet; }
    QCheckBox* CreateJetCheck() const { return m_pCreateJet; }
    QSpinBox* JetNameMaxBox() const { return m_pJetNameMax; }
    QCheckBox* ServerCheck() const { return m_pSelServer; }
    QComboBox* ServerBox() const { return m_pServer; }
    QCheckBox* ProtectCheck() const { return m_pSelProtect; }
    QRadioButton* IntegratedRadio() const { return m_pIntegrated; }
    QRadioButton* LoginRadio() const { return m_pLogin; }
    QCheckBox* DatabaseCheck() const { return m_pSelDatabase; }
    QComboBox* DatabaseBox() const { return m_pDatabase; }
    QPushButton* ListButton() const { return m_pListButton; }
    QCheckBox* ClientCursorCheck() const { return m_pClientCursor; }
    QCheckBox* OpenArchivesCheck() const { return m_pOpenArchives; }
    QLineEdit* TimeoutEdit() const { return m_pTimeout; }

    void OnList();

private:
    void UpdateEnabling();

    QString m_strList;
    QCheckBox* m_pSelJet;
    QCheckBox* m_pCreateJet;
    QLabel* m_pJetNameLabel;
    QSpinBox* m_pJetNameMax;
    QCheckBox* m_pSelServer;
    QComboBox* m_pServer;
    QCheckBox* m_pSelProtect;
    QRadioButton* m_pIntegrated;
    QRadioButton* m_pLogin;
    QCheckBox* m_pSelDatabase;
    QComboBox* m_pDatabase;
    QPushButton* m_pListButton;
    QCheckBox* m_pClientCursor;
    QCheckBox* m_pOpenArchives;
    QLineEdit* m_pTimeout;
};

// Adds the page to an options sheet when the configuration file can be written;
// otherwise adds nothing. Returns the page or null.
TABEX_EXPORT TabexConnectOption* TabexOptionConnect(QTabWidget* sheet);

// The servers the page offers: "(locale)" first, then the configured list
// ("ListServer%ld" of section "Database" of the configuration file). Servers are
// never searched on the network.
TABEX_EXPORT QStringList TabexConfiguredServers();

// The page of the SQLite files.
class TABEX_EXPORT TabexConnectMSJet : public QWidget
{
    Q_OBJECT
public:
    explicit TabexConnectMSJet(QWidget* parent = nullptr);
    ~TabexConnectMSJet() override;

    TabexDatabase* m_pDatabase = nullptr;
    int m_bUseOptions = 1;
    int m_bAsk = 1;
    QString m_strFileName;
    int m_bExclusive = 0;
    int m_bReadOnly = 0;

    // Builds the controls; the dialog calls it once the members are set.
    void Init();
    void Load(const QString& connection, int ask);
    QString Build(int& ask) const;
    // Control data into the members (save) or the members into the controls.
    bool UpdateData(bool save);

    // The file dialogs of "Sfoglia" and "Crea"; a program without a user answers
    // through the hook (an empty path is Cancel).
    using FileChooser = QString (*)(QWidget* parent, bool create);
    static void SetFileChooser(FileChooser chooser);

    void OnBrowse();
    void OnCreate();
    void OnCompact();
    void RefreshSize();

    QComboBox* NameBox() const { return m_pName; }
    QCheckBox* ExclusiveCheck() const { return m_pExclusive; }
    QCheckBox* ReadOnlyCheck() const { return m_pReadOnly; }
    QCheckBox* AskCheck() const { return m_pAsk; }
    QPushButton* CreateButton() const { return m_pCreate; }
    QLabel* SizeLabel() const { return m_pSize; }

private:
    QComboBox* m_pName = nullptr;
    QCheckBox* m_pExclusive = nullptr;
    QCheckBox* m_pReadOnly = nullptr;
    QCheckBox* m_pAsk = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QPushButton* m_pCreate = nullptr;
    QPushButton* m_pCompact = nullptr;
    QLabel* m_pSize = nullptr;
};

// The page of the PostgreSQL databases: server, authentication (the server's
// peer authentication, or user and password), database and statement time-out.
class TABEX_EXPORT TabexConnectSQLServer : public QWidget
{
    Q_OBJECT
public:
    explicit TabexConnectSQLServer(QWidget* parent = nullptr);
    ~TabexConnectSQLServer() override;

    int m_bUseOptions = 1;
    int m_bAsk = 1;
    QString m_strDatabase;
    QString m_strServer;
    QString m_strUser;
    QString m_strPassword;
    int m_bSelServer = 1;
    int m_bSelDatabase = 1;
    int m_bSelProtect = 1;
    QString m_strSecurity;
    int m_bNotSQLServer = 0;
    int m_nProtect = 1;
    bool m_bDatabaseFromList = false;
    int m_nTimeout = 60;

    void Init();
    void Load(const QString& connection, int ask);
    QString Build(int& ask) const;
    // Builds into `cs`; false when the text is incomplete (no database when the
    // catalogue is wanted, or a login without a user).
    bool Build(TabexConnectionString& cs, bool withCatalog) const;
    bool UpdateData(bool save);

    void FillServerList();
    void FillDatabaseList();
    void OnChangePassword();
    void OnProtectChanged();
    void OnTimeoutChanged();

    // The change-password dialog; a program without a user answers through the
    // hook (false is Cancel).
    using PasswordAsker = bool (*)(QWidget* parent, QString& password);
    static void SetPasswordAsker(PasswordAsker asker);

    QComboBox* ServerBox() const { return m_pServer; }
    QComboBox* ProtectBox() const { return m_pProtect; }
    QLineEdit* UserEdit() const { return m_pUser; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QComboBox* DatabaseBox() const { return m_pDatabase; }
    QCheckBox* AskCheck() const { return m_pAsk; }
    QPushButton* PasswordButton() const { return m_pChangePassword; }
    QLabel* TimeoutLabel() const { return m_pTimeoutLabel; }
    QSlider* TimeoutSlider() const { return m_pTimeoutSlider; }

private:
    QLabel* m_pServerLabel = nullptr;
    QComboBox* m_pServer = nullptr;
    QLabel* m_pProtectLabel = nullptr;
    QComboBox* m_pProtect = nullptr;
    QLabel* m_pUserLabel = nullptr;
    QLineEdit* m_pUser = nullptr;
    QLabel* m_pPasswordLabel = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLabel* m_pDatabaseLabel = nullptr;
    QComboBox* m_pDatabase = nullptr;
    QCheckBox* m_pAsk = nullptr;
    QPushButton* m_pChangePassword = nullptr;
    QLabel* m_pTimeoutLabel = nullptr;
    QSlider* m_pTimeoutSlider = nullptr;
};

class TABEX_EXPORT TabexConnect : public QDialog
{
    Q_OBJECT
public:
    explicit TabexConnect(QWidget* parent = nullptr);
    ~TabexConnect() override;

    TabexDatabase* m_pDatabase = nullptr;
    int m_bUseOptions = 1;
    QString m_strSecurity;
    int m_bCheck = 1;
    int m_bAsk = 1;
    int m_nSelectedType = 0;

    // Builds the pages from the members; called once before the dialog is shown
    // (open() and exec() call it when it was not called).
    void Init();
    void OnTypeChanged();
    void accept() override;
    // Ends the dialog, keeping its size and position for the next time (user
    // settings "WindowData/TabexConnect"); Init brings them back.
    void done(int result) override;
    void open() override;
    int exec() override;

    TabexConnectMSJet* JetPage() const { return m_pJet; }
    TabexConnectSQLServer* ServerPage() const { return m_pServer; }
    QComboBox* TypeBox() const { return m_pType; }
    QLabel* TypeLabel() const { return m_pTypeLabel; }
    QFrame* PageFrame() const { return m_pFrame; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool SaveData();
    void PlacePages();

    bool m_bInit = false;
    QLabel* m_pTypeLabel = nullptr;
    QComboBox* m_pType = nullptr;
    QFrame* m_pFrame = nullptr;
    TabexConnectMSJet* m_pJet = nullptr;
    TabexConnectSQLServer* m_pServer = nullptr;
};

// Runs the connection dialog for `database`; 1 on OK (the ask flag written back
// through `ask` when given), 0 on Cancel. With the administrator's settings
// honoured and every choice fixed (no SQLite, server, authentication and
// database fixed, peer authentication) it connects without a dialog.
TABEX_EXPORT int TabexOption(TabexDatabase* database, int useOptions = 1,
    const QString& security = QString(), int check = 1, int* ask = nullptr);

// The dialog that TabexOption runs; a program without a user replaces it (the
// hook receives the prepared dialog, not yet shown, and answers for it).
using TabexConnectRunner = int (*)(TabexConnect& dialog);
TABEX_EXPORT void TabexSetConnectRunner(TabexConnectRunner runner);
